#!/usr/bin/env bash
# The Windows installer under wine, as a user would meet it: installed
# silently, the program started from where it went and closed, then
# uninstalled silently, leaving nothing behind.
#
#   wine_install_test.sh TREE
# TREE is the Windows build tree; the installer is made from it with CPack.
# WINEPREFIX names the wine configuration to install into.
set -u

tree=$1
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
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Zembrola/Zembrola.lnk"
uninstallkey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
registered() { wine reg query "$uninstallkey" 2>/dev/null | tr -d '\r' | grep -q 'Zembrola'; }

# The installer starts its own processes; wineserver -w waits for them all.
wine "$installer" /S
wineserver -w
if [ -f "$folder/bin/zembrola.exe" ] && [ -f "$folder/bin/zembrola-headless.exe" ]; then
  pass "installed in Program Files\\Zembrola"
else
  fail "installed in Program Files\\Zembrola" "$(ls -R "$folder" 2>&1 | head -n 5)"
fi
if [ -f "$shortcut" ]; then pass "Start-menu shortcut"; else fail "Start-menu shortcut" "no $shortcut"; fi
if registered; then pass "listed among installed programs"; else fail "listed among installed programs" "no key under $uninstallkey"; fi

wine "$folder/bin/zembrola.exe" >"$work/out" 2>"$work/err" &
app_pid=$!
shown=
for _ in $(seq 300); do
  kill -0 "$app_pid" 2>/dev/null || break
  xdotool search --onlyvisible --name '^Zembrola$' >/dev/null 2>&1 && { shown=yes; break; }
  sleep 0.1
done
if [ -n "$shown" ]; then
  pass "the installed program opens its window"
  wmctrl -c Zembrola
  status=0
  timeout 10 tail --pid="$app_pid" -f /dev/null
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "the installed program closes" "still running 10 s after the close request"
    stopprocess "$app_pid"
  else
    wait "$app_pid" || status=$?
    app_pid=
    if [ "$status" -eq 0 ]; then pass "the installed program closes with status 0"; else fail "the installed program closes" "status $status"; fi
  fi
else
  fail "the installed program opens its window" "stderr: $(head -c 300 "$work/err")"
fi

wine "$folder/Uninstall.exe" /S
wineserver -w
if [ ! -e "$folder" ] && [ ! -e "$shortcut" ] && ! registered; then
  pass "uninstalled: folder, shortcut and entry gone"
else
  fail "uninstalled" "left: $(ls "$folder" 2>/dev/null | tr '\n' ' ') shortcut $([ -e "$shortcut" ] && echo yes || echo no), listed $(registered && echo yes || echo no)"
fi
finish
