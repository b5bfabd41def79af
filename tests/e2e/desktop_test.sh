#!/usr/bin/env bash
# The desktop program seen from outside, as a person would see it.
#
#   desktop_test.sh window    PROGRAM X11PROBE ARTIFACTS
#       on a virtual 1024 x 768 X server with no window manager: the window's
#       title, place, size and size hints, the hidden cursor and the pointer
#       marker, the pool of liquid, the pull of the left and the right
#       button, and the close request. Screenshots are left in ARTIFACTS.
#   desktop_test.sh nodisplay PROGRAM X11PROBE ARTIFACTS
#       with no display to show the window on, the program says so and fails.
set -u

part=$1
program=$2
probe=$3
artifacts=$4

mkdir -p "$artifacts"
passed=0
failed=0
source "$(dirname "$0")/../../tools/xsession.sh"

pass() {
  echo "ok   $1"
  passed=$((passed + 1))
}

fail() {
  echo "FAIL $1: $2"
  failed=$((failed + 1))
}

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Runs the command every 0.1 s until it succeeds or the seconds run out.
waitfor() {
  local seconds=$1
  shift
  local deadline=$(($(now_ms) + seconds * 1000))
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Checks that the program, started with the given environment changes, gives
# up at once with status 1 and the window message.
expectrefusal() {
  local name=$1
  shift
  local status=0
  env "$@" timeout 30 "$program" >"$work/out" 2>"$work/err" || status=$?
  local message
  message=$(head -n 1 "$work/err")
  if [ "$status" -eq 1 ] && [[ "$message" == "zembrola: cannot open the window: "?* ]] &&
    [ ! -s "$work/out" ]; then
    pass "$name ($message)"
  else
    fail "$name" "status $status, stderr: $(head -c 300 "$work/err")"
  fi
}

if [ "$part" = nodisplay ]; then
  unused=100
  while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do
    unused=$((unused + 1))
  done
  expectrefusal "no DISPLAY at all" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
  expectrefusal "DISPLAY names no server" -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$unused"
  # SDL would otherwise settle for a window that nobody can see.
  expectrefusal "only the offscreen driver" -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen
  finish
fi

[ "$part" = window ] || { echo "unknown part $part"; exit 2; }

# --- a virtual screen of its own ------------------------------------------
startxvfb || exit 1

"$program" >"$work/out" 2>"$work/err" &
app_pid=$!

findwindow() {
  kill -0 "$app_pid" 2>/dev/null || return 0  # gone: stop waiting
  win=$(xdotool search --onlyvisible --name '^Zembrola$' 2>/dev/null | head -n 1)
  [ -n "$win" ]
}
win=
waitfor 20 findwindow
if [ -z "$win" ]; then
  if kill -0 "$app_pid" 2>/dev/null; then
    why="none within 20 s"
  else
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    why="the program ended with status $status"
  fi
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

info=$(xwininfo -id "$win")
field() { sed -n "s/^ *$1: *\(-\?[0-9]*\).*/\1/p" <<<"$info"; }
geometry="$(field 'Absolute upper-left X') $(field 'Absolute upper-left Y') $(field Width) $(field Height)"
if [ "$geometry" = "256 128 512 512" ]; then
  pass "drawing area 512 x 512 at (256, 128)"
else
  fail "drawing area 512 x 512 at (256, 128)" "left top width height = $geometry"
fi

hints=$(xprop -id "$win" WM_NORMAL_HINTS)
if grep -q 'minimum size: 512 by 512' <<<"$hints" && grep -q 'maximum size: 512 by 512' <<<"$hints"; then
  pass "size hints forbid resizing"
else
  fail "size hints forbid resizing" "$hints"
fi

# --- the cursor: visible over the desktop, gone over the window -----------
visiblecursor() { "$probe" cursor | sed -n 's/.*visible=\([0-9]*\).*/\1/p'; }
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
# Prints the picture summary: "lit" (drawn this frame), "bright" (eight or
# more particles) and "darkred" (empty for a while) lines with cell counts per
# band of 64 pixel rows, top band first, 2048 cells each.
shot() { "$probe" picture "$win" "$artifacts/$1.png"; }
band() { awk -v k="$1" -v b="$2" '$1 == k { print $(b + 2) }' <<<"$summary"; }
sumbands() {  # key first last
  local total=0 b
  for b in $(seq "$2" "$3"); do total=$((total + $(band "$1" "$b"))); done
  echo "$total"
}

# About two seconds after the window shows, the particles have fallen into a
# pool; a machine under load may take a little longer.
poolformed() {  # name of the screenshot
  summary=$(shot "$1")
  pool=$(band bright 7)
  above=$(sumbands lit 0 4)
  dark=$(band darkred 0)
  [ "${pool:-0}" -ge 200 ] && [ "${above:-1}" -le 20 ] && [ "${dark:-0}" -ge 1800 ]
}
sleep "$(awk -v t=$(($(now_ms) - shown_ms)) 'BEGIN { s = (2000 - t) / 1000; print (s > 0 ? s : 0) }')"
if waitfor 10 poolformed pool; then
  pass "bright pool at the bottom, dark red above ($pool bright cells in the bottom band)"
else
  fail "bright pool at the bottom, dark red above" \
    "bright cells at the bottom ${pool:-?}, lit cells in the top 320 rows ${above:-?}, dark red cells in the top 64 rows ${dark:-?}"
fi
echo "$summary" | sed 's/^/     pool: /'

# In its place a two-pixel marker shows the pointer, still at (100, 100):
# a horizontal pair while the pointer pulls.
marker="$("$probe" pixel "$win" 98 100) / $("$probe" pixel "$win" 102 100) / $("$probe" pixel "$win" 100 100)"
if [[ "$marker" == "255 255 255 / 255 255 255 / "* ]] && [[ "$marker" != *"/ 255 255 255" ]]; then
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
  sleep 0.2
  xdotool mousedown "$1"
  sleep 1
  local status=0
  waitfor 5 "$4" || status=1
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

# --- the close request ends the program at once, with status 0 ------------
gone() { ! kill -0 "$app_pid" 2>/dev/null; }
if ! "$probe" close "$win"; then
  fail "close request ends the program" "could not send WM_DELETE_WINDOW"
else
  asked=$(now_ms)
  until gone || [ $(($(now_ms) - asked)) -gt 3000 ]; do sleep 0.01; done
  took=$(($(now_ms) - asked))
  status=0
  if gone; then
    wait "$app_pid" || status=$?
    app_pid=
  fi
  if [ -z "$app_pid" ] && [ "$status" -eq 0 ] && [ "$took" -le 1000 ]; then
    pass "close request ends the program with status 0 (${took} ms)"
  else
    fail "close request ends the program" "after ${took} ms: running=$([ -n "$app_pid" ] && echo yes || echo no) status=$status"
  fi
fi

finish
