; The DuneKite installer: a per-user install that needs no administrator rights.
; Built by tools/windows-package.sh:
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder> -DICON=<.ico> -DOUTFILE=<setup.exe> installer.nsi
; STAGE holds dunekite.exe, README.txt and LICENSE.txt; ICON is the program icon.
; 64-bit like the program, and so it runs where only 64-bit Windows programs run (wine64).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!ifndef VERSION | STAGE | ICON | OUTFILE
    !error "Define VERSION, STAGE, ICON and OUTFILE"
!endif

!define PRODUCT "DuneKite"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; The usual home of per-user programs; also where the user puts the tools and dunekite.ini.
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Licensed under GPL-3.0-or-later"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

; dunekite.exe holds a mutex of this name while it runs (host/os.h, kRunningMutex).
!define RUNNING_MUTEX "DuneKite.Running"
!define SYNCHRONIZE 0x00100000

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "DuneKite is installed"
!define MUI_FINISHPAGE_TEXT "Put the tools sv.exe, bgmapper.exe and tmv.exe in the folder$\r$\n$\r$\n$INSTDIR$\r$\n$\r$\nbeside dunekite.exe, and your dunekite.ini (the folder of the ZSNES save states) there too: the Start Menu shortcut starts DuneKite in that folder. Uninstalling leaves them in place."
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the folder"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishPageShow
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; The one list of the program's files: the install copies them, the uninstall removes
; them and nothing else of the folder, so the user's dunekite.ini and tools stay.
!macro ProgramFiles ACTION
    !insertmacro ${ACTION} "dunekite.exe"
    !insertmacro ${ACTION} "README.txt"
    !insertmacro ${ACTION} "LICENSE.txt"
!macroend
!macro CopyFile NAME
    File "${STAGE}/${NAME}"
!macroend
!macro RemoveFile NAME
    Delete "$INSTDIR\${NAME}"
!macroend

; Sets $R9 to 1 while a DuneKite runs: one that holds the mutex, or a program file in the
; folder that cannot be opened for writing because it runs (an older DuneKite, without the
; mutex), else to 0.
!macro IsDuneKiteRunning UN
Function ${UN}IsDuneKiteRunning
    StrCpy $R9 0
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MUTEX}") p.R8'
    ${If} $R8 P<> 0
        System::Call 'kernel32::CloseHandle(p R8)'
        StrCpy $R9 1
    ${ElseIf} ${FileExists} "$INSTDIR\dunekite.exe"
        ClearErrors
        FileOpen $R8 "$INSTDIR\dunekite.exe" a
        ${If} ${Errors}
            StrCpy $R9 1
        ${Else}
            FileClose $R8
        ${EndIf}
    ${EndIf}
FunctionEnd
!macroend
!insertmacro IsDuneKiteRunning ""
!insertmacro IsDuneKiteRunning "un."

; Nothing is touched while DuneKite runs: the user is asked to close it, Retry or Cancel.
; Cancel, and a silent run that finds it running, end here with exit code 2.
!macro WaitForNoDuneKite UN
Function ${UN}WaitForNoDuneKite
    ${Do}
        Call ${UN}IsDuneKiteRunning
        ${If} $R9 == 0
            Return
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "DuneKite is running. Close DuneKite, then click Retry.$\r$\n$\r$\nCancel leaves everything as it is." \
            /SD IDCANCEL IDRETRY retry
        SetErrorLevel 2
        Quit
        retry:
    ${Loop}
FunctionEnd
!macroend
!insertmacro WaitForNoDuneKite ""
!insertmacro WaitForNoDuneKite "un."

; The finish page's text gets the room down to the bottom of the page, its check box the
; bottom line: at the page's own sizes the text was cut after the folder line.
Function FinishPageShow
    System::Call "*(i 120, i 45, i 315, i 170, i 120, i 175, i 315, i 185)p.r0"
    System::Call "user32::MapDialogRect(p $mui.FinishPage, p r0)"
    IntPtrOp $9 $0 + 16
    System::Call "user32::MapDialogRect(p $mui.FinishPage, p r9)"
    System::Call "*$0(i .r1, i .r2, i .r3, i .r4, i .r5, i .r6, i .r7, i .r8)"
    System::Free $0
    IntOp $3 $3 - $1
    IntOp $4 $4 - $2
    IntOp $7 $7 - $5
    IntOp $8 $8 - $6
    ; SWP_NOZORDER | SWP_NOACTIVATE
    System::Call "user32::SetWindowPos(p $mui.FinishPage.Text, p 0, i r1, i r2, i r3, i r4, i 0x14)"
    System::Call "user32::SetWindowPos(p $mui.FinishPage.ShowReadme, p 0, i r5, i r6, i r7, i r8, i 0x14)"
FunctionEnd

Function .onInit
    SetShellVarContext current
    Call WaitForNoDuneKite
FunctionEnd

Function un.onInit
    SetShellVarContext current
    Call un.WaitForNoDuneKite
FunctionEnd

Section "DuneKite"
    ; Asked again: DuneKite may have been started while the pages were shown.
    Call WaitForNoDuneKite
    ; The shortcut takes the output folder as its working folder.
    SetOutPath "$INSTDIR"
    !insertmacro ProgramFiles CopyFile
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\dunekite.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\dunekite.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Call un.WaitForNoDuneKite
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !insertmacro ProgramFiles RemoveFile
    Delete "$INSTDIR\Uninstall.exe"
    ; Only an empty folder goes: one that holds the user's files stays.
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
