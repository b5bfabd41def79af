; What the Zembrola installer adds to CPack's template: included at its top.
!include FileFunc.nsh

; The last page offers to start Zembrola and, ticked, a desktop shortcut:
; unticking it declines the shortcut.
!define MUI_FINISHPAGE_SHOWREADME ""
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Create a desktop shortcut"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION zembroladesktopshortcut

Function zembroladesktopshortcut
  CreateShortCut "$DESKTOP\Zembrola.lnk" "$INSTDIR\bin\zembrola.exe"
FunctionEnd

; At the end of the installation: ZEMBROLA_UNINSTALL_KEY names the program's
; entry in the list of installed programs.
!macro zembrolainstall
  ; That list uninstalls; a shortcut for it would only crowd the Start menu.
  Delete "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall.lnk"
  ; A silent installation shows no last page and takes its default.
  IfSilent 0 +2
    Call zembroladesktopshortcut
  ; The size the list shows, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\${ZEMBROLA_UNINSTALL_KEY}" "EstimatedSize" "$0"
!macroend

!macro zembrolauninstall
  Delete "$DESKTOP\Zembrola.lnk"
!macroend
