; Per-user installer of Lumora影视, in Simplified Chinese; tools/release compiles it with
; -DVERSION= -DFILE_VERSION=<four numbers> -DCOMPANY= -DICON= -DTARGET= -DOUT_FILE=
; -DPROGRAMS=<folder of the signed programs and of config.ini, their version record in code page 936>
Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma
!include "MUI2.nsh"

!define PRODUCT "Lumora影视"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
; Installed for the user who runs it, into a folder of theirs: no administrator needed.
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "${COMPANY}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PRODUCT}.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Section
  SetOutPath "$INSTDIR"
  ; An update an older install left unfinished: its journal goes first, so that no later start
  ; of the programs undoes it over the files installed here.
  Delete "$INSTDIR\update.journal"
  RMDir /r "$INSTDIR\update.backup"
  RMDir /r "$INSTDIR\update"
  File "${PROGRAMS}\${PRODUCT}.exe"
  File "${PROGRAMS}\Pirvex.exe"
  ; The version record as the update package carries it, in code page 936 as the programs read
  ; it: copied whole, so its encoding is ours and not the profile API's.
  File "${PROGRAMS}\config.ini"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; What the installer put there and what the programs write: the updater's package file, its
; journal, the replaced files it keeps during an update and the "update" folder it extracts into.
; The program folder goes last, so once it is gone the uninstall has ended.
Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\${PRODUCT}.exe"
  Delete "$INSTDIR\Pirvex.exe"
  Delete "$INSTDIR\config.ini"
  Delete "$INSTDIR\${PRODUCT}升级程序.exe"
  Delete "$INSTDIR\update.journal"
  RMDir /r "$INSTDIR\update.backup"
  RMDir /r "$INSTDIR\update"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
