#!/usr/bin/env bash
# The desktop program on a server of two screens: DISPLAY=:N.1 opens the
# window on the second, centred on it.
#
#   screens_test.sh PROGRAM X11PROBE ARTIFACTS
set -u
part=screens
source "$(dirname "$0")/windowtest.sh"

xvfb_screens="-screen 0 1024x768x24 -screen 1 800x600x24"
startxvfb || exit 1
export DISPLAY="$DISPLAY.1"
if launch; then
  root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
  windowroot=$(xwininfo -tree -id "$win" | sed -n 's/.*Root window id: \(0x[0-9a-f]*\).*/\1/p')
  if [ -n "$root" ] && [ "$windowroot" = "$root" ]; then
    pass "DISPLAY=$DISPLAY: the window is on screen 1"
  else
    fail "DISPLAY=$DISPLAY: the window is on screen 1" "root of the window ${windowroot:-?}, of screen 1 ${root:-?}"
  fi
  checkplacement "centred on screen 1's 800 x 600" "144 44 512 512"
  closeswith "screen 1: close request" "$probe" close "$win"
else
  fail "DISPLAY=$DISPLAY: the window appears" "$why; stderr: $(head -c 300 "$work/err")"
fi
finish
