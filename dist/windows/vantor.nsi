; The Windows installer: a 64-bit program that installs the game for the current player, without
; administrator rights, with a Start menu entry and an uninstaller. tools/windows defines VERSION,
; SOURCE (the staged files), ICON and OUTPUT.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantor"

Name "Vantor"
OutFile "${OUTPUT}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Vantor"
InstallDirRegKey HKCU "Software\Vantor" "InstallDir"
ShowInstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Vantor"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${SOURCE}\vantor.exe"
  File "${SOURCE}\vantor-script.exe"
  SetOutPath "$INSTDIR\share\vantor"
  File "${SOURCE}\share\vantor\gamelogic.txt"
  File "${SOURCE}\share\vantor\x_wing.txt"
  File "${SOURCE}\share\vantor\tiefig.txt"
  File "${SOURCE}\share\vantor\tiedef.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The player's settings, replays and screenshots live in %APPDATA%\vantor (--home), which the
  ; game fills on its first start.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Vantor.lnk" "$INSTDIR\vantor.exe" "--home" "$INSTDIR\vantor.exe" 0
  WriteRegStr HKCU "Software\Vantor" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vantor"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vantor.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and nothing else: the player's own folder stays.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Vantor.lnk"
  Delete "$INSTDIR\share\vantor\gamelogic.txt"
  Delete "$INSTDIR\share\vantor\x_wing.txt"
  Delete "$INSTDIR\share\vantor\tiefig.txt"
  Delete "$INSTDIR\share\vantor\tiedef.txt"
  RMDir "$INSTDIR\share\vantor"
  RMDir "$INSTDIR\share"
  Delete "$INSTDIR\vantor.exe"
  Delete "$INSTDIR\vantor-script.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Vantor"
SectionEnd
