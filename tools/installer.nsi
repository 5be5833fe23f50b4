; Per-user installer of Lumora影视, in Simplified Chinese; tools/release compiles it with
; -DVERSION= -DFILE_VERSION=<four numbers> -DCOMPANY= -DCOPYRIGHT= -DICON= -DTARGET= -DOUT_FILE=
; -DPROGRAMS=<folder of the signed programs and of config.ini, their version record in code page 936>
; -DSIGN_TOOL=<tools/sign-program, which signs the uninstaller in place>
; -DRELEASE_FILES=<the release list's files as NSIS macros, from tools/installer-files>
Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma
; No file times in the installer: the same files give the same installer whenever they were made.
SetDateSave off
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "${RELEASE_FILES}"

!define PRODUCT "Lumora影视"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define BROWSER_EMULATION_KEY "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"
; Exit codes besides NSIS's own: a run refused (the silent default, or the user's "no"), an
; uninstall that left files, an install that could not write its files.
!define REFUSED 3
!define LEFTOVERS 4
!define FAILED 5

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
; "= 0": makensis otherwise ignores a failing signer and ships the uninstaller unsigned.
!uninstfinalize '"${SIGN_TOOL}" "%1"' = 0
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
VIAddVersionKey /LANG=2052 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PRODUCT}.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; The programs running from the program folder or below it (the uninstaller aside, which may be
; the one that started this run): $R0 = 1 ends them. Out: $R1, their paths, one a line.
!macro PROGRAMS_RUNNING_HERE un
Function ${un}ProgramsRunningHere
  StrCpy $R1 ""
  StrLen $R2 "$INSTDIR\"
  System::Call 'kernel32::GetCurrentProcessId() i .R3'
  System::Alloc 16384
  Pop $0
  System::Call 'kernel32::K32EnumProcesses(p r0, i 16384, *i .r1) i .r2'
  ${If} $2 = 0
    StrCpy $1 0
  ${EndIf}
  StrCpy $3 0
  ${DoWhile} $3 < $1
    IntPtrOp $4 $0 + $3
    IntOp $3 $3 + 4
    System::Call '*$4(i .r5)'
    ; PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
    StrCpy $6 0
    ${If} $5 <> $R3
      System::Call 'kernel32::OpenProcess(i 0x101001, i 0, i r5) p .r6'
    ${EndIf}
    ${If} $6 P<> 0
      StrCpy $7 ""
      System::Call 'kernel32::QueryFullProcessImageNameW(p r6, i 0, w .r7, *i ${NSIS_MAX_STRLEN}) i .r8'
      StrCpy $9 $7 $R2
      ${If} $9 == "$INSTDIR\"
      ${AndIf} $7 != "$INSTDIR\uninstall.exe"
        ${If} $R0 = 1
          System::Call 'kernel32::TerminateProcess(p r6, i 1)'
          System::Call 'kernel32::WaitForSingleObject(p r6, i 30000)'
        ${EndIf}
        StrCpy $R1 "$R1$7$\r$\n"
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r6)'
    ${EndIf}
  ${Loop}
  System::Free $0
FunctionEnd

; Ends the program folder's running programs once the user agrees (silent: at once); aborts the
; run when the user does not, or when one of them will not end.
Function ${un}EndProgramsRunningHere
  StrCpy $R0 0
  Call ${un}ProgramsRunningHere
  ${If} $R1 == ""
    Return
  ${EndIf}
  MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "以下程序正在运行：$\r$\n$\r$\n$R1$\r$\n点“确定”结束它们并继续，点“取消”退出。" \
    /SD IDOK IDOK end
  SetErrorLevel ${REFUSED}
  Abort "程序仍在运行，已退出。"
end:
  StrCpy $R0 1
  Call ${un}ProgramsRunningHere
  StrCpy $R0 0
  Call ${un}ProgramsRunningHere
  ${If} $R1 != ""
    MessageBox MB_OK|MB_ICONSTOP "无法结束以下程序：$\r$\n$\r$\n$R1" /SD IDOK
    SetErrorLevel ${REFUSED}
    Abort "无法结束正在运行的程序。"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro PROGRAMS_RUNNING_HERE ""
!insertmacro PROGRAMS_RUNNING_HERE "un."

; A folder the user cannot write to (Program Files without administrator rights) would fail at
; the first file: the nearest folder of the path that exists must take a file. Out: $R0, 1 when so.
Function IsInstDirWritable
  StrCpy $R1 $INSTDIR
  ${DoUntil} ${FileExists} "$R1\*.*"
    ${GetParent} $R1 $R1
    ${If} $R1 == ""
      StrCpy $R0 0
      Return
    ${EndIf}
  ${Loop}
  ClearErrors
  FileOpen $R2 "$R1\~lumora-write-test.tmp" w
  ${If} ${Errors}
    StrCpy $R0 0
    Return
  ${EndIf}
  FileClose $R2
  Delete "$R1\~lumora-write-test.tmp"
  StrCpy $R0 1
FunctionEnd

Function .onVerifyInstDir
  Call IsInstDirWritable
  ${If} $R0 <> 1
    Abort
  ${EndIf}
FunctionEnd

; A silent run never sees the folder page, so its folder (/D=) is checked here.
Function RefuseUnwritableFolder
  Call IsInstDirWritable
  ${If} $R0 <> 1
    MessageBox MB_OK|MB_ICONSTOP "无法写入文件夹 $INSTDIR，请选择您有写入权限的文件夹。" /SD IDOK
    SetErrorLevel ${REFUSED}
    Abort "无法写入 $INSTDIR。"
  ${EndIf}
FunctionEnd

; An older installer over a newer install would take the user back a version: it asks first.
Function RefuseToGoBack
  ClearErrors
  GetDLLVersion "$INSTDIR\${PRODUCT}.exe" $R0 $R1
  ${If} ${Errors}
    Return
  ${EndIf}
  GetDLLVersionLocal "${PROGRAMS}\${PRODUCT}.exe" $R2 $R3
  ${If} $R0 U> $R2
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "此文件夹中已安装了较新的${PRODUCT}。仍要换成较旧的 ${VERSION} 吗？" \
      /SD IDNO IDYES back
    SetErrorLevel ${REFUSED}
    Abort "已安装较新的版本，未安装 ${VERSION}。"
  back:
  ${EndIf}
FunctionEnd

Section
  Call RefuseUnwritableFolder
  SetOutPath "$INSTDIR"
  Call RefuseToGoBack
  Call EndProgramsRunningHere
  ; An update an older install left unfinished: its journal goes first, so that no later start
  ; of the programs undoes it over the files installed here.
  Delete "$INSTDIR\update.journal"
  RMDir /r "$INSTDIR\update.backup"
  RMDir /r "$INSTDIR\update"
  ClearErrors
  File "${PROGRAMS}\${PRODUCT}.exe"
  ; Every other file of the release, as its list names them (RELEASE_FILES). Among them the
  ; version record as the update package carries it, in code page 936 as the programs read it:
  ; copied whole, so its encoding is ours and not the profile API's, and a record an older install
  ; kept (even of a newer version) gives way to this version.
  !insertmacro RELEASE_FILES_INSTALL
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; A file that could not be written, skipped in a silent run, must not pass for an install.
  ${If} ${Errors}
    SetErrorLevel ${FAILED}
    Abort "无法写入 $INSTDIR 中的文件。"
  ${EndIf}
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe"
  SectionGetSize 0 $0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; What the installer put there (the main program and the files of its release list) and what the
; programs write: the updater's package file, its journal, the replaced files it keeps during an
; update and the "update" folder it extracts into.
; FOR_EACH_ENTRY ACTION runs !insertmacro ACTION PATH for each, folders marked by a trailing "\".
!macro FOR_EACH_ENTRY action
  !insertmacro ${action} "$SMPROGRAMS\${PRODUCT}.lnk"
  !insertmacro ${action} "$INSTDIR\${PRODUCT}.exe"
  !insertmacro RELEASE_FILES_FOR_EACH ${action}
  !insertmacro ${action} "$INSTDIR\${PRODUCT}升级程序.exe"
  !insertmacro ${action} "$INSTDIR\${PRODUCT}升级程序.exe.resume"
  !insertmacro ${action} "$INSTDIR\update.journal"
  !insertmacro ${action} "$INSTDIR\update.backup\"
  !insertmacro ${action} "$INSTDIR\update\"
  !insertmacro ${action} "$INSTDIR\uninstall.exe"
!macroend
!macro REMOVE_ENTRY path
  StrCpy $0 "${path}" "" -1
  ${If} $0 == "\"
    RMDir /r "${path}"
  ${Else}
    Delete "${path}"
  ${EndIf}
!macroend
!macro NOTE_LEFTOVER path
  StrCpy $0 "${path}"
  StrCpy $1 $0 "" -1
  ${If} $1 == "\"
    StrCpy $0 $0 -1
  ${EndIf}
  ${If} ${FileExists} $0
    StrCpy $R1 "$R1$0$\r$\n"
  ${EndIf}
!macroend

; The uninstall entry goes last, once every file is gone: while one is left, the entry stays, so
; that the user can see the program and try again, and the files left are named.
Section "Uninstall"
  Call un.EndProgramsRunningHere
  !insertmacro FOR_EACH_ENTRY REMOVE_ENTRY
  RMDir "$INSTDIR"
  StrCpy $R1 ""
  !insertmacro FOR_EACH_ENTRY NOTE_LEFTOVER
  ${If} $R1 != ""
    SetErrorLevel ${LEFTOVERS}
    DetailPrint "无法删除：$R1"
    MessageBox MB_OK|MB_ICONEXCLAMATION "以下文件无法删除，请结束使用它们的程序后再卸载一次：$\r$\n$\r$\n$R1" /SD IDOK
    Return
  ${EndIf}
  ; The document mode the program listed itself under at its starts.
  DeleteRegValue HKCU "${BROWSER_EMULATION_KEY}" "${PRODUCT}.exe"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
