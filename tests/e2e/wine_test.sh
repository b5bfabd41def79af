#!/usr/bin/env bash
# The Windows program under wine on a virtual X server, judged by what the X
# server shows, with the checks of the Linux window test that apply.
#
#   wine_test.sh window PROGRAM.exe X11PROBE ARTIFACTS
#       no window manager: title, drawing area 512 x 512 at (256, 128), fixed
#       size, cursor hidden over the area, the pool, the marker, a left hold
#       lifting the pool, a middle click turning the marker upright.
#   wine_test.sh wm     PROGRAM.exe X11PROBE ARTIFACTS
#       under openbox: the drawing area still at (256, 128), no maximise, the
#       cursor shown outside during a drag, Alt+F4 and wmctrl -c ending the
#       program with status 0.
#   wine_test.sh moving PROGRAM.exe X11PROBE ARTIFACTS
#       in wine's own desktop, where wine draws the caption and moves the
#       window in Windows's own loop: frames go on while the caption is
#       dragged.
#   wine_test.sh minimised PROGRAM.exe X11PROBE ARTIFACTS
#       under openbox: minimised, no presents and next to no processor time;
#       restored, frames at the full rate again; a close request while
#       minimised ends the program with status 0.
#   wine_test.sh answerbox PROGRAM.exe X11PROBE ARTIFACTS
#       --version and a refused option with no console and no standard
#       handles, as from a shortcut: a message box titled Zembrola, no
#       window, and once the box is dismissed the status (0, 2).
#   wine_test.sh scale144|scale192|scale192small|scale192dock PROGRAM.exe X11PROBE ARTIFACTS
#       at the DPI that wine reports, on a screen of the case's size (the
#       table below), bare or under openbox with a dock at the top: the
#       drawing area's place and size, every canvas pixel a uniform block,
#       the pool at the bottom and the marker under the pointer. Sets the DPI in the wine configuration for the time of the
#       test: no other wine test may run beside it.
# WINEPREFIX names the wine configuration to use (the Windows build tree's).
set -u

part=$1
shift
source "$(dirname "$0")/windowtest.sh"
export WINEDEBUG=-all
# Wine's first start in a session takes a few seconds, and its end a little
# longer than the Linux program's.
window_wait=30
close_limit=5000

# The scale cases: the DPI, the screen, the drawing area's left, top,
# width and height on it, and the rows of a dock at the screen's top under
# openbox, 0 for none and no window manager. Below 2x, and where 2x would
# not fit, it stays 1x. Below a dock of 100 rows the centred window's frame
# (the 40 rows of Windows's caption at 2x, 20 of openbox's) would start
# under the dock: it comes down until Windows's frame starts below it.
declare -A scalecases=(
  [scale144]="144 1024x768 256 128 512 512 0"
  [scale192]="192 1600x1200 288 88 1024 1024 0"
  [scale192small]="192 1024x768 256 128 512 512 0"
  [scale192dock]="192 1920x1200 448 140 1024 1024 100"
)

launch() { launchwith wine "$program"; }
# Changes the wine configuration and waits for the session that the change
# started to end: a program started within that session may not see it (Wine
# 10 lays out at the DPI the session began with, and draws at the new one).
winereg() { wine reg "$@" >/dev/null 2>&1; wineserver -w; }

# The picture's summary lines from the probe (see checks.sh), of the bottom
# left 512 x 512 device pixels: all of the picture at 1x.
bottom=0
shot() { summary=$("$probe" picture "$win" "$artifacts/wine-$part-$1.png" 0 "$bottom"); }
poolformed() {
  shot pool
  [ "$(band bright 7)" -ge 200 ] && [ "$(band lit 0)" -le 20 ]
}
pixelat() { "$probe" pixel "$win" "$1" "$2"; }
iswhite() { [ "$(pixelat "$1" "$2")" = "$markerrgb" ]; }
# The marker around canvas pixel (x, y), each canvas pixel a $scale x $scale
# block of the window: a level pair while it pulls (and nothing above the
# pointer), an upright one while it pushes (and nothing under the pointer);
# markerseen prints the pair's two pixels.
scale=1
at() { iswhite $(($1 * scale)) $(($2 * scale)); }
levelpair() { at $(($1 - 2)) "$2" && at $(($1 + 2)) "$2" && ! at "$1" $(($2 - 2)); }
uprightpair() { at "$1" $(($2 - 2)) && at "$1" $(($2 + 2)) && ! at "$1" "$2"; }
markerseen() {  # x1 y1 x2 y2
  echo "$(pixelat $(($1 * scale)) $(($2 * scale))) / $(pixelat $(($3 * scale)) $(($4 * scale)))"
}

# Wine's desktop process keeps the display of the session that started it:
# that session must end first.
wineserver -w
if [ -n "${scalecases[$part]:-}" ]; then
  read -r dpi screen left top width height dock <<<"${scalecases[$part]}"
  xvfb_screens="-screen 0 ${screen}x24"
fi
startxvfb || exit 1

if [ "$part" = answerbox ]; then
  for asked in "--version 0" "--bogus 2"; do
    read -r option want <<<"$asked"
    # Started by wine's `start`, the program has no standard handles and no
    # console to attach to, as when started from a shortcut.
    if launchwith wine start /wait "$(winepath -w "$program" 2>/dev/null)" "$option"; then
      size=$(xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
      if [ "${size%x*}" -lt "$side" ]; then
        pass "zembrola $option from no console: a message box ($size)"
      else
        fail "zembrola $option from no console: a message box" "a window of $size"
      fi
      xdotool key --window "$win" Return
      if waitforend 10000 && [ "$status" = "$want" ]; then
        pass "zembrola $option: dismissed, the box ends it with status $want"
      else
        fail "zembrola $option: dismissed, the box ends it with status $want" "status ${status:-none}"
      fi
    else
      fail "zembrola $option from no console: a message box" "$why"
    fi
  done
  finish
fi

if [ "$part" = moving ]; then
  wine explorer /desktop=zembrolatest,1024x768 "$program" >"$work/out" 2>"$work/err" &
  app_pid=$!
  appears() { xdotool search --name '^Zembrola$' >/dev/null 2>&1; }
  if ! waitfor 30 appears; then
    fail "the window appears in wine's desktop" "$(head -c 300 "$work/err")"
    finish
  fi
  # The particles are still raining: a picture that moves on shows frames.
  # The caption lies just above the drawing area at (256, 128); the shots
  # take the screen where the drawing area is, moved or not.
  desktop=$(xdotool search --name '^zembrolatest' | head -n 1)
  corner() { "$probe" pixel "$desktop" 258 112; }  # the caption's left end
  before=$(corner)
  xdotool mousemove 400 115 mousedown 1
  sleep 0.1
  xdotool mousemove 420 125
  shots=()
  for k in 1 2 3 4; do
    import -window root -crop 480x480+276+148 "$artifacts/wine-moving-$k.png"
    shots+=("$(md5sum <"$artifacts/wine-moving-$k.png")")
    sleep 0.25
  done
  xdotool mouseup 1
  sleep 0.3
  after=$(corner)
  if [ "$before" != "$after" ]; then
    pass "the caption drags the window (its corner's pixel $before, then $after)"
  else
    fail "the caption drags the window" "its corner's pixel stays $before"
  fi
  distinct=$(printf '%s\n' "${shots[@]}" | sort -u | wc -l)
  if [ "$distinct" -ge 3 ]; then
    pass "frames go on while the caption is dragged ($distinct different pictures of 4)"
  else
    fail "frames go on while the caption is dragged" "$distinct different pictures of 4"
  fi
  finish
fi

if [ -n "${scalecases[$part]:-}" ]; then
  scale=$((width / side))
  desktopkey='HKCU\Control Panel\Desktop'
  trap 'cleanup; winereg delete "$desktopkey" /v LogPixels /f' EXIT
  # Wine's desktop process, which the first wine command starts, reads the
  # work area once: the dock goes first.
  if [ "$dock" -gt 0 ]; then
    startopenbox
    starthelper "$probe" dock top "$dock"
    docked() { xprop -root _NET_WORKAREA | grep -q "= 0, $dock,"; }
    waitfor 10 docked || fail "the dock is in place" "$(xprop -root _NET_WORKAREA)"
  fi
  winereg add "$desktopkey" /v LogPixels /t REG_DWORD /d "$dpi" /f
  if ! launch; then
    fail "the window appears" "$why; stderr: $(head -c 300 "$work/err")"
    finish
  fi
  pass "the window appears at $dpi dpi on a $screen screen"
  checkplacement "$dpi dpi" "$left $top $width $height"
  bottom=$((height - side))
  if waitfor 15 poolformed; then
    pass "bright pool at the bottom ($(band bright 7) bright cells in the bottom band)"
  else
    fail "bright pool at the bottom" "$summary"
  fi
  # A sample of one pixel per block, blown up again, is the picture itself
  # only if every block is of one colour.
  import -window "$win" "$artifacts/wine-$part-whole.png"
  convert "$artifacts/wine-$part-whole.png" -sample "${side}x${side}!" -sample "${width}x${height}!" \
    "$artifacts/wine-$part-blocks.png"
  differ=$(compare -metric AE "$artifacts/wine-$part-whole.png" "$artifacts/wine-$part-blocks.png" null: 2>&1)
  if [ "$differ" = 0 ]; then
    pass "every $scale x $scale block of the picture is uniform"
  else
    fail "every $scale x $scale block of the picture is uniform" "$differ pixels differ"
  fi
  # The pointer over canvas pixel (100, 100): the marker's pair beside it.
  xdotool mousemove --window "$win" $((100 * scale)) $((100 * scale))
  if waitfor 3 levelpair 100 100; then
    pass "the marker under the pointer, at canvas (98, 100) and (102, 100)"
  else
    fail "the marker under the pointer" "$(markerseen 98 100 102 100)"
  fi
  closeswith "close request" "$probe" close "$win"
  finish
fi

if [ "$part" = minimised ]; then
  # Every present takes the window's device context once: wine's relay trace
  # of that one call counts them (in $work/err).
  debugkey='HKCU\Software\Wine\Debug'
  trap 'cleanup; winereg delete "$debugkey" /v RelayInclude /f' EXIT
  startopenbox
  winereg add "$debugkey" /v RelayInclude /t REG_SZ /d user32.GetDC /f
  if ! WINEDEBUG=+relay launch; then
    fail "the window appears" "$why"
    finish
  fi
  presents() { grep -c 'Call user32.GetDC' "$work/err"; }
  ticks=$(getconf CLK_TCK)
  cputicks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
  program_pid=$(wineprocess 'zembrola.exe')
  rate() {  # presents in two seconds
    local n0
    n0=$(presents)
    sleep 2
    echo $(($(presents) - n0))
  }
  # The full rate is 120 in 2 s; a loaded machine may show fewer than 60 a
  # second, and at least 30 is frames going on.
  shown=$(rate)
  if [ "$shown" -ge 60 ]; then pass "shown: $shown presents in 2 s"; else fail "shown: frames at the full rate" "$shown presents in 2 s"; fi

  xdotool windowminimize "$win"
  iconic() { xprop -id "$win" WM_STATE | grep -q 'window state: Iconic'; }
  waitfor 5 iconic || fail "the window is minimised" "$(xprop -id "$win" WM_STATE)"
  # Counted from the moment the program has settled into its wait, and only
  # the program's own process: wine's server and services serve every wine
  # program of the session and do work of their own.
  quietstate() { echo "$(presents) $(cputicks "$program_pid")"; }
  waitsteady 10 quietstate || fail "minimised: the program goes quiet" "still moving after 10 s: $(quietstate)"
  n0=$(presents); p0=$(cputicks "$program_pid")
  sleep 5
  n1=$(presents); p1=$(cputicks "$program_pid")
  # 0.5% of a core over 5 s: 25 ms.
  used=$((p1 - p0))
  if [ $((n1 - n0)) -eq 0 ]; then pass "minimised: no presents in 5 s"; else fail "minimised: no presents" "$((n1 - n0)) in 5 s"; fi
  if [ $((used * 1000)) -le $((25 * ticks)) ]; then
    pass "minimised: $((used * 1000 / ticks)) ms of processor time in 5 s"
  else
    fail "minimised: at most 0.5% of a core" "$((used * 1000 / ticks)) ms in 5 s"
  fi

  wmctrl -i -a "$win"
  shownagain() { ! iconic; }
  waitfor 5 shownagain || fail "the window is restored" "$(xprop -id "$win" WM_STATE)"
  restored=$(rate)
  if [ "$restored" -ge 60 ]; then pass "restored: $restored presents in 2 s"; else fail "restored: frames at the full rate" "$restored presents in 2 s"; fi

  xdotool windowminimize "$win"
  waitfor 5 iconic && waitsteady 10 quietstate
  closeswith "a close request while minimised (wmctrl -c)" wmctrl -c Zembrola
  finish
fi

if [ "$part" = wm ]; then
  startopenbox
fi
if ! launch; then
  fail "the window appears" "$why; stderr: $(head -c 300 "$work/err")"
  finish
fi
pass "the window appears"
checkplacement "$part"

if [ "$part" = window ]; then
  if [ "$(xprop -id "$win" WM_NAME)" = 'WM_NAME(STRING) = "Zembrola"' ]; then
    pass "title Zembrola"
  else
    fail "title Zembrola" "$(xprop -id "$win" WM_NAME)"
  fi
  checksizehints "$win"

  xdotool mousemove 20 20
  cursorseen() { outside=$(visiblecursor); [ "${outside:-0}" -gt 0 ]; }
  waitfor 5 cursorseen
  xdotool mousemove --window "$win" 100 100
  hidden() { [ "$(visiblecursor)" = 0 ]; }
  if [ "${outside:-0}" -gt 0 ] && waitfor 5 hidden; then
    pass "cursor hidden over the drawing area ($outside visible pixels over the desktop)"
  else
    fail "cursor hidden over the drawing area" "desktop ${outside:-?}, area $(visiblecursor)"
  fi

  if waitfor 15 poolformed; then
    pass "bright pool at the bottom ($(band bright 7) bright cells in the bottom band)"
  else
    fail "bright pool at the bottom" "$summary"
  fi
  if levelpair 100 100; then
    pass "pointer marker, a horizontal pair at (98, 100) and (102, 100)"
  else
    fail "pointer marker at (98, 100) and (102, 100)" "$(markerseen 98 100 102 100)"
  fi

  xdotool mousemove --window "$win" 256 400
  waitfor 5 levelpair 256 400  # the program has sampled the pointer there
  xdotool mousedown 1
  lifts() {
    shot left
    [ $(($(band lit 0) + $(band lit 1) + $(band lit 2) + $(band lit 3))) -ge 100 ]
  }
  if waitfor 10 lifts; then pass "left button lifts the liquid"; else fail "left button lifts the liquid" "$summary"; fi
  xdotool mouseup 1

  xdotool mousemove --window "$win" 200 200
  waitfor 5 levelpair 200 200
  xdotool click 2
  if waitfor 3 uprightpair 200 200; then
    pass "a middle click turns the marker upright"
  else
    fail "a middle click turns the marker upright" "$(markerseen 200 198 200 202)"
  fi
  closeswith "close request" "$probe" close "$win"
  finish
fi

# --- under openbox -------------------------------------------------------
actions=$(xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
if [[ "$actions" == *_NET_WM_ACTION_CLOSE* ]] && [[ "$actions" != *MAXIMIZE* ]] &&
  [[ "$actions" != *RESIZE* ]]; then
  pass "no maximise, no resize"
else
  fail "no maximise, no resize" "$actions"
fi
xdotool key --window "$win" super+Up 2>/dev/null
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
sleep 0.5
checkplacement "asked to maximise"

xdotool mousemove --window "$win" 200 200
waitfor 5 levelpair 200 200
xdotool mousedown 1
sleep 0.3
xdotool mousemove 40 700
shows() { [ "$(visiblecursor)" -gt 0 ]; }
if waitfor 3 shows; then
  pass "cursor visible outside the window during a drag"
else
  fail "cursor visible outside the window during a drag" "visible pixels $(visiblecursor)"
fi
xdotool mouseup 1
closeswith "Alt+F4" xdotool windowactivate --sync "$win" key --clearmodifiers alt+F4

if launch; then
  closeswith "the window manager's close (wmctrl -c)" wmctrl -c Zembrola
else
  fail "the window appears again" "$(head -c 300 "$work/err")"
fi
finish
