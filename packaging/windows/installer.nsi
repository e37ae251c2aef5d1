; SPDX-FileCopyrightText: 2026 The Tombelo developers
;
; SPDX-License-Identifier: MIT

; The installer, in German: for the current user, without an administrator's
; prompt, into %LOCALAPPDATA%\Programs\Tombelo, with a Start-menu entry and an
; uninstaller in the system's list of installed apps. /S installs, and the
; uninstaller's /S removes, without a window.
;
; makensis -DVERSION=... -DFILES=<files.nsh> -DICON=<tombelo.ico> -DSIZE_KB=...
;          -DOUTFILE=... installer.nsi
; files.nsh (written by windows.sh) installs and removes exactly the files
; of the stage, so that the uninstaller leaves nothing else behind and takes
; nothing that is not its own.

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

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "Tombelo"
VIAddVersionKey /LANG=1031 "FileDescription" "Tombelo ${VERSION} - Installation"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "CompanyName" "The Tombelo developers"
VIAddVersionKey /LANG=1031 "LegalCopyright" "Copyright 2026 The Tombelo developers, MIT License"

!include MUI2.nsh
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

Section
    SetShellVarContext current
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
    Delete "$SMPROGRAMS\Tombelo.lnk"
    !insertmacro TombeloRemove
    Delete "$INSTDIR\uninstall.exe"
    ; Only if nothing else is left in it.
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${KEY}"
SectionEnd
