; A DOS stand-in for Zembrot's tools, copied as SV.EXE, BGMAPPER.EXE and TMV.EXE: a plain
; DOS program ("MZ", no Windows header) that DuneKite starts in DOSBox. It records how it
; was started, appending to DOSTOOLS.LOG in its own folder:
;
;   prog=C:\SV.EXE                 its own path, as DOS gives it
;   tail= D:\GAME.SMC -p D:\X.ZST  its command tail, byte for byte
;   arg=D:\GAME.SMC                each blank-separated item of the tail, and for each
;   head=4E4F54...                 the first 32 bytes of the file it names, in hex
;   arg=-p                         (none: it opens no file; folder: it names a folder,
;   head=none                      whose PROBE.TXT's first bytes follow as probe=)
;   --
;
; and shows the same on the screen. When WAITKEY.TXT lies beside it (the demo), it then
; waits for a key, so that the user sees what it got; else it ends at once.
;
;   nasm -f bin -o dos_stand_in.exe dos_stand_in.asm

bits 16
cpu 8086

HEAD_BYTES equ 32

; The DOS header: 64 bytes, no relocations, its offset at 3Ch 0 (no Windows header). The
; initial CS and SS are 0FFF0h, 16 paragraphs below the load image: the program's segment
; prefix, so that code, data and stack share one segment as in a .COM, the code at 100h.
        org 100h - 64
header:
        db 'MZ'
        dw file_size % 512              ; bytes in the last page
        dw (file_size + 511) / 512      ; pages
        dw 0                            ; relocations
        dw 4                            ; header paragraphs
        dw 1000h - 10h - (file_size - 64 + 15) / 16 ; more paragraphs: the segment up to 64 KiB
        dw 0FFFFh                       ; at most all there is
        dw 0FFF0h                       ; SS
        dw 0FFFEh                       ; SP
        dw 0                            ; checksum
        dw 100h                         ; IP
        dw 0FFF0h                       ; CS
        dw 40h                          ; relocation table
        dw 0                            ; overlay
        times 3Ch - ($ - header) db 0
        dd 0                            ; no Windows header

start:
        push cs
        pop ds
        push cs
        pop es
        cld
        call find_own_path
        mov di, record
        mov si, text_prog
        call copy_text
        mov si, own_path
        call copy_text
        mov al, 10
        stosb
        call record_tail
        call record_arguments
        mov si, text_end
        call copy_text
        mov [record_end], di
        call append_record
        call show_record
        call wait_if_asked
        mov ax, 4C00h
        int 21h

; Copies the ASCIIZ text at SI to DI, without its NUL.
copy_text:
        lodsb
        or al, al
        jz .done
        stosb
        jmp copy_text
.done:
        ret

; own_path: the program's path from the end of its environment, and own_folder_end: where
; the name after its last backslash begins.
find_own_path:
        push ds
        mov ds, [cs:2Ch]
        xor si, si
.variable:
        cmp byte [si], 0
        je .variables_done
.skip:
        lodsb
        or al, al
        jnz .skip
        jmp .variable
.variables_done:
        add si, 3                       ; the NUL ending them, and the count of strings
        mov di, own_path
        mov cx, 127
.copy:
        lodsb
        stosb
        or al, al
        jz .copied
        loop .copy
        mov byte [es:di], 0
.copied:
        pop ds
        mov si, own_path
        mov [own_folder_end], si
.find_cut:
        lodsb
        or al, al
        jz .found
        cmp al, '\'
        jne .find_cut
        mov [own_folder_end], si
        jmp .find_cut
.found:
        ret

; "tail=" and the tail's bytes up to its CR.
record_tail:
        mov si, text_tail
        call copy_text
        mov cl, [80h]
        xor ch, ch
        mov si, 81h
        jcxz .done
.copy:
        lodsb
        cmp al, 13
        je .done
        stosb
        loop .copy
.done:
        mov al, 10
        stosb
        ret

; Each blank-separated item of the tail, with what it names.
record_arguments:
        mov si, 81h
        mov cl, [80h]
        xor ch, ch
        mov bx, si
        add bx, cx                      ; the tail's end
.next:
        cmp si, bx
        jae .done
        mov al, [si]
        cmp al, 13
        je .done
        cmp al, ' '
        je .blank
        cmp al, 9
        je .blank
        push bx
        push si
        mov si, text_arg
        call copy_text
        pop si
        mov [item_start], di
.item:
        cmp si, bx
        jae .item_done
        mov al, [si]
        cmp al, ' '
        je .item_done
        cmp al, 9
        je .item_done
        cmp al, 13
        je .item_done
        stosb
        inc si
        jmp .item
.item_done:
        push si
        call record_head
        pop si
        pop bx
        jmp .next
.blank:
        inc si
        jmp .next
.done:
        ret

; After "arg=<item>": a line feed, then "head=" with what the item names. The item is
; [item_start, DI) in the record; its ASCIIZ copy goes to `name`.
record_head:
        mov cx, di
        sub cx, [item_start]
        mov si, [item_start]
        push di
        mov di, name
        rep movsb
        mov byte [di], 0
        mov [name_end], di
        pop di
        mov al, 10
        stosb
        mov si, text_head
        call copy_text
        mov dx, name
        call hex_of_file
        jnc .line_done
        call folder_or_none
.line_done:
        mov al, 10
        stosb
        ret

; The first bytes of the file named at DX, in hex at DI; carry set when it opens none.
hex_of_file:
        mov ax, 3D00h
        int 21h
        jc .none
        mov bx, ax
        mov ah, 3Fh
        mov cx, HEAD_BYTES
        mov dx, bytes
        int 21h
        pushf
        push ax
        mov ah, 3Eh
        int 21h
        pop cx
        popf
        jc .none
        mov si, bytes
        jcxz .empty
.hex:
        lodsb
        call put_hex
        loop .hex
.empty:
        clc
        ret
.none:
        stc
        ret

; The name (less one trailing backslash) is a folder: "folder", and on a line of its own
; "probe=" with the first bytes of PROBE.TXT in it; else "none".
folder_or_none:
        mov bx, [name_end]
        cmp bx, name
        je .none
        cmp byte [bx - 1], '\'
        jne .ask
        dec bx
        mov byte [bx], 0
.ask:
        mov ax, 4300h
        mov dx, name
        int 21h
        jc .none
        test cx, 10h
        jz .none
        mov si, text_folder
        call copy_text
        mov si, text_probe
        call copy_text
        mov si, probe_name               ; the folder, a backslash and PROBE.TXT
        push di
        mov di, bx
.append:
        lodsb
        stosb
        or al, al
        jnz .append
        pop di
        mov dx, name
        call hex_of_file
        jnc .done
.none:
        mov si, text_none
        call copy_text
.done:
        ret

put_hex:
        push cx
        push ax
        mov cl, 4
        shr al, cl
        call put_digit
        pop ax
        and al, 0Fh
        call put_digit
        pop cx
        ret
put_digit:
        add al, '0'
        cmp al, '9'
        jbe .put
        add al, 'A' - '9' - 1
.put:
        stosb
        ret

; Appends the record to DOSTOOLS.LOG beside the program, in one write.
append_record:
        mov si, log_name
        mov di, [own_folder_end]
.name:
        lodsb
        stosb
        or al, al
        jnz .name
        mov dx, own_path
        mov ax, 3D01h
        int 21h
        jnc .opened
        mov ah, 3Ch
        xor cx, cx
        int 21h
        jc .done
.opened:
        mov bx, ax
        mov ax, 4202h
        xor cx, cx
        xor dx, dx
        int 21h
        mov ah, 40h
        mov cx, [record_end]
        sub cx, record
        mov dx, record
        int 21h
        mov ah, 3Eh
        int 21h
.done:
        ret

; The record on the screen, each line feed after a carriage return.
show_record:
        mov si, record
.char:
        cmp si, [record_end]
        jae .done
        lodsb
        cmp al, 10
        jne .put
        mov dl, 13
        mov ah, 2
        int 21h
        mov al, 10
.put:
        mov dl, al
        mov ah, 2
        int 21h
        jmp .char
.done:
        ret

wait_if_asked:
        mov si, wait_name
        mov di, [own_folder_end]
.name:
        lodsb
        stosb
        or al, al
        jnz .name
        mov ax, 4300h
        mov dx, own_path
        int 21h
        jc .done
        mov dx, text_press
        mov ah, 9
        int 21h
        xor ah, ah
        int 16h
.done:
        ret

text_prog       db 'prog=', 0
text_tail       db 'tail=', 0
text_arg        db 'arg=', 0
text_head       db 'head=', 0
text_none       db 'none', 0
text_folder     db 'folder', 10, 0
text_probe      db 'probe=', 0
text_end        db '--', 10, 0
text_press      db 13, 10, 'DuneKite demo: a stand-in, not Zembrot', 39, 's tool. Press a key.$'
probe_name      db '\PROBE.TXT', 0
log_name        db 'DOSTOOLS.LOG', 0
wait_name       db 'WAITKEY.TXT', 0

file_end:
file_size equ file_end - header

; Not in the file: the memory the header asks for beyond it.
absolute file_end
own_folder_end  resw 1
record_end      resw 1
item_start      resw 1
name_end        resw 1
own_path        resb 160
name            resb 160
bytes           resb HEAD_BYTES
record          resb 8192
