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
; uninstaller first, which knows its files, so that an upgrade leaves exactly
; this version's. A game that is still running is closed first, with the
; player's leave.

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
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

; TombeloInstall and TombeloRemove: the stage's files, one by one.
!include "${FILES}"

; The game's window: a Qt window titled Tombelo (another program's window
; of that title, such as Explorer's of the folder, is left alone). Its handle
; in $R0, or 0.
!macro FindGame un
Function ${un}FindGame
    Push $R1
    StrCpy $R0 0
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

; Closes a running game, as its close button would, once the player agrees
; (/S: without asking); the installer ends if the player declines.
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
            SendMessage $R0 ${WM_CLOSE} 0 0
            ; Up to five seconds for it to end.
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

Section
    SetShellVarContext current
    Call CloseGame
    ; An earlier version goes by its own uninstaller, run where it is
    ; (_?=), which removes that version's files and leaves itself.
    IfFileExists "$INSTDIR\uninstall.exe" 0 fresh
        ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
        Delete "$INSTDIR\uninstall.exe"
    fresh:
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
