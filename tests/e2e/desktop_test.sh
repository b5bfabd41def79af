#!/usr/bin/env bash
# The desktop program seen from outside, as a person would see it.
#
#   desktop_test.sh window    PROGRAM X11PROBE ARTIFACTS APPID
#       on a virtual 1024 x 768 X server with no window manager: the window's
#       title, class (APPID), place, size and size hints, icon, the hidden
#       cursor and the pointer marker, the pool of liquid, the pull of the
#       left and the right button, and the close request. Screenshots are
#       left in ARTIFACTS, named after the part.
#   desktop_test.sh wm        PROGRAM X11PROBE ARTIFACTS
#       the same screen under the openbox window manager: the drawing area
#       itself at (256, 128), a middle click acting while another window has
#       the focus, the cursor shown outside the window during a drag that left
#       it, and the window manager's close.
#   desktop_test.sh iglx      PROGRAM X11PROBE ARTIFACTS
#       as over ssh -X, with indirect GLX and no shared memory: the pool
#       shows, or the program refuses plainly with status 1; never a crash.
#   desktop_test.sh nodisplay PROGRAM X11PROBE ARTIFACTS
#       with no display to show the window on, the program says so and fails;
#       when the display goes away under it, it says so and ends with status 1.
set -u

part=$1
program=$2
probe=$3
artifacts=$4
appid=${5:-}

mkdir -p "$artifacts"
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/../../tools/xsession.sh"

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


case $part in
  window | wm | iglx | nodisplay) ;;
  *)
    echo "unknown part $part"
    exit 2
    ;;
esac

# Starts the program with the given environment changes and waits for its
# window, in $win. Without one, $win stays empty and $why says what happened:
# the program's status is then in $status.
launch() {
  env "$@" "$program" >"$work/out" 2>"$work/err" &
  app_pid=$!
  win=
  why=
  status=
  findwindow() {
    kill -0 "$app_pid" 2>/dev/null || return 0  # gone: stop waiting
    win=$(xdotool search --onlyvisible --name '^Zembrola$' 2>/dev/null | head -n 1)
    [ -n "$win" ]
  }
  waitfor 20 findwindow
  [ -n "$win" ] && return 0
  if kill -0 "$app_pid" 2>/dev/null; then
    why="none within 20 s"
  else
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    why="the program ended with status $status"
  fi
  return 1
}

# The drawing area, not the window manager's frame, is centred on the screen.
checkplacement() {
  local info geometry
  info=$(xwininfo -id "$win")
  field() { sed -n "s/^ *$1: *\(-\?[0-9]*\).*/\1/p" <<<"$info"; }
  geometry="$(field 'Absolute upper-left X') $(field 'Absolute upper-left Y') $(field Width) $(field Height)"
  if [ "$geometry" = "256 128 512 512" ]; then
    pass "drawing area 512 x 512 at (256, 128)"
  else
    fail "drawing area 512 x 512 at (256, 128)" "left top width height = $geometry"
  fi
}

# Prints the picture summary: "lit" (drawn this frame), "bright" (eight or
# more particles) and "darkred" (empty for a while) lines with cell counts per
# band of 64 pixel rows, top band first, 2048 cells each.
shot() { "$probe" picture "$win" "$artifacts/$part-$1.png"; }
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
waitforpool() {  # name of the screenshot
  sleep "$(awk -v t=$(($(now_ms) - shown_ms)) 'BEGIN { s = (2000 - t) / 1000; print (s > 0 ? s : 0) }')"
  waitfor 10 poolformed "$1"
}
poolfailure() {
  echo "bright cells at the bottom ${pool:-?}, lit cells in the top 320 rows ${above:-?}, dark red cells in the top 64 rows ${dark:-?}"
}

# Runs the command that asks the window to close; the program must end with
# status 0 within a second.
closeswith() {  # name command...
  local name=$1
  shift
  gone() { ! kill -0 "$app_pid" 2>/dev/null; }
  if ! "$@"; then
    fail "$name" "could not ask: $*"
    return
  fi
  local asked took status=0
  asked=$(now_ms)
  until gone || [ $(($(now_ms) - asked)) -gt 3000 ]; do sleep 0.01; done
  took=$(($(now_ms) - asked))
  if gone; then
    wait "$app_pid" || status=$?
    app_pid=
  fi
  if [ -z "$app_pid" ] && [ "$status" -eq 0 ] && [ "$took" -le 1000 ]; then
    pass "$name ends the program with status 0 (${took} ms)"
  else
    fail "$name" "after ${took} ms: running=$([ -n "$app_pid" ] && echo yes || echo no) status=$status"
  fi
}

visiblecursor() { "$probe" cursor | sed -n 's/.*visible=\([0-9]*\).*/\1/p'; }

# The two marker pixels and the pointer's own, "R G B / R G B / R G B".
markerpixels() {  # x1 y1 x2 y2 x y
  echo "$("$probe" pixel "$win" "$1" "$2") / $("$probe" pixel "$win" "$3" "$4") / $("$probe" pixel "$win" "$5" "$6")"
}
iswhitepair() { [[ "$1" == "255 255 255 / 255 255 255 / "* ]] && [[ "$1" != *"/ 255 255 255" ]]; }

# --- no display, or one that goes away -------------------------------------
if [ "$part" = nodisplay ]; then
  unused=100
  while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do
    unused=$((unused + 1))
  done
  expectrefusal "no DISPLAY at all" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
  expectrefusal "DISPLAY names no server" -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$unused"
  # SDL would otherwise settle for a window that nobody can see.
  expectrefusal "only the offscreen driver" -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen

  # The X server goes away under the running program.
  startxvfb || exit 1
  if launch; then
    stopprocess "$xvfb_pid"
    xvfb_pid=
    status=0
    timeout 10 tail --pid="$app_pid" -f /dev/null
    if kill -0 "$app_pid" 2>/dev/null; then
      fail "the display goes away" "the program still runs 10 s later"
    else
      wait "$app_pid" || status=$?
      app_pid=
      message=$(cat "$work/err")
      if [ "$status" -eq 1 ] && [ "$message" = "zembrola: lost the connection to the display" ]; then
        pass "the display goes away: status 1 and one line ($message)"
      else
        fail "the display goes away" "status $status, stderr: $(head -c 300 <<<"$message")"
      fi
    fi
  else
    fail "the display goes away" "no window to begin with: $why"
  fi
  finish
fi

# --- as over ssh -X: indirect GLX, no shared memory ------------------------
if [ "$part" = iglx ]; then
  startxvfb +iglx -extension MIT-SHM || exit 1
  if launch LIBGL_ALWAYS_INDIRECT=1; then
    shown_ms=$(now_ms)
    if waitforpool pool; then
      pass "indirect GLX: the pool shows ($pool bright cells in the bottom band)"
    else
      fail "indirect GLX: the pool shows" "$(poolfailure)"
    fi
    closeswith "indirect GLX: close request" "$probe" close "$win"
  elif [ -n "$status" ] && [ "$status" -eq 1 ] &&
    [[ "$(head -n 1 "$work/err")" == "zembrola: cannot open the window: "?* ]]; then
    pass "indirect GLX: a plain refusal ($(head -n 1 "$work/err"))"
  else
    fail "indirect GLX: the pool or a plain refusal" "$why; program stderr: $(head -c 300 "$work/err")"
  fi
  finish
fi

# --- under a window manager --------------------------------------------------
if [ "$part" = wm ]; then
  startxvfb || exit 1
  starthelper openbox --sm-disable
  wmready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  waitfor 20 wmready || { fail "openbox starts" "$(head -c 300 "$work/openbox.log")"; finish; }
  if ! launch; then
    fail "the window appears under openbox" "$why; program stderr: $(head -c 300 "$work/err")"
    finish
  fi
  pass "the window appears under openbox ($(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //') frame)"
  checkplacement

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
  sleep 0.3
  if [ -z "$other" ] || [ "$active" != "$other" ]; then
    fail "middle click while another window has the focus" "xmessage ${other:-missing}, active ${active:-none}"
  else
    xdotool mousedown 2
    sleep 0.1
    xdotool mouseup 2
    marker=
    upright() {
      marker=$(markerpixels 200 198 200 202 200 200)
      iswhitepair "$marker"
    }
    if waitfor 2 upright; then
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
fi

# --- a virtual screen of its own, no window manager ------------------------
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

hints=$(xprop -id "$win" WM_NORMAL_HINTS)
if grep -q 'minimum size: 512 by 512' <<<"$hints" && grep -q 'maximum size: 512 by 512' <<<"$hints"; then
  pass "size hints forbid resizing"
else
  fail "size hints forbid resizing" "$hints"
fi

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
marker=$(markerpixels 98 100 102 100 100 100)
if iswhitepair "$marker"; then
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
closeswith "close request" "$probe" close "$win"

finish
