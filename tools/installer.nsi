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
!define PAGE_SCALE_KEY "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_96DPI_PIXEL"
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
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE LeaveFolderPage
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; How long programs asked to close are given to end (the updater may first wait up to 5 s for its
; download or extraction to stop), before the user is asked again or, in a silent run, they are
; ended; and how long one window is given to answer the request.
!define CLOSE_WAIT_MS 10000
!define ANSWER_WAIT_MS 5000
!define ENDSESSION_CLOSEAPP 1
!define MAX_WINDOWS 1024  ; of 8 bytes each in the buffer

Var identityPath      ; in: a file or folder; out: its identity, "" when it cannot be opened
Var folderIdentity    ; of $INSTDIR, "" when it does not exist
Var uninstallerIdentity
Var scanMode          ; list, ask (to close) or end
Var running           ; the programs found, one a line
Var processId
Var process
Var image
Var ancestor
Var window
Var windows           ; a buffer of the windows that agreed to close
Var windowCount

!macro PROGRAMS_RUNNING_HERE un
; What a file or folder is, whatever its spelling (a short 8.3 name, a subst drive): its volume's
; serial number and its file index.
Function ${un}FileIdentity
  Push $0
  Push $1
  Push $2
  ; No access asked, any sharing, folders too (FILE_FLAG_BACKUP_SEMANTICS).
  System::Call 'kernel32::CreateFileW(w "$identityPath", i 0, i 7, p 0, i 3, i 0x02000000, p 0) p .r0'
  StrCpy $identityPath ""
  ${If} $0 P<> -1
    System::Alloc 52  ; BY_HANDLE_FILE_INFORMATION
    Pop $1
    System::Call 'kernel32::GetFileInformationByHandle(p r0, p r1) i .r2'
    ${If} $2 <> 0
      ; dwVolumeSerialNumber at 28, nFileIndexHigh and nFileIndexLow at 44 and 48
      System::Call '*$1(i, i, i, i, i, i, i, i .r2)'
      StrCpy $identityPath $2
      IntPtrOp $2 $1 + 44
      System::Call '*$2(i .r2)'
      StrCpy $identityPath "$identityPath:$2"
      IntPtrOp $2 $1 + 48
      System::Call '*$2(i .r2)'
      StrCpy $identityPath "$identityPath:$2"
    ${EndIf}
    System::Free $1
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Whether $image runs from the program folder or a folder below it: $0 = 1 when so. The folders
; are compared by identity, so any spelling of the program folder is the same folder.
Function ${un}IsImageHere
  StrCpy $0 0
  StrCpy $identityPath $image
  Call ${un}FileIdentity
  ${If} $identityPath == $uninstallerIdentity  ; the uninstaller, run in place (_?=)
  ${OrIf} $identityPath == ""
    Return
  ${EndIf}
  ${GetParent} $image $ancestor
  ; A drive without its "\" ("C:") would be its current folder: the walk stops above the root.
  ${DoWhile} $ancestor != ""
    StrLen $1 $ancestor
    ${If} $1 <= 2
      Return
    ${EndIf}
    StrCpy $identityPath $ancestor
    Call ${un}FileIdentity
    ${If} $identityPath == $folderIdentity
      StrCpy $0 1
      Return
    ${EndIf}
    ${GetParent} $ancestor $ancestor
  ${Loop}
FunctionEnd

; Asks $process's top-level windows to close, with the request Windows sends to programs that an
; installer replaces (the session's end, ENDSESSION_CLOSEAPP), which the programs answer by closing
; without their close question. The windows that agree are told only once all have been asked.
Function ${un}AskToClose
  System::Alloc 8192
  Pop $windows
  StrCpy $windowCount 0
  StrCpy $window 0
  ${Do}
    System::Call 'user32::FindWindowExW(p 0, p $window, p 0, p 0) p .s'
    Pop $window
    ${If} $window P= 0
    ${OrIf} $windowCount >= ${MAX_WINDOWS}
      ${ExitDo}
    ${EndIf}
    StrCpy $1 0
    System::Call 'user32::GetWindowThreadProcessId(p $window, *i .r1)'
    ${If} $1 = $processId
      StrCpy $2 0
      ; SMTO_ABORTIFHUNG
      System::Call 'user32::SendMessageTimeoutW(p $window, i ${WM_QUERYENDSESSION}, p 0, p ${ENDSESSION_CLOSEAPP}, i 2, i ${ANSWER_WAIT_MS}, *p .r2) p .r3'
      ; A window that does not answer: the program hangs, and its other windows would not answer either.
      ${If} $3 P= 0
        ${ExitDo}
      ${EndIf}
      ${If} $2 P<> 0
        IntOp $1 $windowCount * 8
        IntPtrOp $1 $windows + $1
        System::Call '*$1(p $window)'
        IntOp $windowCount $windowCount + 1
      ${EndIf}
    ${EndIf}
  ${Loop}
  StrCpy $1 0
  ${DoWhile} $1 < $windowCount
    IntOp $2 $1 * 8
    IntPtrOp $2 $windows + $2
    System::Call '*$2(p .r2)'
    System::Call 'user32::SendMessageTimeoutW(p r2, i ${WM_ENDSESSION}, p 1, p ${ENDSESSION_CLOSEAPP}, i 2, i ${ANSWER_WAIT_MS}, *p .r3)'
    IntOp $1 $1 + 1
  ${Loop}
  System::Free $windows
FunctionEnd

; The programs running from the program folder or below it, the uninstaller aside (it may be the
; one that started this run): $scanMode "ask" asks them to close, "end" ends them. Out: $running,
; their paths, one a line.
Function ${un}ProgramsRunningHere
  StrCpy $running ""
  StrCpy $identityPath $INSTDIR
  Call ${un}FileIdentity
  StrCpy $folderIdentity $identityPath
  ${If} $folderIdentity == ""
    Return
  ${EndIf}
  StrCpy $identityPath "$INSTDIR\uninstall.exe"
  Call ${un}FileIdentity
  StrCpy $uninstallerIdentity $identityPath
  System::Call 'kernel32::GetCurrentProcessId() i .R3'
  System::Alloc 16384
  Pop $R4
  System::Call 'kernel32::K32EnumProcesses(p R4, i 16384, *i .R5) i .R6'
  ${If} $R6 = 0
    StrCpy $R5 0
  ${EndIf}
  StrCpy $R6 0
  ${DoWhile} $R6 < $R5
    IntPtrOp $R7 $R4 + $R6
    IntOp $R6 $R6 + 4
    System::Call '*$R7(i .s)'
    Pop $processId
    ; PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
    StrCpy $process 0
    ${If} $processId <> $R3
      System::Call 'kernel32::OpenProcess(i 0x101001, i 0, i $processId) p .s'
      Pop $process
    ${EndIf}
    ${If} $process P<> 0
      StrCpy $image ""
      System::Call 'kernel32::QueryFullProcessImageNameW(p $process, i 0, w .s, *i ${NSIS_MAX_STRLEN}) i .r1'
      Pop $image
      ${If} $1 <> 0
        Call ${un}IsImageHere
        ${If} $0 = 1
          ${If} $scanMode == "ask"
            Call ${un}AskToClose
          ${ElseIf} $scanMode == "end"
            System::Call 'kernel32::TerminateProcess(p $process, i 1)'
            System::Call 'kernel32::WaitForSingleObject(p $process, i 30000)'
          ${EndIf}
          StrCpy $running "$running$image$\r$\n"
        ${EndIf}
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p $process)'
    ${EndIf}
  ${Loop}
  System::Free $R4
FunctionEnd

; Asks the program folder's running programs to close once the user agrees (silent: at once),
; waits for them, and ends those that stay only when the user says so (silent: after the wait).
; Aborts the run when the user does not agree, or when one of them will not end.
Function ${un}CloseProgramsRunningHere
  StrCpy $scanMode "list"
  Call ${un}ProgramsRunningHere
  ${If} $running == ""
    Return
  ${EndIf}
  MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "以下程序正在运行：$\r$\n$\r$\n$running$\r$\n点“确定”关闭它们并继续，点“取消”退出。" \
    /SD IDOK IDOK ask
  SetErrorLevel ${REFUSED}
  Abort "程序仍在运行，已退出。"
ask:
  DetailPrint "正在关闭：$running"
  StrCpy $scanMode "ask"
  Call ${un}ProgramsRunningHere
  StrCpy $scanMode "list"
  System::Call 'kernel32::GetTickCount() i .R8'
  ${Do}
    Call ${un}ProgramsRunningHere
    ${If} $running == ""
      Return
    ${EndIf}
    System::Call 'kernel32::GetTickCount() i .R9'
    IntOp $R9 $R9 - $R8
    ${If} $R9 >= ${CLOSE_WAIT_MS}
      ${ExitDo}
    ${EndIf}
    Sleep 250
  ${Loop}
  MessageBox MB_ABORTRETRYIGNORE|MB_ICONEXCLAMATION "以下程序没有响应关闭请求：$\r$\n$\r$\n$running$\r$\n点“重试”再次请求关闭，点“忽略”强行结束它们，点“中止”退出。" \
    /SD IDIGNORE IDRETRY ask IDIGNORE end
  SetErrorLevel ${REFUSED}
  Abort "程序仍在运行，已退出。"
end:
  DetailPrint "正在结束：$running"
  StrCpy $scanMode "end"
  Call ${un}ProgramsRunningHere
  StrCpy $scanMode "list"
  Call ${un}ProgramsRunningHere
  ${If} $running != ""
    MessageBox MB_OK|MB_ICONSTOP "无法结束以下程序：$\r$\n$\r$\n$running" /SD IDOK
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

!define UNWRITABLE_FOLDER "无法写入文件夹 $INSTDIR：您没有在其中写入文件的权限。请选择您有写入权限的文件夹。"

; Checked once, when the user leaves the folder page: the page stays, and says why.
Function LeaveFolderPage
  Call IsInstDirWritable
  ${If} $R0 <> 1
    MessageBox MB_OK|MB_ICONSTOP "${UNWRITABLE_FOLDER}"
    Abort
  ${EndIf}
FunctionEnd

; A silent run never sees the folder page, so its folder (/D=) is checked here.
Function RefuseUnwritableFolder
  Call IsInstDirWritable
  ${If} $R0 <> 1
    MessageBox MB_OK|MB_ICONSTOP "${UNWRITABLE_FOLDER}" /SD IDOK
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
  Call CloseProgramsRunningHere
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
; programs write: the updater's package file and its resume record, its journal, the replaced
; files it keeps during an update and the "update" folder it extracts into, and the fresh copies
; (".new") of the version record and of the resume record that a write cut off leaves. These are
; no part of a release: no release list names them, and no installer writes them.
; FOR_EACH_ENTRY ACTION runs !insertmacro ACTION PATH for each, folders marked by a trailing "\".
!macro FOR_EACH_ENTRY action
  !insertmacro ${action} "$SMPROGRAMS\${PRODUCT}.lnk"
  !insertmacro ${action} "$INSTDIR\${PRODUCT}.exe"
  !insertmacro RELEASE_FILES_FOR_EACH ${action}
  !insertmacro ${action} "$INSTDIR\${PRODUCT}升级程序.exe"
  !insertmacro ${action} "$INSTDIR\${PRODUCT}升级程序.exe.resume"
  !insertmacro ${action} "$INSTDIR\${PRODUCT}升级程序.exe.resume.new"
  !insertmacro ${action} "$INSTDIR\config.ini.new"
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
  Call un.CloseProgramsRunningHere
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
  ; The document mode and the page scale the program listed itself under at its starts.
  DeleteRegValue HKCU "${BROWSER_EMULATION_KEY}" "${PRODUCT}.exe"
  DeleteRegValue HKCU "${PAGE_SCALE_KEY}" "${PRODUCT}.exe"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
