; SPDX-FileCopyrightText: 2026 The Tombelo developers
;
; SPDX-License-Identifier: MIT

; The installer, in German: for the current user, without an administrator's
; prompt, into %LOCALAPPDATA%\Programs\Tombelo, with a Start-menu entry and an
; uninstaller in the system's list of installed apps. /S installs, and the
; uninstaller's /S removes, without a window.
;
; makensis -DVERSION=... -DNUMBERS=X.Y.Z -DFILES=<files.nsh> -DICON=<tombelo.ico> -DSIZE_KB=...
;          -DOUTFILE=... installer.nsi
; files.nsh (written by installer.sh) installs and removes exactly the files
; of the stage, so that the uninstaller leaves nothing else behind and takes
; nothing that is not its own. An earlier version is removed by its own
; uninstaller first, found where the system's list says it was installed,
; which knows its files, so that an upgrade leaves exactly this version's;
; where it fails, nothing is installed. An upgrade asks for no folder. Every
; game that is still running is closed first, with the player's leave.

Unicode true
; Debian's Wine, and every 64-bit Windows, runs a 64-bit installer.
Target amd64-unicode
SetCompressor /SOLID lzma
; The files' own times are not kept: the same build makes the same bytes.
SetDateSave off
ManifestDPIAware true

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\de.tombelo.tombelo"

Name "Tombelo"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Tombelo"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
BrandingText "Tombelo ${VERSION}"

VIProductVersion "${NUMBERS}.0"
VIAddVersionKey /LANG=1031 "ProductName" "Tombelo"
VIAddVersionKey /LANG=1031 "FileDescription" "Tombelo ${VERSION} - Installation"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "CompanyName" "The Tombelo developers"
VIAddVersionKey /LANG=1031 "LegalCopyright" "Copyright 2026 The Tombelo developers, MIT License"

!include MUI2.nsh
!include LogicLib.nsh
!include WinMessages.nsh
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tombelo.exe"
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipOnUpgrade
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

; TombeloInstall and TombeloRemove: the stage's files, one by one.
!include "${FILES}"

; The next game's window after the window $R0 (0: the first): a Qt window
; titled Tombelo (another program's window of that title, such as Explorer's
; of the folder, is left alone). Its handle in $R0, or 0.
!macro FindGame un
Function ${un}FindGameAfter
    Push $R1
    ${Do}
        FindWindow $R0 "" "Tombelo" "" $R0
        ${If} $R0 = 0
            ${Break}
        ${EndIf}
        System::Call 'user32::GetClassNameW(p $R0, w .R1, i ${NSIS_MAX_STRLEN})'
        StrCpy $R1 $R1 2
        ${If} $R1 == "Qt"
            ${Break}
        ${EndIf}
    ${Loop}
    Pop $R1
FunctionEnd

; The first game's window in $R0, or 0.
Function ${un}FindGame
    StrCpy $R0 0
    Call ${un}FindGameAfter
FunctionEnd

; Every game's window is asked to close, as its close button would, all at
; once: none waits for another.
Function ${un}AskGamesToClose
    Push $R0
    StrCpy $R0 0
    ${Do}
        Call ${un}FindGameAfter
        ${IfThen} $R0 = 0 ${|} ${Break} ${|}
        System::Call 'user32::PostMessageW(p $R0, i ${WM_CLOSE}, p 0, p 0)'
    ${Loop}
    Pop $R0
FunctionEnd

; Closes every running game once the player agrees (/S: without asking);
; the installer ends if the player declines.
Function ${un}CloseGame
    Push $R0
    Push $R2
    Call ${un}FindGame
    ${If} $R0 <> 0
        MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION \
            "Tombelo läuft noch. Es wird jetzt beendet, damit seine Dateien ersetzt werden können." \
            /SD IDOK IDOK close
        Abort
    close:
        ${Do}
            Call ${un}AskGamesToClose
            ; Up to five seconds for all of them to end.
            StrCpy $R2 0
            ${DoWhile} $R2 < 50
                Sleep 100
                IntOp $R2 $R2 + 1
                Call ${un}FindGame
                ${IfThen} $R0 = 0 ${|} ${Break} ${|}
            ${Loop}
            ${If} $R0 = 0
                ${Break}
            ${EndIf}
            MessageBox MB_RETRYCANCEL|MB_ICONSTOP \
                "Tombelo konnte nicht beendet werden. Bitte schließen Sie das Spiel und versuchen Sie es erneut." \
                /SD IDCANCEL IDRETRY retry
            Abort
        retry:
        ${Loop}
    ${EndIf}
    Pop $R2
    Pop $R0
FunctionEnd
!macroend
!insertmacro FindGame ""
!insertmacro FindGame "un."

; The folder of the version installed before, where its uninstaller is:
; the system's list of installed apps says where that was.
Var Earlier

Function .onInit
    SetShellVarContext current
    ReadRegStr $Earlier HKCU "${KEY}" "InstallLocation"
    ${IfNot} ${FileExists} "$Earlier\uninstall.exe"
        StrCpy $Earlier ""
    ${EndIf}
FunctionEnd

; An upgrade goes where the earlier version is (InstallDirRegKey).
Function SkipOnUpgrade
    ${If} $Earlier != ""
        Abort
    ${EndIf}
FunctionEnd

Section
    SetShellVarContext current
    Call CloseGame
    ; Without an entry in the list, a copy in the folder chosen.
    ${If} $Earlier == ""
    ${AndIf} ${FileExists} "$INSTDIR\uninstall.exe"
        StrCpy $Earlier $INSTDIR
    ${EndIf}
    ; The earlier version goes by its own uninstaller, run where it is
    ; (_?=), which removes that version's files and leaves itself. Where it
    ; fails, that version stays as it was, and this one is not installed.
    ${If} $Earlier != ""
        ClearErrors
        ExecWait '"$Earlier\uninstall.exe" /S _?=$Earlier' $0
        ${If} ${Errors}
        ${OrIf} $0 <> 0
            MessageBox MB_OK|MB_ICONSTOP \
                "Die frühere Version von Tombelo in $Earlier konnte nicht entfernt werden. Bitte deinstallieren Sie sie unter Einstellungen > Apps und versuchen Sie es erneut." \
                /SD IDOK
            SetErrorLevel 2
            Quit
        ${EndIf}
        Delete "$Earlier\uninstall.exe"
        RMDir "$Earlier"
    ${EndIf}
    !insertmacro TombeloInstall
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Tombelo.lnk" "$INSTDIR\tombelo.exe" "" "$INSTDIR\tombelo.exe" 0 \
        SW_SHOWNORMAL "" "Zahlenraten von 1 bis 1000"
    WriteRegStr HKCU "${KEY}" "DisplayName" "Tombelo"
    WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\tombelo.exe,0"
    WriteRegStr HKCU "${KEY}" "Publisher" "The Tombelo developers"
    WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section Uninstall
    SetShellVarContext current
    Call un.CloseGame
    Delete "$SMPROGRAMS\Tombelo.lnk"
    !insertmacro TombeloRemove
    Delete "$INSTDIR\uninstall.exe"
    ; Only if nothing else is left in it.
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${KEY}"
SectionEnd
