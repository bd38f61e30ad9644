; A DOS program (a .COM) for the DOSBox test: writes into OUT.TXT in the current folder its
; command tail as DOS gave it, a "|", and the first 16 bytes of the file that the tail's
; first word names, or "!" when that file cannot be opened. Built with nasm -f bin.
        org 100h

        mov ah, 3Ch                     ; create OUT.TXT
        xor cx, cx
        mov dx, out_name
        int 21h
        jc fail
        mov [out_handle], ax

        mov bx, ax                      ; the tail, byte for byte
        mov ah, 40h
        xor ch, ch
        mov cl, [80h]
        mov dx, 81h
        int 21h

        mov si, 81h                     ; the first word of the tail, as an ASCIIZ name
        xor ch, ch
        mov cl, [80h]
        mov di, si
        add di, cx
skip:   cmp si, di
        jae no_word
        cmp byte [si], ' '
        jne word_start
        inc si
        jmp skip
word_start:
        mov bx, file_name
copy:   cmp si, di
        jae word_end
        mov al, [si]
        cmp al, ' '
        je word_end
        cmp al, 13
        je word_end
        mov [bx], al
        inc bx
        inc si
        jmp copy
word_end:
        mov byte [bx], 0

        mov dx, separator
        mov cx, 1
        call write

        mov ax, 3D00h                   ; its first bytes
        mov dx, file_name
        int 21h
        jc no_file
        mov bx, ax
        mov ah, 3Fh
        mov cx, 16
        mov dx, buffer
        int 21h
        jc no_file
        mov cx, ax
        mov ah, 3Eh
        int 21h
        mov dx, buffer
        call write
        jmp done

no_word:
        mov dx, separator
        mov cx, 1
        call write
no_file:
        mov dx, missing
        mov cx, 1
        call write

done:   mov bx, [out_handle]
        mov ah, 3Eh
        int 21h
        mov ax, 4C00h
        int 21h
fail:   mov ax, 4C01h
        int 21h

; Writes CX bytes at DX to OUT.TXT.
write:  mov bx, [out_handle]
        mov ah, 40h
        int 21h
        ret

out_name:   db "OUT.TXT", 0
separator:  db "|"
missing:    db "!"
out_handle: dw 0
file_name:  times 128 db 0
buffer:     times 16 db 0
