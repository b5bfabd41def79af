#!/usr/bin/env bash
# The Windows installer under wine, as a user would meet it: its pages worked
# through (the licence, the finish page's offers to start Zembrola and to put
# a shortcut on the desktop, declined), then installed silently with the
# defaults, the program started from where it went and closed, then
# uninstalled silently, leaving nothing behind.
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
pass "the installer is made ($(basename "$installer"), $(($(stat -c %s "$installer") / 1024)) KiB)"

drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Zembrola"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Zembrola"
shortcut="$menu/Zembrola.lnk"
desktop="$drive/users/Public/Desktop/Zembrola.lnk"
uninstallkey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
registered() { wine reg query "$uninstallkey" 2>/dev/null | tr -d '\r' | grep -q 'Zembrola'; }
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
step "Welcome to Zembrola Setup" "Next >"
waitfor 30 onpage "License Agreement"
if [ "$(wine "$controls" text "$title" RichEdit20W 2>/dev/null | tr -d '\r')" = "$(cat "$licence")" ]; then
  pass "the licence page shows LICENSE"
else
  fail "the licence page shows LICENSE" "$(page | head -n 20)"
fi
step "License Agreement" "I Agree"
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
size=$(wine reg query "$uninstallkey\\Zembrola $(basename "$installer" | sed 's/zembrola-\(.*\)-win64.exe/\1/')" \
  /v EstimatedSize 2>/dev/null | tr -d '\r' | awk '$1 == "EstimatedSize" { print $3 }')
[ -n "$size" ] && size=$((size))
files=$(du -sk "$folder" | cut -f1)
if registered && [ -n "$size" ] && [ "$size" -ge $((files * 9 / 10)) ] && [ "$size" -le $((files * 11 / 10)) ]; then
  pass "listed among installed programs, $size KiB ($files KiB on disk)"
else
  fail "listed among installed programs with its size" "EstimatedSize ${size:-none}, $files KiB on disk"
fi

wine "$folder/bin/zembrola.exe" >"$work/out" 2>"$work/err" &
app_pid=$!
closeprogram "the installed program" status

wine "$folder/Uninstall.exe" /S
wineserver -w
if [ ! -e "$folder" ] && [ ! -e "$menu" ] && [ ! -e "$desktop" ] && ! registered; then
  pass "uninstalled: folder, shortcuts and entry gone"
else
  fail "uninstalled" "left: $(ls "$folder" 2>/dev/null | tr '\n' ' ') Start menu $([ -e "$menu" ] && echo yes || echo no), desktop $([ -e "$desktop" ] && echo yes || echo no), listed $(registered && echo yes || echo no)"
fi
finish
