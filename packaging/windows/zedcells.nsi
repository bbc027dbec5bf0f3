; The ZEDcells installer for Windows, for the user who runs it: no administrator needed. It puts
; the three programs, the licence, the README and the sample picture into
; %LOCALAPPDATA%\Programs\ZEDcells, the editor and the README into the Start menu, and opens
; .ZED files with the viewer, "Edit with ZEDcells" besides. The uninstaller takes all of it away
; again, the association only where it is still ours.
;
;   makensis -DVERSION=1.0.0 -DSTAGE=dir -DOUTFILE=setup.exe -DICON=zedcells.ico zedcells.nsi
; A 64-bit installer for 64-bit programs (it runs where they run).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define APP "ZEDcells"
!define CLASS "ZEDcells.Picture"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZEDcells"
!define SHCNE_ASSOCCHANGED 0x08000000

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
LicenseData "${STAGE}\LICENSE.txt"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "FileDescription" "${APP} ${VERSION} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "MIT licence"

Section "ZEDcells"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}\ZEDcells.exe"
  File "${STAGE}\ZEDshow.exe"
  File "${STAGE}\zedconv.exe"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\README.txt"
  File "${STAGE}\HOUSE.ZED"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The editor looks names up, and saves them, in the folder it starts in: from the Start menu
  ; that is the user's Pictures folder, never the programs' own.
  CreateDirectory "$SMPROGRAMS\${APP}"
  SetOutPath "$PICTURES"
  CreateShortcut "$SMPROGRAMS\${APP}\ZEDcells.lnk" "$INSTDIR\ZEDcells.exe" "" "$INSTDIR\ZEDcells.exe" 0
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${APP}\ZEDcells README.lnk" "$INSTDIR\README.txt"

  ; .ZED opens in the viewer; "Edit with ZEDcells" in the editor.
  WriteRegStr HKCU "Software\Classes\.zed" "" "${CLASS}"
  WriteRegStr HKCU "Software\Classes\${CLASS}" "" "ZEDcells picture"
  WriteRegStr HKCU "Software\Classes\${CLASS}\DefaultIcon" "" "$INSTDIR\ZEDshow.exe,0"
  WriteRegStr HKCU "Software\Classes\${CLASS}\shell" "" "open"
  WriteRegStr HKCU "Software\Classes\${CLASS}\shell\open\command" "" '"$INSTDIR\ZEDshow.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\${CLASS}\shell\edit" "" "Edit with ZEDcells"
  WriteRegStr HKCU "Software\Classes\${CLASS}\shell\edit\command" "" '"$INSTDIR\ZEDcells.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\Applications\ZEDshow.exe\SupportedTypes" ".zed" ""
  WriteRegStr HKCU "Software\Classes\Applications\ZEDcells.exe\SupportedTypes" ".zed" ""

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP} ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ZEDcells.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The ZEDcells developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\ZEDcells.exe"
  Delete "$INSTDIR\ZEDshow.exe"
  Delete "$INSTDIR\zedconv.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\HOUSE.ZED"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${APP}\ZEDcells.lnk"
  Delete "$SMPROGRAMS\${APP}\ZEDcells README.lnk"
  RMDir "$SMPROGRAMS\${APP}"

  ; The extension goes only while it is still ours: another program may have taken it since.
  ReadRegStr $0 HKCU "Software\Classes\.zed" ""
  StrCmp $0 "${CLASS}" 0 +2
    DeleteRegKey HKCU "Software\Classes\.zed"
  DeleteRegKey HKCU "Software\Classes\${CLASS}"
  DeleteRegKey HKCU "Software\Classes\Applications\ZEDshow.exe"
  DeleteRegKey HKCU "Software\Classes\Applications\ZEDcells.exe"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd
