; Per-user setup program of Kestomar: no administrator, everything in the
; user's own folders and under HKEY_CURRENT_USER. Built by packaging/CMakeLists.txt,
; which passes the product's name, maker, version, links, exe and icon:
;   makensis -DPRODUCT=... -DMAKER=... -DVERSION=... -DVERSION_NUMERIC=a.b.c.d
;            -DPRODUCT_PAGE_URL=... -DHELP_URL=... -DEXE=... -DICON=... -DOUTFILE=... Kestomar.nsi
; Silent: "setup.exe /S" installs, '"<folder>\Uninstall.exe" /S' removes.

!macro REQUIRE_DEFINE name
  !ifndef ${name}
    !error "${name} is not defined"
  !endif
!macroend
!insertmacro REQUIRE_DEFINE PRODUCT
!insertmacro REQUIRE_DEFINE MAKER
!insertmacro REQUIRE_DEFINE VERSION
!insertmacro REQUIRE_DEFINE VERSION_NUMERIC
!insertmacro REQUIRE_DEFINE PRODUCT_PAGE_URL
!insertmacro REQUIRE_DEFINE HELP_URL
!insertmacro REQUIRE_DEFINE EXE
!insertmacro REQUIRE_DEFINE ICON
!insertmacro REQUIRE_DEFINE OUTFILE

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define CLASSES "Software\Classes"
!define PROGID "${MAKER}.${PRODUCT}.Project"
!define EXTENSION ".vlpj"
; As src/ui/mainForm.h registers it: a running Kestomar holds its exe open.
!define MAIN_WINDOW_CLASS "${MAKER}.${PRODUCT}.MainWindow"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
!define SHCNE_ASSOCCHANGED 0x08000000

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; An upgrade goes where the installed version is; the first install into the
; user's programs folder, which needs no administrator.
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${MAKER} ${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_NUMERIC}"
VIFileVersion "${VERSION_NUMERIC}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${MAKER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 ${MAKER}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PRODUCT}.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Replacing or removing the exe fails while Kestomar runs: ask the user to
; close it; a silent run ends with an error instead of waiting for nobody.
!macro WAIT_UNTIL_CLOSED
  ${Do}
    FindWindow $0 "${MAIN_WINDOW_CLASS}"
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT} is running. Close it, then press Retry." /SD IDCANCEL IDRETRY +2
    Abort "${PRODUCT} is running."
  ${Loop}
!macroend

; The drive watcher runs from the installed program while the user is signed
; in: it is asked to end before the program is replaced or removed.
!define WATCHER_WINDOW_CLASS "Quorvane.Kestomar.Watcher"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define WATCHER_RUN_VALUE "${PRODUCT} Drive Watcher"
!macro STOP_WATCHER
  FindWindow $0 "${WATCHER_WINDOW_CLASS}"
  ${If} $0 <> 0
    SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=5000
    ${For} $1 1 50
      FindWindow $0 "${WATCHER_WINDOW_CLASS}"
      ${IfThen} $0 == 0 ${|} ${Break} ${|}
      Sleep 100
    ${Next}
  ${EndIf}
!macroend

!macro NOTIFY_ASSOCIATIONS_CHANGED
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
!macroend

Section "${PRODUCT}"
  !insertmacro WAIT_UNTIL_CLOSED
  !insertmacro STOP_WATCHER
  SetOutPath "$INSTDIR"
  File "/oname=${PRODUCT}.exe" "${EXE}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${PRODUCT}.exe" "" "$INSTDIR\${PRODUCT}.exe" 0 \
    SW_SHOWNORMAL "" "${PRODUCT}: copy the folders of a project onto an external drive"

  ; The project file type, for this user only.
  WriteRegStr HKCU "${CLASSES}\${EXTENSION}" "" "${PROGID}"
  WriteRegStr HKCU "${CLASSES}\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "${PRODUCT} Project"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" '"$INSTDIR\${PRODUCT}.exe",0'
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\${PRODUCT}.exe" "%1"'

  ; The entry in the installed-programs list; one key, so an upgrade replaces it.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${PRODUCT}.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${PRODUCT_PAGE_URL}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "HelpLink" "${HELP_URL}"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

  !insertmacro NOTIFY_ASSOCIATIONS_CHANGED
  ; A watcher the user had turned on goes on watching with the new program.
  ReadRegStr $0 HKCU "${RUN_KEY}" "${WATCHER_RUN_VALUE}"
  ${If} $0 != ""
    Exec '"$INSTDIR\${PRODUCT}.exe" /watch'
  ${EndIf}
SectionEnd

; Removes what setup made and nothing else: the user's settings
; (HKCU\Software\${MAKER}\${PRODUCT}) and project files stay.
Section "Uninstall"
  !insertmacro WAIT_UNTIL_CLOSED
  !insertmacro STOP_WATCHER
  DeleteRegValue HKCU "${RUN_KEY}" "${WATCHER_RUN_VALUE}"
  Delete "$INSTDIR\${PRODUCT}.exe"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"  ; only when empty: files the user put there stay
  Delete "${SHORTCUT}"

  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegValue HKCU "${CLASSES}\${EXTENSION}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\${EXTENSION}\OpenWithProgids"
  ; Another program may have taken the extension over since: leave it its own.
  ReadRegStr $0 HKCU "${CLASSES}\${EXTENSION}" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue HKCU "${CLASSES}\${EXTENSION}" ""
  ${EndIf}
  DeleteRegKey /ifempty HKCU "${CLASSES}\${EXTENSION}"

  ; Last: while the entry is there, the uninstall has not finished.
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  !insertmacro NOTIFY_ASSOCIATIONS_CHANGED
SectionEnd
