; What the Zembrola installer adds to CPack's template: included at its top.
!include FileFunc.nsh

; Installed files get the time of their installation: the installer keeps
; no file times, so the same files make the same installer.
SetDateSave off

; The line under the pages names the program, not the installer's tool.
; (CPack's own setting of it also trims the line, which a 64-bit
; installer cannot.)
BrandingText "Zembrola ${VERSION}"

; The welcome page says what is installed, and that an earlier Zembrola is
; replaced; there is nothing to close first. (The page is an InstallOptions
; dialog, which reads \r\n, not NSIS's $\r$\n, as a line break.)
!define MUI_WELCOMEPAGE_TEXT "This installs Zembrola ${VERSION}, a small toy: 8000 particles that fall, \
pool like a liquid and follow the mouse.\r\n\r\nAn earlier Zembrola on this computer is replaced by \
this one.\r\n\r\nClick Next to continue."

; The licence as a notice: it grants, and asks for no agreement.
!macro zembrolalicencepage file
  !define MUI_PAGE_HEADER_TEXT "Licence"
  !define MUI_PAGE_HEADER_SUBTEXT "Zembrola is free software, under the MIT licence."
  !define MUI_LICENSEPAGE_TEXT_TOP "The licence that comes with Zembrola:"
  !define MUI_LICENSEPAGE_TEXT_BOTTOM "It lets you use, copy and change Zembrola freely; nothing needs accepting. Click Next to continue."
  !define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
  !insertmacro MUI_PAGE_LICENSE "${file}"
!macroend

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
  ; Numbers, as Windows reads them (the template writes them as text).
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\${ZEMBROLA_UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\${ZEMBROLA_UNINSTALL_KEY}" "NoRepair" 1
!macroend

!macro zembrolauninstall
  Delete "$DESKTOP\Zembrola.lnk"
!macroend

; The uninstaller has removed the key of the Start-menu folder below the
; vendor's; the vendor's own goes too, when nothing else is in it.
Function un.onUninstSuccess
  DeleteRegKey /ifempty SHCTX "Software\Zembrola"
FunctionEnd
