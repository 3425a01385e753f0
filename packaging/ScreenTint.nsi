; The per-user installer of ScreenTint, built by scripts/release with makensis:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DARCH=x86|x64 -DEXE=... -DICON=...
;            -DSIDE_IMAGE=... -DUNINSTALL_FRONT=... -DOUTFILE=... [-DSIGN_COMMAND=...]
;            ScreenTint.nsi
; SIDE_IMAGE is the welcome and finish pages' bitmap, packaging/make_side_image.py's.
; The uninstaller written here is the wizard, uninstall-wizard.exe; the uninstall.exe
; installed beside it (src/uninstaller) runs it and returns once it has finished.
; Silent switches: /S, /D=folder, /AUTOSTART=0|1 (default 1), /ALLOWDOWNGRADE; the
; uninstaller takes /S and /REMOVESETTINGS. Exit status: 0 installed, 1 cancelled in the
; wizard, 2 nothing installed (a folder or file could not be written, the folder's path
; is too long, or Windows is too old), 3 a newer version is installed, 4 another installer
; or uninstaller kept running.

Unicode true
!if "${ARCH}" == "x64"
  Target amd64-unicode
!else
  Target x86-unicode
!endif
SetCompressor /SOLID lzma
; The settings file must stay writable beside the program, so never machine-wide.
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all

!define PRODUCT "ScreenTint"
!define PUBLISHER "Tarvelo"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The overlay is the program's main form: closing it ends the program as its tray
; menu's exit does, releasing the tray icon and the hotkey atom.
!define MAIN_WINDOW_CLASS "TForm1"
!define CLOSE_WAIT_MS 15000
; Held by whichever installer or uninstaller changes the installation, so two never
; write at once. Per session, as the installation is per user.
!define SETUP_MUTEX "Local\ScreenTint.Setup"
!define SETUP_WAIT_MS 300000
!define WAIT_TIMEOUT 0x102 ; WinCore.nsh has the other waits' results, not this one
; Written and removed again before anything else, to learn whether the folder takes files.
!define WRITE_PROBE "ScreenTint.write-test"
!define EXIT_NOT_WRITTEN 2
!define EXIT_NEWER_INSTALLED 3
!define EXIT_SETUP_RUNNING 4
; Every path in the folder must stay below MAX_PATH (260 with its closing null), or
; Windows neither starts nor writes the file. The longest name the folder holds is a
; crash report's, "ScreenTint-20240102-030405.dmp" (30 characters; of the installed
; files, uninstall-wizard.exe's 20): 259 - 1 for the backslash - 30.
!define MAX_FOLDER_LENGTH 228

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINST_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!ifdef SIGN_COMMAND
  !uninstfinalize '${SIGN_COMMAND} "%1"' = 0
!endif

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!include MUI2.nsh
!include LogicLib.nsh
!include nsDialogs.nsh
!include FileFunc.nsh
!include WinVer.nsh
!include WinCore.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_IMAGE}"
; No uninstaller page shows it yet; set so that one added later is not the generic one.
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${SIDE_IMAGE}"
!define MUI_ABORTWARNING

Var Autostart
Var AutostartBox
Var RemoveSettings
Var RemoveSettingsBox
Var AllowDowngrade
Var InstalledVersion
Var FailedPath
Var FolderLength
; What this run made where nothing stood before: all that a failed run takes away again.
Var MadeFolder
Var MadeProgram
Var MadeUninstaller
Var MadeWizard

; The generic welcome text asks to close other programs and speaks of rebooting: neither
; applies to this per-user installation, which closes a running ScreenTint itself.
!define MUI_WELCOMEPAGE_TITLE "$(WelcomeTitle)"
!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
Page custom AutostartPageShow AutostartPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "$(FinishTitle)"
!define MUI_FINISHPAGE_TEXT "$(FinishText)"
; The keys' list needs more lines than the page gives beside a check box.
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_RUN "$INSTDIR\ScreenTint.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
UninstPage custom un.RemoveSettingsPageShow un.RemoveSettingsPageLeave
!insertmacro MUI_UNPAGE_INSTFILES

; English first: it is the language of every system that is not Chinese.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString WelcomeTitle ${LANG_ENGLISH} "ScreenTint dims and tints your screen"
LangString WelcomeTitle ${LANG_SIMPCHINESE} "ScreenTint：调暗屏幕，调节色彩"
LangString WelcomeText ${LANG_ENGLISH} "ScreenTint lays a colour at the opacity you choose over your screen; mouse clicks pass through it to the windows beneath.$\r$\n$\r$\nIt is installed for you alone, without administrator rights, into:$\r$\n$INSTDIR$\r$\n$\r$\nIf ScreenTint is running from that folder, Setup closes it before replacing it, and keeps your settings. The last page offers to start it again.$\r$\n$\r$\nClick Next to continue."
LangString WelcomeText ${LANG_SIMPCHINESE} "ScreenTint 用您选择的颜色和不透明度覆盖屏幕；鼠标点击会穿过它落到下面的窗口。$\r$\n$\r$\n它只为您自己安装，无需管理员权限，安装到：$\r$\n$INSTDIR$\r$\n$\r$\n如果 ScreenTint 正从该文件夹运行，安装程序会先将其关闭再替换，并保留您的设置。最后一页可以重新启动它。$\r$\n$\r$\n单击“下一步”继续。"
LangString FinishTitle ${LANG_ENGLISH} "ScreenTint is installed"
LangString FinishTitle ${LANG_SIMPCHINESE} "ScreenTint 已安装"
LangString FinishText ${LANG_ENGLISH} "Its icon is in the notification area: right-click it for the menu, double-click it to hide or show the tint.$\r$\n$\r$\nCtrl+Alt+R: settings$\r$\nCtrl+Alt+PageUp: darker$\r$\nCtrl+Alt+PageDown: lighter$\r$\nCtrl+Alt+T: hide or show the tint"
LangString FinishText ${LANG_SIMPCHINESE} "它的图标位于通知区域：右键单击打开菜单，双击显示或隐藏色彩层。$\r$\n$\r$\nCtrl+Alt+R：打开设置$\r$\nCtrl+Alt+PageUp：调暗$\r$\nCtrl+Alt+PageDown：调亮$\r$\nCtrl+Alt+T：隐藏或显示色彩层"
LangString AutostartTitle ${LANG_ENGLISH} "Start with Windows"
LangString AutostartTitle ${LANG_SIMPCHINESE} "随 Windows 启动"
LangString AutostartSubtitle ${LANG_ENGLISH} "Choose whether ScreenTint starts when you sign in."
LangString AutostartSubtitle ${LANG_SIMPCHINESE} "选择登录时是否启动 ScreenTint。"
LangString AutostartCheck ${LANG_ENGLISH} "&Start ScreenTint when I sign in"
LangString AutostartCheck ${LANG_SIMPCHINESE} "登录时启动 ScreenTint(&S)"
LangString AutostartNote ${LANG_ENGLISH} "ScreenTint then puts its icon in the notification area and tints the screen as you last set it, each time you sign in to Windows. Only your own account is affected."
LangString AutostartNote ${LANG_SIMPCHINESE} "每次登录 Windows 时，ScreenTint 会在通知区域显示图标，并按上次的设置调节屏幕色彩。只影响您自己的帐户。"
LangString RemoveSettingsTitle ${LANG_ENGLISH} "Your settings"
LangString RemoveSettingsTitle ${LANG_SIMPCHINESE} "您的设置"
LangString RemoveSettingsSubtitle ${LANG_ENGLISH} "Choose whether to keep your settings."
LangString RemoveSettingsSubtitle ${LANG_SIMPCHINESE} "选择是否保留您的设置。"
LangString RemoveSettingsCheck ${LANG_ENGLISH} "&Also remove my settings"
LangString RemoveSettingsCheck ${LANG_SIMPCHINESE} "同时删除我的设置(&A)"
LangString RemoveSettingsNote ${LANG_ENGLISH} "Unless ticked, ScreenTint.ini and any crash reports stay in the program's folder for a later installation."
LangString RemoveSettingsNote ${LANG_SIMPCHINESE} "如不勾选，ScreenTint.ini 和错误报告将保留在程序文件夹中，供以后安装使用。"
LangString OldWindows ${LANG_ENGLISH} "ScreenTint needs Windows 7 with Service Pack 1 or later."
LangString OldWindows ${LANG_SIMPCHINESE} "ScreenTint 需要 Windows 7 Service Pack 1 或更高版本。"
LangString FolderNotWritable ${LANG_ENGLISH} "ScreenTint cannot be installed in $INSTDIR: the folder cannot be written to. Choose a folder you can write to."
LangString FolderNotWritable ${LANG_SIMPCHINESE} "无法将 ScreenTint 安装到 $INSTDIR：无法写入该文件夹。请选择一个您可以写入的文件夹。"
LangString FolderTooLong ${LANG_ENGLISH} "ScreenTint cannot be installed in $INSTDIR: the folder's path is $FolderLength characters long, and ScreenTint's folder may have at most ${MAX_FOLDER_LENGTH}, so that the path of every file in it stays within the length Windows allows. Choose a folder with a shorter path."
LangString FolderTooLong ${LANG_SIMPCHINESE} "无法将 ScreenTint 安装到 $INSTDIR：该文件夹的路径长 $FolderLength 个字符，而 ScreenTint 的文件夹路径最多只能有 ${MAX_FOLDER_LENGTH} 个字符，这样其中每个文件的路径才不会超过 Windows 允许的长度。请选择路径较短的文件夹。"
LangString FileNotWritable ${LANG_ENGLISH} "ScreenTint cannot be installed in $INSTDIR: $FailedPath cannot be written. Close any program that uses it, then run the installer again."
LangString FileNotWritable ${LANG_SIMPCHINESE} "无法将 ScreenTint 安装到 $INSTDIR：无法写入 $FailedPath。请关闭正在使用它的程序，然后重新运行安装程序。"
LangString NewerInstalled ${LANG_ENGLISH} "ScreenTint $InstalledVersion is installed, which is newer than this version, ${VERSION}. To install ${VERSION}, uninstall ScreenTint first."
LangString NewerInstalled ${LANG_SIMPCHINESE} "已安装的 ScreenTint $InstalledVersion 比此版本 ${VERSION} 更新。如要安装 ${VERSION}，请先卸载 ScreenTint。"
LangString SetupRunning ${LANG_ENGLISH} "Another ScreenTint installer or uninstaller is running. Wait until it has finished, then choose Retry."
LangString SetupRunning ${LANG_SIMPCHINESE} "另一个 ScreenTint 安装或卸载程序正在运行。请等它完成后再选择“重试”。"

; Ends every running copy of $INSTDIR\ScreenTint.exe: first politely, as its own exit
; does, then by force if it has not ended within CLOSE_WAIT_MS. Copies run from other
; folders, and other programs' windows of the same class, are left alone.
!macro CLOSE_RUNNING_COPIES un
Function ${un}CloseRunningCopies
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $4 0 ; copies handled, so a copy that will not end cannot loop for ever
  StrCpy $0 0
  ${Do}
    FindWindow $0 "${MAIN_WINDOW_CLASS}" "" 0 $0
    ${If} $0 = 0
    ${OrIf} $4 > 32
      ${Break}
    ${EndIf}
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i 0 r1) i'
    ; SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION
    System::Call 'kernel32::OpenProcess(i 0x00101001, i 0, i r1) p .r2'
    ${If} $2 P<> 0
      StrCpy $3 ""
      System::Call 'kernel32::QueryFullProcessImageNameW(p r2, i 0, w .r3, *i ${NSIS_MAX_STRLEN})'
      ${If} $3 == "$INSTDIR\ScreenTint.exe"
        IntOp $4 $4 + 1
        System::Call 'user32::PostMessageW(p r0, i ${WM_CLOSE}, p 0, p 0)'
        System::Call 'kernel32::WaitForSingleObject(p r2, i ${CLOSE_WAIT_MS}) i .r1'
        ${If} $1 <> 0
          System::Call 'kernel32::TerminateProcess(p r2, i 1)'
          System::Call 'kernel32::WaitForSingleObject(p r2, i 5000)'
        ${EndIf}
        StrCpy $0 0 ; its windows are gone: search again from the first
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r2)'
    ${EndIf}
  ${Loop}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_COPIES ""
!insertmacro CLOSE_RUNNING_COPIES "un."

; Waits until no other installer or uninstaller changes the installation, then holds the
; mutex until this process ends and the system releases it. A silent run waits up to
; SETUP_WAIT_MS; the wizard asks. WAIT_ABANDONED is how every holder lets go, by
; ending, so it counts as acquired.
!macro TAKE_SETUP_MUTEX un
Function ${un}TakeSetupMutex
  System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${SETUP_MUTEX}") p .r0'
  ${If} $0 P= 0
    Return ; no mutex to be had, so nothing to wait for either
  ${EndIf}
  ${If} ${Silent}
    System::Call 'kernel32::WaitForSingleObject(p r0, i ${SETUP_WAIT_MS}) i .r1'
  ${Else}
    ${Do}
      System::Call 'kernel32::WaitForSingleObject(p r0, i 0) i .r1'
      ${If} $1 <> ${WAIT_TIMEOUT}
        ${Break}
      ${EndIf}
      ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(SetupRunning)" IDCANCEL`
        ${Break}
      ${EndIf}
    ${Loop}
  ${EndIf}
  ${If} $1 <> ${WAIT_OBJECT_0}
  ${AndIf} $1 <> ${WAIT_ABANDONED}
    SetErrorLevel ${EXIT_SETUP_RUNNING}
    Abort
  ${EndIf}
FunctionEnd
!macroend
!insertmacro TAKE_SETUP_MUTEX ""
!insertmacro TAKE_SETUP_MUTEX "un."

; The folder a /D= switch names, or "" without one, in $0. Read from the command line as
; given, because NSIS quietly puts its default in place of a /D= folder it finds unusable
; (one behind a file, on a missing drive), which would install where no one asked. NSIS
; drops the folder's trailing backslashes and spaces, and so does this.
Function RequestedFolder
  System::Call 'kernel32::GetCommandLineW() w .r0'
  StrLen $2 $0
  StrCpy $1 0
  ${Do}
    ${If} $1 >= $2
      StrCpy $0 ""
      ${Break}
    ${EndIf}
    StrCpy $3 $0 4 $1
    ${If} $3 S== " /D="
      IntOp $1 $1 + 4
      StrCpy $0 $0 "" $1
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
  ${Loop}
  ${If} $0 == ""
    Return
  ${EndIf}
  ${Do}
    StrCpy $3 $0 1 -1
    ${If} $3 != "\"
    ${AndIf} $3 != " "
      ${Break}
    ${EndIf}
    StrCpy $0 $0 -1
  ${LoopUntil} $0 == ""
  ; Nothing but separators names no folder, which must not pass for no switch.
  ${If} $0 == ""
    StrCpy $0 "\"
  ${EndIf}
FunctionEnd

; Splits the first component off the version in $R0: $R1 is its leading digits as a
; number (IntOp alone would read a leading zero as octal), $R0 what follows its dot.
Function SplitVersion
  StrCpy $R1 0
  StrCpy $R3 1 ; still in the leading digits
  ${Do}
    StrCpy $R2 $R0 1
    StrCpy $R0 $R0 "" 1
    ${If} $R2 == ""
    ${OrIf} $R2 == "."
      ${Break}
    ${EndIf}
    IntOp $R4 $R2 + 0
    ${If} $R4 = 0
    ${AndIf} $R2 != "0"
      StrCpy $R3 0 ; not a digit: the number ends here
    ${EndIf}
    ${If} $R3 = 1
      IntOp $R1 $R1 * 10
      IntOp $R1 $R1 + $R4
    ${EndIf}
  ${Loop}
FunctionEnd

; $R9 is 1 when version $R7 is newer than $R8, else 0: component by component as
; numbers, so 1.10.0 is newer than 1.9.0; a missing component counts as 0.
Function IsNewerVersion
  StrCpy $R9 0
  ${Do}
    ${If} $R7 == ""
    ${AndIf} $R8 == ""
      ${Break}
    ${EndIf}
    StrCpy $R0 $R7
    Call SplitVersion
    StrCpy $R7 $R0
    StrCpy $R5 $R1
    StrCpy $R0 $R8
    Call SplitVersion
    StrCpy $R8 $R0
    ${If} $R5 > $R1
      StrCpy $R9 1
      ${Break}
    ${ElseIf} $R5 < $R1
      ${Break}
    ${EndIf}
  ${Loop}
FunctionEnd

Function .onInit
  ; LogicLib joins conditions left to right, so the two cases stay apart.
  StrCpy $0 0
  ${IfNot} ${AtLeastWin7}
    StrCpy $0 1
  ${ElseIf} ${IsWin7}
  ${AndIfNot} ${AtLeastServicePack} 1
    StrCpy $0 1
  ${EndIf}
  ${If} $0 = 1
    MessageBox MB_OK|MB_ICONSTOP "$(OldWindows)" /SD IDOK
    Abort
  ${EndIf}
  Call RequestedFolder
  ${If} $0 != ""
  ${AndIf} $0 != $INSTDIR
    StrCpy $INSTDIR $0
    MessageBox MB_OK|MB_ICONSTOP "$(FolderNotWritable)" /SD IDOK
    SetErrorLevel ${EXIT_NOT_WRITTEN}
    Abort
  ${EndIf}
  ; Refused before anything is made: Windows would refuse to start what went in there.
  ; The wizard has no page to choose a folder, so both ways end here.
  StrLen $FolderLength $INSTDIR
  ${If} $FolderLength > ${MAX_FOLDER_LENGTH}
    MessageBox MB_OK|MB_ICONSTOP "$(FolderTooLong)" /SD IDOK
    SetErrorLevel ${EXIT_NOT_WRITTEN}
    Abort
  ${EndIf}
  ; Before the installed version is read, so that no other run changes it meanwhile.
  Call TakeSetupMutex
  StrCpy $Autostart 1
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AUTOSTART=" $1
  ${IfNot} ${Errors}
  ${AndIf} $1 == "0"
    StrCpy $Autostart 0
  ${EndIf}
  StrCpy $AllowDowngrade 0
  ClearErrors
  ${GetOptions} $0 "/ALLOWDOWNGRADE" $1
  ${IfNot} ${Errors}
    StrCpy $AllowDowngrade 1
  ${EndIf}
  ReadRegStr $InstalledVersion HKCU "${UNINST_KEY}" "DisplayVersion"
  StrCpy $R7 $InstalledVersion
  StrCpy $R8 "${VERSION}"
  Call IsNewerVersion
  ${If} $R9 = 1
  ${AndIf} $AllowDowngrade = 0
    MessageBox MB_OK|MB_ICONSTOP "$(NewerInstalled)" /SD IDOK
    SetErrorLevel ${EXIT_NEWER_INSTALLED}
    Abort
  ${EndIf}
FunctionEnd

Function AutostartPageShow
  !insertmacro MUI_HEADER_TEXT "$(AutostartTitle)" "$(AutostartSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateCheckbox} 0 0 100% 12u "$(AutostartCheck)"
  Pop $AutostartBox
  ${If} $Autostart = 1
    ${NSD_Check} $AutostartBox
  ${EndIf}
  ${NSD_CreateLabel} 0 20u 100% 40u "$(AutostartNote)"
  Pop $0
  nsDialogs::Show
FunctionEnd

Function AutostartPageLeave
  ${NSD_GetState} $AutostartBox $0
  ${If} $0 = ${BST_CHECKED}
    StrCpy $Autostart 1
  ${Else}
    StrCpy $Autostart 0
  ${EndIf}
FunctionEnd

; Says why in the wizard and ends the run as failed with status 2; .onInstFailed then
; takes away what this run made.
!macro FAIL_UNWRITTEN message
  MessageBox MB_OK|MB_ICONSTOP "${message}" /SD IDOK
  SetErrorLevel ${EXIT_NOT_WRITTEN}
  Abort
!macroend

; Whether the folder takes files, learnt before a running copy is closed or anything
; is written elsewhere. The folders it has to make are noted first.
Function CheckFolderWritable
  StrCpy $MadeFolder ""
  StrCpy $0 "$INSTDIR"
  ${Do}
    ${If} $0 == ""
    ${OrIf} ${FileExists} "$0\*.*"
      ${Break}
    ${EndIf}
    StrCpy $MadeFolder $0
    ${GetParent} $0 $0
  ${Loop}
  CreateDirectory "$INSTDIR"
  ClearErrors
  FileOpen $0 "$INSTDIR\${WRITE_PROBE}" w
  ${If} ${Errors}
    !insertmacro FAIL_UNWRITTEN "$(FolderNotWritable)"
  ${EndIf}
  FileClose $0
  Delete "$INSTDIR\${WRITE_PROBE}"
FunctionEnd

; After a failure, silent or in the wizard: removes only what this run made, so a
; previous installation's files and the settings file stay as they were.
Function .onInstFailed
  ${If} $MadeUninstaller = 1
    Delete "$INSTDIR\uninstall.exe"
  ${EndIf}
  ${If} $MadeWizard = 1
    Delete "$INSTDIR\uninstall-wizard.exe"
  ${EndIf}
  ${If} $MadeProgram = 1
    Delete "$INSTDIR\ScreenTint.exe"
  ${EndIf}
  ${If} $MadeFolder != ""
    ; A process's current folder cannot be removed, and SetOutPath made it $INSTDIR.
    SetOutPath "$TEMP"
    StrCpy $0 "$INSTDIR"
    ${Do}
      RMDir $0 ; only while empty
      ${If} $0 == $MadeFolder
        ${Break}
      ${EndIf}
      ${GetParent} $0 $0
    ${LoopUntil} $0 == ""
  ${EndIf}
FunctionEnd

Section "ScreenTint"
  Call CheckFolderWritable
  SetOutPath "$INSTDIR"
  Call CloseRunningCopies
  ; A file that cannot be written sets the error flag instead of asking whether to
  ; skip it, which a silent run would answer by skipping.
  SetOverwrite try
  ${IfNot} ${FileExists} "$INSTDIR\ScreenTint.exe"
    StrCpy $MadeProgram 1
  ${EndIf}
  ClearErrors
  ; ScreenTint.ini is not part of the package, so an upgrade never touches it.
  File "/oname=ScreenTint.exe" "${EXE}"
  ${If} ${Errors}
    StrCpy $FailedPath "$INSTDIR\ScreenTint.exe"
    !insertmacro FAIL_UNWRITTEN "$(FileNotWritable)"
  ${EndIf}
  ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
    StrCpy $MadeUninstaller 1
  ${EndIf}
  File "/oname=uninstall.exe" "${UNINSTALL_FRONT}"
  ${If} ${Errors}
    StrCpy $FailedPath "$INSTDIR\uninstall.exe"
    !insertmacro FAIL_UNWRITTEN "$(FileNotWritable)"
  ${EndIf}
  ${IfNot} ${FileExists} "$INSTDIR\uninstall-wizard.exe"
    StrCpy $MadeWizard 1
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall-wizard.exe"
  ${If} ${Errors}
    StrCpy $FailedPath "$INSTDIR\uninstall-wizard.exe"
    !insertmacro FAIL_UNWRITTEN "$(FileNotWritable)"
  ${EndIf}
  ; What the system starts for a new shortcut (Wine's menu builder) inherits this process's
  ; current folder, and would hold the install folder against an uninstall right after.
  ; $OUTDIR stays the install folder: it is the shortcut's working folder.
  System::Call 'kernel32::SetCurrentDirectoryW(w "$TEMP")'
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\ScreenTint.exe" "" "$INSTDIR\ScreenTint.exe" 0
  ${If} ${Errors}
    StrCpy $FailedPath "$SMPROGRAMS\${PRODUCT}.lnk"
    !insertmacro FAIL_UNWRITTEN "$(FileNotWritable)"
  ${EndIf}

  WriteRegStr HKCU "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\ScreenTint.exe,0"
  WriteRegStr HKCU "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINST_KEY}" "EstimatedSize" "$0"

  ${If} $Autostart = 1
    WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\ScreenTint.exe"'
  ${Else}
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  ${EndIf}
SectionEnd

Function un.onInit
  Call un.TakeSetupMutex
  StrCpy $RemoveSettings 0
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    StrCpy $RemoveSettings 1
  ${EndIf}
FunctionEnd

Function un.RemoveSettingsPageShow
  !insertmacro MUI_HEADER_TEXT "$(RemoveSettingsTitle)" "$(RemoveSettingsSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateCheckbox} 0 0 100% 12u "$(RemoveSettingsCheck)"
  Pop $RemoveSettingsBox
  ${If} $RemoveSettings = 1
    ${NSD_Check} $RemoveSettingsBox
  ${EndIf}
  ${NSD_CreateLabel} 0 20u 100% 40u "$(RemoveSettingsNote)"
  Pop $0
  nsDialogs::Show
FunctionEnd

Function un.RemoveSettingsPageLeave
  ${NSD_GetState} $RemoveSettingsBox $0
  ${If} $0 = ${BST_CHECKED}
    StrCpy $RemoveSettings 1
  ${Else}
    StrCpy $RemoveSettings 0
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.CloseRunningCopies
  Delete "$INSTDIR\ScreenTint.exe"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  ${If} $RemoveSettings = 1
    Delete "$INSTDIR\ScreenTint.ini"
    ; The draft an earlier version saved through, when it was ended mid-save.
    Delete "$INSTDIR\ScreenTint.ini.saving"
    Delete "$INSTDIR\ScreenTint-*.dmp"
  ${EndIf}
  ; The front has moved itself out of the folder when it started this wizard; the
  ; wizard runs from a copy in the temporary folder, so its own file can go.
  Delete "$INSTDIR\uninstall.exe"
  Delete "$INSTDIR\uninstall-wizard.exe"
  RMDir "$INSTDIR"
  ; Last, so that the entry stays listed until everything else is gone.
  DeleteRegKey HKCU "${UNINST_KEY}"
SectionEnd
