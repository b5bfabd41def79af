#!/usr/bin/env bash
# The Windows installer under wine, as a user would meet it: its pages worked
# through (its own welcome, the licence as a notice, the finish page's offers
# to start Zembrola and to put a shortcut on the desktop, declined), then
# installed silently with the defaults, the program started from where it
# went and closed; an installer of a later version installed over it,
# silently, replacing it in one entry of the list of programs; then
# uninstalled silently, leaving no file, shortcut or registry key behind.
#
#   wine_install_test.sh TREE WINCONTROLS.exe LICENSE
# TREE is the Windows build tree; the installer is made from it with CPack.
# WINCONTROLS reads and clicks the installer's controls; LICENSE is the
# licence the installer must show and install.
# WINEPREFIX names the wine configuration to install into.
set -u

tree=$1
controls=$2
licence=$3
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/../../tools/xsession.sh"
export WINEDEBUG=-all
# Wine's desktop process keeps the display of the session that started it:
# the session must end first, and the installer run on the test's display.
wineserver -w
startxvfb || finish
# The window manager that passes the close request on (wmctrl -c).
starthelper openbox --sm-disable

if ! cpack --config "$tree/CPackConfig.cmake" -G NSIS -B "$work/package" >"$work/cpack.log" 2>&1; then
  fail "the installer is made" "$(tail -n 5 "$work/cpack.log")"
  finish
fi
installer=$(ls "$work/package"/zembrola-*-win64.exe)
version=$(basename "$installer" | sed 's/zembrola-\(.*\)-win64.exe/\1/')
pass "the installer is made ($(basename "$installer"), $(($(stat -c %s "$installer") / 1024)) KiB)"
# The same files as a later version: the patch number one up.
later=$(awk -F. -v OFS=. '{ $NF = $NF + 1; print }' <<<"$version")
if ! cpack --config "$tree/CPackConfig.cmake" -G NSIS -B "$work/later" -D CPACK_PACKAGE_VERSION="$later" \
  -D CPACK_PACKAGE_FILE_NAME="zembrola-$later-win64" >"$work/cpack-later.log" 2>&1; then
  fail "an installer of version $later is made" "$(tail -n 5 "$work/cpack-later.log")"
  finish
fi
laterinstaller=$work/later/zembrola-$later-win64.exe

drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Zembrola"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Zembrola"
shortcut="$menu/Zembrola.lnk"
desktop="$drive/users/Public/Desktop/Zembrola.lnk"
uninstallkey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
entry="$uninstallkey\Zembrola"
vendorkey='HKLM\Software\Zembrola'
# The entries of the list of installed programs that name Zembrola.
entries() { wine reg query "$uninstallkey" 2>/dev/null | tr -d '\r' | grep -c 'Zembrola'; }
registered() { [ "$(entries)" -gt 0 ]; }
haskey() { wine reg query "$1" >/dev/null 2>&1; }
# A value of the program's entry: "TYPE DATA".
entryvalue() { wine reg query "$entry" /v "$1" 2>/dev/null | tr -d '\r' | awk -v v="$1" '$1 == v { print $2, $3 }'; }
same() { [ "$(tr -d '\r' <"$1")" = "$(cat "$2")" ]; }

# Waits for the program's window and closes it as a user would. $app_pid
# is the program: with "status", a child of this script whose exit status
# counts, else only its end.
closeprogram() {  # name [status]
  if ! waitfor 30 findwindow; then
    fail "$1 opens its window" "stderr: $(head -c 300 "$work/err")"
    return
  fi
  pass "$1 opens its window"
  wmctrl -c Zembrola
  if ! waitforend 10000; then
    fail "$1 closes" "still running 10 s after the close request"
    stopprocess "$app_pid"
  elif [ "${2:-}" != status ]; then
    pass "$1 closes"
  elif [ "$status" -eq 0 ]; then
    pass "$1 closes with status 0"
  else
    fail "$1 closes" "status $status"
  fi
  app_pid=
}

# A Zembrola left installed by an interrupted run goes first: the pages are
# those of a first installation.
if [ -f "$folder/Uninstall.exe" ]; then
  wine "$folder/Uninstall.exe" /S
  wineserver -w
fi

# --- the pages, one after the other --------------------------------------
title="Zembrola Setup"
page() { wine "$controls" list "$title" 2>/dev/null | tr -d '\r'; }
onpage() { page | grep -qF -- "$1"; }
click() { wine "$controls" click "$title" "$1" 2>/dev/null; }
step() {  # the text the page shows, the button that leaves it
  if waitfor 30 onpage "$1"; then
    click "$2" || fail "the page \"$1\" has a button \"$2\"" "$(page | head -n 20)"
  else
    fail "the page \"$1\" appears" "$(page | head -n 20)"
    finish
  fi
}
wine "$installer" >"$work/out" 2>"$work/err" &
app_pid=$!
waitfor 30 onpage "Welcome to Zembrola Setup"
welcome=$(page)
# Its paragraphs, each its own line: a line break written as NSIS's own
# escape would end the text after the first.
if grep -qF "This installs Zembrola $version" <<<"$welcome" &&
  grep -qxF "An earlier Zembrola on this computer is replaced by this one." <<<"$welcome" &&
  ! grep -qi 'close all other applications' <<<"$welcome"; then
  pass "the welcome page in the installer's own words"
else
  fail "the welcome page in the installer's own words" "$welcome"
fi
step "Welcome to Zembrola Setup" "Next >"
# The licence as a notice, each paragraph of LICENSE one line for the box to
# wrap: no agreement asked.
paragraphs=$(awk 'NF { line = line (line == "" ? "" : " ") $0; next } line != "" { print line; print ""; line = "" }
  END { if (line != "") print line }' "$licence")
waitfor 30 onpage "Licence"
notice=$(page)
if [ "$(wine "$controls" text "$title" RichEdit20W 2>/dev/null | tr -d '\r')" = "$paragraphs" ] &&
  ! grep -qF 'I Agree' <<<"$notice" && grep -qxF 'Button Next >' <<<"$notice"; then
  pass "the licence page shows LICENSE in whole paragraphs, with Next, not I Agree"
else
  fail "the licence page shows LICENSE as a notice" "$notice"
fi
# The line at the foot of the pages that have one.
if grep -qE "^Static Zembrola ${version//./\\.} *$" <<<"$notice" && ! grep -qi 'nullsoft' <<<"$notice"; then
  pass "\"Zembrola $version\" at the foot of the page, not the installer tool's name"
else
  fail "\"Zembrola $version\" at the foot of the page" "$notice"
fi
step "Licence" "Next >"
step "Choose Install Location" "Next >"
step "Choose Start Menu Folder" "Install"
waitfor 60 onpage "Completing Zembrola Setup"
finishpage=$(page)
if grep -qF '[x] Run Zembrola' <<<"$finishpage" && grep -qF '[x] Create a desktop shortcut' <<<"$finishpage"; then
  pass "the last page offers to run Zembrola and a desktop shortcut, both ticked"
else
  fail "the last page offers to run Zembrola and a desktop shortcut" "$finishpage"
fi
click "Create a desktop shortcut"
click "Finish"
# The installer starts the program as it ends.
wait "$app_pid"
app_pid=$(wineprocess zembrola.exe)
closeprogram "the program started by the installer"
wineserver -w
if [ -f "$shortcut" ] && [ ! -e "$desktop" ]; then
  pass "declined: a Start-menu shortcut, none on the desktop"
else
  fail "declined: a Start-menu shortcut, none on the desktop" "Start menu: $(ls "$menu" 2>&1), desktop: $(ls "$desktop" 2>&1)"
fi
wine "$folder/Uninstall.exe" /S
wineserver -w

# --- silent, with the defaults --------------------------------------------
wine "$installer" /S
wineserver -w
if [ -f "$folder/bin/zembrola.exe" ] && [ -f "$folder/bin/zembrola-headless.exe" ]; then
  pass "installed in Program Files\\Zembrola"
else
  fail "installed in Program Files\\Zembrola" "$(ls -R "$folder" 2>&1 | head -n 5)"
fi
if [ -f "$folder/LICENSE" ] && same "$folder/LICENSE" "$licence" && [ -f "$folder/README.txt" ]; then
  pass "LICENSE and README.txt installed beside the programs"
else
  fail "LICENSE and README.txt installed" "$(ls "$folder" 2>&1)"
fi
if [ -f "$shortcut" ] && [ "$(ls "$menu")" = Zembrola.lnk ]; then
  pass "a Start-menu shortcut, and no uninstall shortcut beside it"
else
  fail "a Start-menu shortcut alone" "$(ls "$menu" 2>&1)"
fi
if [ -f "$desktop" ]; then pass "a desktop shortcut by default"; else fail "a desktop shortcut by default" "no $desktop"; fi
# The size in KiB that the list of installed programs shows.
size=$(entryvalue EstimatedSize | awk '$1 == "REG_DWORD" { print $2 }')
[ -n "$size" ] && size=$((size))
files=$(du -sk "$folder" | cut -f1)
if registered && [ -n "$size" ] && [ "$size" -ge $((files * 9 / 10)) ] && [ "$size" -le $((files * 11 / 10)) ]; then
  pass "listed among installed programs, $size KiB ($files KiB on disk)"
else
  fail "listed among installed programs with its size" "EstimatedSize ${size:-none}, $files KiB on disk"
fi
# Where the Start-menu folder is kept, removed at the uninstall.
if haskey "$vendorkey"; then
  pass "$vendorkey made"
else
  fail "$vendorkey made" "no such key after the installation"
fi
if [ "$(entryvalue NoModify)" = "REG_DWORD 0x1" ] && [ "$(entryvalue NoRepair)" = "REG_DWORD 0x1" ]; then
  pass "NoModify and NoRepair are the DWORD 1"
else
  fail "NoModify and NoRepair are the DWORD 1" "NoModify $(entryvalue NoModify), NoRepair $(entryvalue NoRepair)"
fi

wine "$folder/bin/zembrola.exe" >"$work/out" 2>"$work/err" &
app_pid=$!
closeprogram "the installed program" status

# --- a later version over it, silently ---------------------------------
wine "$laterinstaller" /S
wineserver -w
if [ "$(entries)" -eq 1 ] && [ "$(entryvalue DisplayVersion)" = "REG_SZ $later" ] &&
  [ -f "$folder/bin/zembrola.exe" ] && [ -f "$shortcut" ] && [ -f "$desktop" ]; then
  pass "version $later over $version: one entry in the list, showing $later, the program and its shortcuts in place"
else
  fail "version $later replaces $version" "entries $(entries), DisplayVersion $(entryvalue DisplayVersion), program $([ -f "$folder/bin/zembrola.exe" ] && echo yes || echo no), Start menu $([ -f "$shortcut" ] && echo yes || echo no), desktop $([ -f "$desktop" ] && echo yes || echo no)"
fi

wine "$folder/Uninstall.exe" /S
wineserver -w
if [ ! -e "$folder" ] && [ ! -e "$menu" ] && [ ! -e "$desktop" ] && ! registered && ! haskey "$vendorkey"; then
  pass "uninstalled: folder, shortcuts, entry and $vendorkey gone"
else
  fail "uninstalled" "left: $(ls "$folder" 2>/dev/null | tr '\n' ' ') Start menu $([ -e "$menu" ] && echo yes || echo no), desktop $([ -e "$desktop" ] && echo yes || echo no), listed $(registered && echo yes || echo no), $vendorkey $(haskey "$vendorkey" && echo yes || echo no)"
fi
finish
