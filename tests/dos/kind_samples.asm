; Sample files of the program kinds a tool file can be, one for each SAMPLE given with -D:
; the headers as linkers and extenders write them, around a DOS program that only ends.
;
;   nasm -f bin -DSAMPLE=ne_windows -o ne_windows.bin kind_samples.asm
;
;   com              a .COM image: no header at all
;   zm               the old linkers' signature "ZM"
;   le, lx           a DOS extender's 32-bit header (DOS/4GW, PMODE/W)
;   ne_windows       a 16-bit Windows program: "NE", target operating system 2
;   ne_dos_extended  Borland's DOS extender: "NE", target 5
;   ne_os2           an OS/2 program: "NE", target 1
;   pe_stub          "PE" behind a header that puts its relocations at 1Ch, as old linkers do
;   djgpp            a DJGPP stub of 2048 bytes, COFF (014Ch) after it
;   negative         an offset at 3Ch with its top bit set
;   past_end         an offset at 3Ch beyond the file
;   far_pe           "PE" beyond the first 4 KiB
;   truncated        a header that claims more pages than the file holds

bits 16

%ifidn SAMPLE, com
        org 100h
        mov ax, 4C00h
        int 21h
%else

%ifidn SAMPLE, zm
  %define SIGNATURE 'ZM'
%else
  %define SIGNATURE 'MZ'
%endif

%ifidn SAMPLE, negative
  %define NEW_OFFSET 0FFFFFF80h
%elifidn SAMPLE, past_end
  %define NEW_OFFSET 100000h
%elifidn SAMPLE, far_pe
  %define NEW_OFFSET 1200h
%elifidn SAMPLE, djgpp
  %define NEW_OFFSET 0
%elifidn SAMPLE, zm
  %define NEW_OFFSET 0
%elifidn SAMPLE, truncated
  %define NEW_OFFSET 0
%else
  %define NEW_OFFSET 80h
%endif

%ifidn SAMPLE, pe_stub
  %define RELOCATIONS 1Ch
%else
  %define RELOCATIONS 40h
%endif

        org 0
header:
        dw SIGNATURE
%ifidn SAMPLE, truncated
        dw 0                            ; 8 whole pages claimed, some 70 bytes there
        dw 8
%elifidn SAMPLE, djgpp
        dw 0                            ; the stub alone: 4 whole pages
        dw 4
%else
        dw stub_size % 512
        dw (stub_size + 511) / 512
%endif
        dw 0                            ; relocations
        dw 4                            ; header paragraphs
        dw 10h                          ; more paragraphs
        dw 0FFFFh
        dw 0                            ; SS
        dw 100h                         ; SP
        dw 0                            ; checksum
        dw 0                            ; IP
        dw 0                            ; CS
        dw RELOCATIONS
        dw 0
        times 3Ch - ($ - header) db 0
        dd NEW_OFFSET

        mov ax, 4C00h                   ; the DOS program: it ends
        int 21h

%ifidn SAMPLE, djgpp
        times 2048 - ($ - header) db 0
stub_end:
        dw 014Ch                        ; COFF: i386
        times 18 db 0
%elifidn SAMPLE, far_pe
        times 1200h - ($ - header) db 0
stub_end:
        db 'PE', 0, 0
        dw 8664h
        times 18 db 0
%elif NEW_OFFSET = 80h
        times 80h - ($ - header) db 0
stub_end:
  %ifidn SAMPLE, le
        db 'LE'
        times 3Eh db 0
  %elifidn SAMPLE, lx
        db 'LX'
        times 3Eh db 0
  %elifidn SAMPLE, pe_stub
        db 'PE', 0, 0
        dw 014Ch
        times 18 db 0
  %else
        db 'NE'
        times 34h db 0
    %ifidn SAMPLE, ne_windows
        db 2
    %elifidn SAMPLE, ne_dos_extended
        db 5
    %else
        db 1
    %endif
        times 9 db 0
  %endif
%else
stub_end:
%endif

stub_size equ stub_end - header
%endif
