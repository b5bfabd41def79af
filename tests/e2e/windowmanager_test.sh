#!/usr/bin/env bash
# The desktop program under the openbox window manager on a virtual
# 1024 x 768 X server: the drawing area itself at (256, 128), the decorations
# and actions offered (no maximise, no resize), a middle click acting while
# another window has the focus, the cursor shown outside the window during a
# drag that left it, and the window manager's close.
#
#   windowmanager_test.sh PROGRAM X11PROBE ARTIFACTS
set -u
part=wm
source "$(dirname "$0")/windowtest.sh"

startxvfb || exit 1
startopenbox
if ! launch; then
  fail "the window appears under openbox" "$why; program stderr: $(head -c 300 "$work/err")"
  finish
fi
pass "the window appears under openbox ($(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //') frame)"
checkplacement

# Decorations and functions, as Motif's hints tell every window manager,
# and what openbox then allows: no maximise and no resize anywhere. (Its
# title bar keeps a maximise button that does nothing: openbox draws its
# buttons from its own title layout, whatever the hints say.)
read -r -a motif <<<"$(xprop -id "$win" _MOTIF_WM_HINTS | sed 's/.*= //; s/,/ /g')"
functions=$((${motif[1]:-0}))
decorations=$((${motif[2]:-0}))
allowed=$(xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
# Bits: functions resize 2, move 4, minimise 8, maximise 16, close 32;
# decorations resize handle 4, title 8, menu 16, minimise 32, maximise 64.
if [ "$((${motif[0]:-0} & 3))" -eq 3 ] && [ "$((functions & (2 | 16)))" -eq 0 ] &&
  [ "$((functions & (4 | 8 | 32)))" -eq 44 ] && [ "$((decorations & (4 | 64)))" -eq 0 ] &&
  [ "$((decorations & (8 | 16 | 32)))" -eq 56 ] &&
  ! grep -q 'MAXIMIZE\|_NET_WM_ACTION_RESIZE' <<<"$allowed" && grep -q '_NET_WM_ACTION_CLOSE' <<<"$allowed"; then
  pass "caption, menu, minimise and close only: no maximise or resize offered"
else
  fail "caption, menu, minimise and close only" "Motif hints ${motif[*]:-none}; $allowed"
fi

# Another window takes the focus; the first middle click on the program's
# window must still turn the pull into a push: the marker turns upright.
starthelper xmessage -geometry +10+10 "another window"
other=
findother() {
  other=$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n 1)
  [ -n "$other" ]
}
waitfor 10 findother && xdotool windowactivate --sync "$other" 2>/dev/null
active=$(xdotool getactivewindow 2>/dev/null)
xdotool mousemove --window "$win" 200 200
marker=
waitfor 5 markerlevel 200 200  # the program has sampled the pointer there
if [ -z "$other" ] || [ "$active" != "$other" ]; then
  fail "middle click while another window has the focus" "xmessage ${other:-missing}, active ${active:-none}"
else
  xdotool mousedown 2
  sleep 0.1
  xdotool mouseup 2
  marker=
  if waitfor 2 markerupright 200 200; then
    pass "first middle click while xmessage has the focus turns the marker upright"
  else
    fail "first middle click while xmessage has the focus turns the marker upright" \
      "above / below / centre: $marker"
  fi
fi

# A drag that leaves the window: the cursor must show outside.
xdotool mousedown 1
sleep 0.2
xdotool mousemove 40 700
outside=
cursorshows() {
  outside=$(visiblecursor)
  [ "${outside:-0}" -gt 0 ]
}
if waitfor 3 cursorshows; then
  pass "cursor visible outside the window during a drag that left it ($outside pixels)"
else
  fail "cursor visible outside the window during a drag that left it" "visible pixels ${outside:-?}"
fi
xdotool mouseup 1

closeswith "the window manager's close (wmctrl -c)" wmctrl -c Zembrola
finish
