#!/usr/bin/env bash
# The desktop program seen from outside, as a person would see it, on a
# virtual 1024 x 768 X server with no window manager: the window's title,
# class (APPID), place, size and size hints, icon, the hidden cursor and the
# pointer marker, the pool of liquid, the pull of the left and the right
# button, and the close request. Screenshots are left in ARTIFACTS, named
# after the test. Then a middle click shorter than a frame, the pointer seen
# while another client holds it grabbed, and a resize from outside: undone
# once, kept the second time with the picture whole in the middle and the
# pull under the pointer.
#
#   window_test.sh PROGRAM X11PROBE ARTIFACTS APPID
set -u
part=window
source "$(dirname "$0")/windowtest.sh"
appid=$4

startxvfb || exit 1
if ! launch; then
  fail "the window appears" "$why; program stderr: $(head -c 300 "$work/err")"
  finish
fi
shown_ms=$(now_ms)
pass "the window appears"

# --- what the window system knows of the window ---------------------------
title=$(xprop -id "$win" WM_NAME _NET_WM_NAME)
if grep -qx 'WM_NAME(STRING) = "Zembrola"' <<<"$title" &&
  grep -qx '_NET_WM_NAME(UTF8_STRING) = "Zembrola"' <<<"$title"; then
  pass "title Zembrola"
else
  fail "title Zembrola" "$title"
fi

checkplacement

# The desktop entry names the window by its class; the icon is the program's own.
class=$(xprop -id "$win" WM_CLASS)
if [ "$class" = "WM_CLASS(STRING) = \"$appid\", \"$appid\"" ]; then
  pass "window class $appid"
else
  fail "window class $appid" "$class"
fi
icon=$(xprop -id "$win" _NET_WM_ICON | head -n 1)
if [[ "$icon" == *"Icon (128 x 128)"* ]]; then
  pass "window icon 128 x 128"
else
  fail "window icon 128 x 128" "${icon:-no _NET_WM_ICON}"
fi

checksizehints "$win"

# --- the cursor: visible over the desktop, gone over the window -----------
xdotool mousemove 20 20
desktopcursor=
cursorshows() {
  desktopcursor=$(visiblecursor)
  [ "${desktopcursor:-0}" -gt 0 ]
}
waitfor 5 cursorshows
xdotool mousemove --window "$win" 100 100
windowcursor=
cursorhidden() {
  windowcursor=$(visiblecursor)
  [ "$windowcursor" = 0 ]
}
if [ "${desktopcursor:-0}" -gt 0 ] && waitfor 5 cursorhidden; then
  pass "cursor hidden over the window ($desktopcursor visible pixels over the desktop)"
else
  fail "cursor hidden over the window" "visible pixels: desktop ${desktopcursor:-?}, window ${windowcursor:-?}"
fi

# --- the picture ----------------------------------------------------------
if waitforpool pool; then
  pass "bright pool at the bottom, dark red above ($pool bright cells in the bottom band)"
else
  fail "bright pool at the bottom, dark red above" "$(poolfailure)"
fi
echo "$summary" | sed 's/^/     pool: /'

# In its place a two-pixel marker shows the pointer, still at (100, 100):
# a horizontal pair while the pointer pulls.
if markerlevel 100 100; then
  pass "pointer marker at (98, 100) and (102, 100)"
else
  fail "pointer marker at (98, 100) and (102, 100)" "left / right / centre: $marker"
fi

# Holding a button pulls the liquid toward the pointer: the left button with
# gravity, from a little above the pool, the right one without, near the top.
# A second of holding is enough at full frame rate; a loaded machine shows
# fewer frames in that second, so the picture is watched a little longer.
lifted=
leftlifts() {
  summary=$(shot left)
  lifted=$(sumbands lit 0 3)
  [ "${lifted:-0}" -ge 100 ]
}
rightlifts() {
  summary=$(shot right)
  lifted=$(band lit 0)
  [ "${lifted:-0}" -ge $((${before:-0} + 100)) ]
}
drag() {  # button x y check
  xdotool mousemove --window "$win" "$2" "$3"
  # Pressed once the program has sampled the pointer there: its marker shows.
  waitfor 5 markerlevel "$2" "$3"
  xdotool mousedown "$1"
  local status=0
  waitfor 10 "$4" || status=1
  xdotool mouseup "$1"
  echo "$summary" | sed "s/^/     ${4%lifts}: /"
  return $status
}

if drag 1 256 400 leftlifts; then
  pass "left button lifts the liquid ($lifted lit cells in the top 256 rows)"
else
  fail "left button lifts the liquid" "${lifted:-?} lit cells in the top 256 rows"
fi

# Let the liquid fall back first, so that what the right button lifts is its
# own doing.
waitfor 10 poolformed settled
before=$(band lit 0)
if drag 3 256 60 rightlifts; then
  pass "right button pulls the liquid to the top (lit cells in the top 64 rows: ${before:-?} before, $lifted held)"
else
  fail "right button pulls the liquid to the top" "lit cells in the top 64 rows: ${before:-?} before, ${lifted:-?} held"
fi

# --- a middle click shorter than a frame turns the pull into a push --------
# xdotool's click presses and releases at once, as a touchpad tap does: the
# marker turns upright, and the next such click turns it back.
xdotool mousemove --window "$win" 200 200
marker=
waitfor 5 markerlevel 200 200
xdotool click 2
if waitfor 2 markerupright 200 200; then
  pass "an instant middle click turns the marker upright"
else
  fail "an instant middle click turns the marker upright" "above / below / centre: $marker"
fi
sleep 0.5  # not a double click
xdotool click 2
if waitfor 2 markerlevel 200 200; then
  pass "a second instant middle click turns it back"
else
  fail "a second instant middle click turns it back" "left / right / centre: $marker"
fi

# --- the pointer where it is, though another client holds it grabbed ------
# As during a window manager's drag: the window sees no motion, yet the
# marker must follow the pointer.
"$probe" grab 3 >"$work/grab" 2>&1 &
grabber=$!
grabbed() { grep -q grabbed "$work/grab"; }
waitfor 3 grabbed
xdotool mousemove --window "$win" 300 260
if grabbed && waitfor 2 markerlevel 300 260; then
  pass "the marker follows the pointer while another client holds it grabbed"
else
  fail "the marker follows the pointer while another client holds it grabbed" \
    "grab: $(head -c 100 "$work/grab"); left / right / centre at (300, 260): $marker"
fi
wait "$grabber" 2>/dev/null

# --- resized from outside ---------------------------------------------------
# The first time the window asks to be 512 x 512 again; the same size imposed
# a second time is kept (a tiling or full screen window manager insists), and
# then the picture is whole in the middle, black around it, and the pointer
# is measured from the picture's corner.
is512() { [ "$(windowsize)" = "512 512" ]; }
is800() { [ "$(windowsize)" = "800 600" ]; }
xdotool windowsize "$win" 800 600
sleep 0.5
if waitfor 3 is512; then
  pass "resized to 800 x 600 from outside, the window returns to 512 x 512"
else
  fail "resized to 800 x 600 from outside, the window returns to 512 x 512" "size $(windowsize)"
fi
xdotool windowsize "$win" 800 600
sleep 0.5
if waitfor 3 is800; then
  corner="144 44"
  waitfor 10 poolformed centred
  margins="$("$probe" pixel "$win" 10 10) / $("$probe" pixel "$win" 700 570) / $("$probe" pixel "$win" 400 20)"
  if [ "${pool:-0}" -ge 200 ] && [ "$margins" = "0 0 0 / 0 0 0 / 0 0 0" ]; then
    pass "kept at 800 x 600, the picture is whole in the middle, black around it ($pool bright cells at its bottom)"
  else
    fail "kept at 800 x 600, the picture is whole in the middle" "$(poolfailure); margins $margins"
  fi
  # The picture's centre is the window's centre: a left press there lifts the
  # liquid toward the middle, and the marker sits under the pointer.
  xdotool mousemove --window "$win" 400 300
  waitfor 5 markerlevel 400 300  # judged with the pull, below
  xdotool mousedown 1
  towardcentre() {
    summary=$(shot centre)
    lifted=$(sumbands lit 0 3)
    [ "${lifted:-0}" -ge 100 ]
  }
  status=0
  waitfor 10 towardcentre || status=1
  xdotool mouseup 1
  if [ "$status" -eq 0 ] && iswhitepair "$marker"; then
    pass "a left press at the picture's centre pulls toward it ($lifted lit cells in the top 256 rows), the marker under the pointer"
  else
    fail "a left press at the picture's centre pulls toward it" \
      "${lifted:-?} lit cells in the top 256 rows; marker left / right / centre: $marker"
  fi
  corner=
else
  fail "the same size imposed again is kept" "size $(windowsize)"
fi

# --- the close request ends the program at once, with status 0 ------------
closeswith "close request" "$probe" close "$win"

finish
