#!/usr/bin/env bash
# The desktop program on scaled screens and in the window states a desktop
# imposes, seen from outside.
#
#   scale_test.sh scale      PROGRAM X11PROBE ARTIFACTS
#       the drawing area at the desktop's whole-number scale, from Xft.dpi in
#       the screen's resource database or GDK_SCALE, capped by the screen: its
#       size, place and size hints; scaled, every block of the picture one
#       colour, the pool at the bottom, the marker under the pointer and a
#       right hold at the centre gathering the liquid there.
#   scale_test.sh margins    PROGRAM X11PROBE ARTIFACTS
#       two resizes from outside in a row: whatever size the window keeps,
#       all beside the centred picture is black.
#   scale_test.sh driver     PROGRAM X11PROBE ARTIFACTS
#       SDL_VIDEODRIVER naming Wayland, as Wayland sessions set it: the window
#       opens all the same.
#   scale_test.sh minimised  PROGRAM X11PROBE ARTIFACTS FRAMECOUNTER
#       minimised under openbox, or unmapped by another program with no
#       window manager: no frames and no CPU; shown again, 60 frames a
#       second; a close request while hidden ends it with status 0.
#       FRAMECOUNTER is tools/presentlog's libpresentlog.so, preloaded to count
#       the frames shown.
#   scale_test.sh fullscreen PROGRAM X11PROBE ARTIFACTS
#       full screen set by openbox: the picture centred, black around, the
#       pull under the pointer; back to its own size afterwards.
#   scale_test.sh edges      PROGRAM X11PROBE ARTIFACTS
#       under openbox on screens where the centred window at 2x would cross
#       the screen's top or a dock: the whole frame inside the work area,
#       moved no further than that takes, the scale as large as fits.
#   scale_test.sh signals    PROGRAM X11PROBE ARTIFACTS
#       SIGTERM, SIGINT and SIGHUP end the program with status 0 within a
#       second: shown, minimised, and under a window manager that never
#       shows the window, which the program says after a while, and where a
#       close request from another program ends it too.
#   scale_test.sh resources  PROGRAM X11PROBE ARTIFACTS
#       Xft.dpi where Xft finds it: ~/.Xdefaults, the file XENVIRONMENT
#       names, the screen's resources over ~/.Xdefaults; and changed while
#       the program runs, the window refits: its size, crisp blocks, the
#       frame inside the screen, the pull under the pointer.
set -u

part=$1
shift
source "$(dirname "$0")/windowtest.sh"
framecounter=${4:-}

case $part in
  scale | margins | driver | minimised | fullscreen | edges | signals | resources) ;;
  *)
    echo "unknown part $part"
    exit 2
    ;;
esac

# The screen's resource database holds exactly these lines, as xrdb leaves it.
setresources() { xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf '%s\n' "$@")"; }
# Pixels of the window beside the square of side $3 at ($1, $2) that are not black.
nonblack() { "$probe" margins "$win" "$1" "$2" "$3" | sed -n 's/.* nonblack \([0-9]*\)$/\1/p'; }
# The lit cells of the picture's middle 128 rows.
middle() { sumbands lit 3 4; }
# Holds the right button at ($1, $2) of the window until the liquid fills the
# picture's middle rows, 5 s at most; their lit cells before and after are
# left in $before and $after.
gathersat() {
  before=$(middle)
  xdotool mousemove --window "$win" "$1" "$2" mousedown 3
  sleep 1
  gathered() {
    summary=$(shot centre)
    [ "$(middle)" -ge 400 ]
  }
  local status=0
  waitfor 5 gathered || status=1
  xdotool mouseup 3
  after=$(middle)
  return $status
}

# At 2x: the marker under the pointer, and a right hold at the centre
# gathering the liquid there.
pullat2x() {  # name
  corner="0 0 2"
  # The pointer at device pixel (401, 401) is canvas pixel (200, 200):
  # the marker's two blocks at canvas x 198 and 202, none at 200.
  xdotool mousemove --window "$win" 401 401
  marker=
  if waitfor 5 iswhitepair2x; then
    pass "$1: the marker under the pointer"
  else
    fail "$1: the marker under the pointer" "left / right / centre: $marker"
  fi
  if gathersat 512 512; then
    pass "$1: a right hold at the centre gathers the liquid there (lit cells in the middle rows: $before, then $after)"
  else
    fail "$1: a right hold at the centre gathers the liquid there" \
      "lit cells in the middle rows: $before, then $after; $(tr '\n' ' ' <<<"$summary")"
  fi
}
iswhitepair2x() {
  marker=$(markerpixels 397 401 405 401 401 401)
  iswhitepair "$marker"
}
# At scale $1, every block of the picture one colour and the pool at the
# bottom; $corner is left set for the picture's later shots.
crispblocks() {  # name k
  corner="0 0 $2"
  if waitforpool "$(tr -c 'a-zA-Z0-9.\n' - <<<"$1")"; then
    mixed=$(awk '$1 == "mixedblocks" { print $2 }' <<<"$summary")
    if [ "${mixed:-1}" -eq 0 ]; then
      pass "$1: every $2 x $2 block one colour, the pool at the bottom ($pool bright cells)"
    else
      fail "$1: every $2 x $2 block one colour" "$mixed blocks of mixed colours"
    fi
  else
    fail "$1: the pool at the bottom" "$(poolfailure)"
  fi
}

# The window manager's frame around $win (left right top bottom) in $frame
# and the work area (left top width height) in $workarea.
readframe() {
  frame=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
  workarea=$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d , | cut -d' ' -f1-4)
  [ -n "$frame" ] && [ -n "$workarea" ]
}
# The whole frame of $win inside the work area, the drawing area $1 x $1.
frameinside() {  # area
  local x y w h fl fr ft fb wl wt ww wh
  readframe || return 1
  read -r x y w h <<<"$(geometry)"
  read -r fl fr ft fb <<<"$frame"
  read -r wl wt ww wh <<<"$workarea"
  [ "$w $h" = "$1 $1" ] && [ $((x - fl)) -ge "$wl" ] && [ $((y - ft)) -ge "$wt" ] &&
    [ $((x + w + fr)) -le $((wl + ww)) ] && [ $((y + h + fb)) -le $((wt + wh)) ]
}

# --- the scale ----------------------------------------------------------------
if [ "$part" = scale ]; then
  # name | set-up: the program's environment, or _NET_WORKAREA=... (the
  # work area as window managers publish it), or openbox | resources (;
  # between lines) | screen | Xvfb's options | k
  cases=(
    "Xft.dpi 96|-|Xft.dpi:	96|2048x1536x24|-|1"
    "Xft.dpi 144 (1.5x stays 1x)|-|Xft.dpi:	144|2048x1536x24|-|1"
    "Xft.dpi 192|-|Xcursor.size:	24;Xft.dpi:	192|2048x1536x24|-|2"
    "GDK_SCALE=2, no resources|GDK_SCALE=2|-|2048x1536x24|-|2"
    "GDK_SCALE=1 over Xft.dpi 192|GDK_SCALE=1|Xft.dpi:	192|2048x1536x24|-|1"
    "a malformed GDK_SCALE leaves Xft.dpi 192|GDK_SCALE=2x|Xft.dpi:	192|2048x1536x24|-|2"
    "a huge GDK_SCALE, capped by the screen|GDK_SCALE=99999999999999999999999|-|2048x1536x24|-|3"
    "Xft.dpi 192 on a 1024 x 768 screen|-|Xft.dpi:	192|1024x768x24|-|1"
    "Xft.dpi 288, a panel taking 40 rows|_NET_WORKAREA=0,40,2048,1496|Xft.dpi:	288|2048x1536x24|-|2"
    "Xft.dpi 288, the whole screen free|_NET_WORKAREA=0,0,2048,1536|Xft.dpi:	288|2048x1536x24|-|3"
    "Xft.dpi 288, room for 1536 rows but not for openbox's frame too|openbox|Xft.dpi:	288|2048x1546x24|-|2"
    # Where the rows are converted rather than copied, and sent without
    # shared memory, as over ssh -X.
    "Xft.dpi 192 at depth 16|-|Xft.dpi:	192|2048x1536x16|-|2"
    "Xft.dpi 192 without shared memory|-|Xft.dpi:	192|2048x1536x24|-extension MIT-SHM|2"
  )
  for row in "${cases[@]}"; do
    IFS='|' read -r name environment resources screen options k <<<"$row"
    xvfb_screens="-screen 0 $screen"
    [ "$options" = - ] && options=
    # shellcheck disable=SC2086  # one word per option
    startxvfb $options || exit 1
    [ "$resources" = - ] || { IFS=';' read -r -a lines <<<"$resources"; setresources "${lines[@]}"; }
    [ "$environment" = - ] && environment=
    if [[ "$environment" == _NET_WORKAREA=* ]]; then
      xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "${environment#*=}"
      environment=
    elif [ "$environment" = openbox ]; then
      startopenbox
      environment=
    fi
    # shellcheck disable=SC2086  # one word per variable
    if ! launch $environment; then
      fail "$name: the window appears" "$why; stderr: $(head -c 300 "$work/err")"
      stopprocess "$xvfb_pid"
      continue
    fi
    shown_ms=$(now_ms)
    area=$((side * k))
    IFS=x read -r screenwidth screenheight _ <<<"$screen"
    want="$area $area at $((screenwidth / 2 - area / 2)) $((screenheight / 2 - area / 2))"
    got="$(windowsize) at $(windowplace)"
    hints=$(xprop -id "$win" WM_NORMAL_HINTS)
    if [ "$got" = "$want" ] && grep -q "minimum size: $area by $area" <<<"$hints" &&
      grep -q "maximum size: $area by $area" <<<"$hints"; then
      pass "$name: drawing area $area x $area, centred, held there by its size hints"
    else
      fail "$name: drawing area $area x $area, centred" "size and place $got; $(grep size <<<"$hints" | tr -s ' \t' ' ')"
    fi
    [ "$k" -gt 1 ] && crispblocks "$name" "$k"
    [ "$name" = "Xft.dpi 192" ] && pullat2x "$name"
    corner=
    # The frame in progress is completed first, and at k times the side it
    # has k x k times the rows to widen and send: a second for each k (at 3x
    # a loaded machine took 1.2 s).
    close_limit=$((1000 * k)) closeswith "$name: close request" "$probe" close "$win"
    stopsession
  done
  finish
fi

# --- two resizes from outside ---------------------------------------------------
# The first size imposed is asked back once, the same size again is kept, and
# frames drawn while the window changes may land where the picture was:
# afterwards all beside the picture must be black. On a screen large enough
# that the whole window can be read.
if [ "$part" = margins ]; then
  xvfb_screens="-screen 0 2048x1536x24"
  startxvfb || exit 1
  if ! launch; then
    fail "the window appears" "$why; stderr: $(head -c 300 "$work/err")"
    finish
  fi
  shown_ms=$(now_ms)
  waitforpool start
  for size in "800 600" "700 900" "1000 560"; do
    read -r width height <<<"$size"
    xdotool windowsize "$win" "$width" "$height"
    xdotool windowsize "$win" "$width" "$height"
    settled() {
      local s
      s=$(windowsize)
      sleep 0.5
      [ "$s" = "$(windowsize)" ]
    }
    waitfor 5 settled
    # Asked back after both: the size imposed once more is kept.
    [ "$(windowsize)" = "$size" ] || xdotool windowsize "$win" "$width" "$height"
    waitfor 5 settled
    if [ "$(windowsize)" != "$size" ]; then
      fail "resized twice to $width x $height: kept" "size $(windowsize)"
      continue
    fi
    left=$(((width - side) / 2))
    top=$(((height - side) / 2))
    corner="$left $top"
    waitfor 10 poolformed "resized-${width}x$height"
    corner=
    stale=$(nonblack "$left" "$top" "$side")
    if [ "${pool:-0}" -ge 200 ] && [ "${stale:-1}" -eq 0 ]; then
      pass "resized twice to $width x $height: the picture whole in the middle, all around it black"
    else
      fail "resized twice to $width x $height: the picture whole in the middle, black around" \
        "$(poolfailure); ${stale:-?} pixels beside it not black"
    fi
  done
  closeswith "close request" "$probe" close "$win"
  finish
fi

# --- SDL_VIDEODRIVER as Wayland sessions set it -------------------------------
if [ "$part" = driver ]; then
  startxvfb || exit 1
  for driver in wayland wayland,x11; do
    if launch SDL_VIDEODRIVER="$driver" WAYLAND_DISPLAY=wayland-none; then
      pass "SDL_VIDEODRIVER=$driver: the window opens"
      closeswith "SDL_VIDEODRIVER=$driver: close request" "$probe" close "$win"
    else
      fail "SDL_VIDEODRIVER=$driver: the window opens" "$why; stderr: $(head -c 300 "$work/err")"
    fi
  done
  finish
fi

# --- minimised, or hidden otherwise ------------------------------------------
if [ "$part" = minimised ]; then
  if [ ! -f "$framecounter" ]; then
    fail "the frame counter is built" "no ${framecounter:-libpresentlog.so} (the tools are off)"
    finish
  fi
  frames() { od -An -t u8 -N 8 "$work/presents" | tr -d ' '; }
  ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$app_pid/stat"; }
  framesandticks() { echo "$(frames) $(ticks)"; }
  unmapped() { xwininfo -id "$win" | grep -q 'Map State: IsUnMapped'; }
  viewable() { xwininfo -id "$win" | grep -q 'Map State: IsViewable'; }
  clk=$(getconf CLK_TCK)
  # how it is hidden | window manager | how it is hidden (xdotool) | shown again
  ways=(
    "minimised|openbox|windowminimize|windowactivate"
    "unmapped by another program|none|windowunmap|windowmap"
  )
  for way in "${ways[@]}"; do
    IFS='|' read -r hidden manager hide show <<<"$way"
    startxvfb || exit 1
    [ "$manager" = none ] || startopenbox
    if ! launch PRESENTLOG_FILE="$work/presents" LD_PRELOAD="$framecounter"; then
      fail "$hidden: the window appears" "$why; stderr: $(head -c 300 "$work/err")"
      stopprocess "$xvfb_pid"
      continue
    fi
    shown_ms=$(now_ms)
    waitforpool "before-$hide"

    xdotool "$hide" "$win"
    if ! waitfor 5 unmapped; then
      fail "$hidden: xdotool $hide hides the window" "$(xwininfo -id "$win" | grep 'Map State')"
    elif ! waitsteady 10 framesandticks; then
      fail "$hidden: the program goes quiet" "frames and processor ticks still moving after 10 s: $(framesandticks)"
    else
      f0=$(frames) t0=$(ticks) c0=$(now_ms)
      sleep 5
      f1=$(frames) t1=$(ticks) c1=$(now_ms)
      share=$(awk -v t=$((t1 - t0)) -v clk="$clk" -v ms=$((c1 - c0)) 'BEGIN { printf "%.2f", 100 * t / clk / (ms / 1000) }')
      if [ $((f1 - f0)) -eq 0 ] && awk -v s="$share" 'BEGIN { exit !(s <= 0.5) }'; then
        pass "$hidden for 5 s: no frames shown, $share% of a core"
      else
        fail "$hidden for 5 s: no frames, at most 0.5% of a core" "$((f1 - f0)) frames, $share% of a core"
      fi

      xdotool "$show" "$win" 2>/dev/null
      if waitfor 5 viewable; then
        # Frames run again from the moment it shows, at the pace of a fresh
        # start: no burst making up for the time hidden (more than 62 a
        # second), nor waiting on (fewer than 30: a loaded machine may show
        # fewer than 60). The picture is whole again.
        f0=$(frames) c0=$(now_ms)
        sleep 3
        f1=$(frames) c1=$(now_ms)
        rate=$(awk -v f=$((f1 - f0)) -v ms=$((c1 - c0)) 'BEGIN { printf "%.1f", f / (ms / 1000) }')
        if awk -v r="$rate" 'BEGIN { exit !(r >= 30 && r <= 62) }' && waitfor 5 poolformed "after-$show"; then
          pass "$hidden, then shown again (xdotool $show): $rate frames a second, the pool in its place"
        else
          fail "$hidden, then shown again: 60 frames a second, the pool in its place" \
            "$rate frames a second; $(poolfailure)"
        fi
      else
        fail "$hidden, then shown again (xdotool $show)" "$(xwininfo -id "$win" | grep 'Map State')"
      fi

      xdotool "$hide" "$win"
      waitfor 5 unmapped && waitsteady 10 framesandticks
      closeswith "$hidden: a close request" "$probe" close "$win"
    fi
    stopsession
  done
  finish
fi

# --- full screen --------------------------------------------------------------
if [ "$part" = fullscreen ]; then
  startxvfb || exit 1
  startopenbox
  if ! launch; then
    fail "the window appears under openbox" "$why; stderr: $(head -c 300 "$work/err")"
    finish
  fi
  shown_ms=$(now_ms)
  waitforpool before
  wmctrl -r Zembrola -b add,fullscreen
  isscreen() { [ "$(windowsize) at $(windowplace)" = "1024 768 at 0 0" ]; }
  if ! waitfor 5 isscreen; then
    fail "full screen: the window covers the screen" "size and place $(windowsize) at $(windowplace)"
    finish
  fi
  corner="256 128"
  waitfor 10 poolformed fullscreen
  stale=$(nonblack 256 128 "$side")
  if [ "${pool:-0}" -ge 200 ] && [ "${stale:-1}" -eq 0 ]; then
    pass "full screen: the picture whole in the middle, all around it black ($pool bright cells at its bottom)"
  else
    fail "full screen: the picture whole in the middle, black around" "$(poolfailure); ${stale:-?} pixels beside it not black"
  fi
  # The pointer at (412, 328) of the screen is (156, 200) of the picture.
  xdotool mousemove 412 328
  sleep 0.3
  markerlevel 412 328  # judged with the gathering, below
  status=0
  gathersat 512 384 || status=1
  if iswhitepair "$marker" && [ "$status" -eq 0 ]; then
    pass "full screen: the marker under the pointer, a right hold at the centre gathers the liquid there ($before, then $after lit cells in the middle rows)"
  else
    fail "full screen: the pull under the pointer" \
      "marker left / right / centre: $marker; lit cells in the middle rows: $before, then $after"
  fi
  corner=

  wmctrl -r Zembrola -b remove,fullscreen
  is512() { [ "$(windowsize)" = "512 512" ]; }
  if waitfor 5 is512; then
    pass "out of full screen: 512 x 512 again"
  else
    fail "out of full screen: 512 x 512 again" "size $(windowsize)"
  fi
  closeswith "close request" "$probe" close "$win"
  finish
fi

# --- the window inside the work area ------------------------------------------
# Centred, the frame of the 2x window would start above the screen (openbox's
# title bar grows with Xft.dpi) or under a dock: it comes down, no further
# than the frame needs; the scale stays the largest that fits, and at 1x on
# 1024 x 768 the drawing area is where it always was.
if [ "$part" = edges ]; then
  # name | screen | Xft.dpi | dock (edge rows) | k
  cases=(
    "1920 x 1080 at 192 dpi|1920x1080x24|192|-|2"
    "1920 x 1080 at 240 dpi|1920x1080x24|240|-|2"
    "1920 x 1080 at 288 dpi|1920x1080x24|288|-|2"
    "1920 x 1200 at 288 dpi, a 64-row dock at the top|1920x1200x24|288|top 64|2"
    "1920 x 1200 at 288 dpi, a 64-row dock at the bottom|1920x1200x24|288|bottom 64|2"
    "1024 x 768 at 96 dpi|1024x768x24|96|-|1"
  )
  for row in "${cases[@]}"; do
    IFS='|' read -r name screen dpi dock k <<<"$row"
    xvfb_screens="-screen 0 $screen"
    startxvfb || exit 1
    setresources "Xft.dpi:	$dpi"
    startopenbox
    if [ "$dock" != - ]; then
      # shellcheck disable=SC2086  # the edge and the rows
      starthelper "$probe" dock $dock
      docked() { grep -q docked "$work/x11probe.log" && xprop -root _NET_WORKAREA | grep -qv '= 0, 0, 1920, 1200,'; }
      waitfor 10 docked || fail "$name: the dock is in place" "$(xprop -root _NET_WORKAREA)"
    fi
    if ! launch; then
      fail "$name: the window appears" "$why; stderr: $(head -c 300 "$work/err")"
      stopsession
      continue
    fi
    area=$((side * k))
    if ! readframe; then
      fail "$name: openbox tells the frame and the work area" "frame ${frame:-none}, work area ${workarea:-none}"
      stopsession
      continue
    fi
    read -r fl fr ft fb <<<"$frame"
    read -r wl wt ww wh <<<"$workarea"
    IFS=x read -r sw sh _ <<<"$screen"
    # Centred on the screen, unless the frame would then cross the work
    # area's top or bottom edge: then touching that edge.
    x=$((sw / 2 - area / 2))
    y=$((sh / 2 - area / 2))
    [ $((y - ft)) -lt "$wt" ] && y=$((wt + ft))
    [ $((y + area + fb)) -gt $((wt + wh)) ] && y=$((wt + wh - fb - area))
    larger=$((area + side))
    if frameinside "$area" && [ "$(windowplace)" = "$x $y" ] &&
      { [ $((larger + ft + fb)) -gt "$wh" ] || [ $((dpi / 96)) -eq "$k" ]; }; then
      pass "$name: $area x $area at ($x, $y), the frame ($frame) inside the work area ($workarea)"
    else
      fail "$name: $area x $area at ($x, $y), the frame inside the work area" \
        "drawing area $(geometry), frame $frame, work area $workarea"
    fi
    closeswith "$name: close request" "$probe" close "$win"
    stopsession
  done
  finish
fi

# --- the end signals, in every state ------------------------------------------
# A logout sends SIGHUP or SIGTERM, Ctrl+C in the terminal SIGINT, a
# service manager SIGTERM: heard at once also where the program waits for
# the window to be shown again, or shown at all. Started with the signals at
# their defaults, as from a terminal (a shell's background job ignores
# SIGINT, and the program leaves ignored what it was given ignored).
if [ "$part" = signals ]; then
  unmapped() { xwininfo -id "$win" | grep -q 'Map State: IsUnMapped'; }
  # A window that exists but is not shown, in $win.
  madewindow() {
    win=$(xdotool search --name '^Zembrola$' 2>/dev/null | head -n 1)
    [ -n "$win" ]
  }
  # the window's state | window manager | how it gets there
  ways=(
    "shown|openbox|-"
    "minimised|openbox|windowminimize"
    "never shown by a hung window manager|nomaps|-"
  )
  for way in "${ways[@]}"; do
    IFS='|' read -r state manager how <<<"$way"
    startxvfb || exit 1
    if [ "$manager" = openbox ]; then
      startopenbox
    else
      starthelper "$probe" nomaps
      managing() { grep -q managing "$work/x11probe.log"; }
      waitfor 10 managing || fail "$state: the window manager that never maps starts" "$(cat "$work/x11probe.log")"
    fi
    # Never shown, the window still takes a close request from another
    # program (a taskbar's, wmctrl's): "close" ends it as a signal does.
    ends=(TERM INT HUP)
    [ "$manager" = nomaps ] && ends+=(close)
    for signal in "${ends[@]}"; do
      if [ "$manager" = nomaps ]; then
        window_wait=0 launchwith env --default-signal=TERM,INT,HUP "$program"
        # (findwindow, which looks for a shown one, leaves $win empty.)
        if [ -n "$app_pid" ] && waitfor 20 madewindow && ! waitfor 1 findwindow && madewindow; then
          :
        else
          fail "$state: the window is made and not shown" "window ${win:-none}; $why"
          stopprocess "$app_pid"
          continue
        fi
      elif ! launchwith env --default-signal=TERM,INT,HUP "$program"; then
        fail "$state: the window appears" "$why; stderr: $(head -c 300 "$work/err")"
        continue
      fi
      if [ "$how" != - ]; then
        xdotool "$how" "$win"
        waitfor 5 unmapped || fail "$state: xdotool $how hides the window" "$(xwininfo -id "$win" | grep 'Map State')"
      fi
      if [ "$manager" = nomaps ] && [ "$signal" = HUP ]; then
        # Unseen for long, the program says why it does not go on.
        said() { grep -q 'the window manager has not shown the window' "$work/err"; }
        if waitfor 30 said && kill -0 "$app_pid" 2>/dev/null; then
          pass "$state: after a while it says so and waits on ($(head -n 1 "$work/err"))"
        else
          fail "$state: after a while it says so and waits on" "stderr: $(head -c 300 "$work/err")"
        fi
      fi
      if [ "$signal" = close ]; then
        closeswith "$state: a close request" "$probe" close "$win"
      else
        closeswith "$state: SIG$signal" kill -"$signal" "$app_pid"
      fi
    done
    stopsession
  done
  finish
fi

# --- Xft.dpi where Xft finds it, and changed while running ----------------------
if [ "$part" = resources ]; then
  home=$work/home
  # name | the screen's resources | ~/.Xdefaults | ~/.Xdefaults-HOSTNAME |
  # the XENVIRONMENT file | k
  cases=(
    "~/.Xdefaults alone|-|Xft.dpi: 192|-|-|2"
    "~/.Xdefaults-HOSTNAME over ~/.Xdefaults|-|Xft.dpi: 96|Xft.dpi: 192|-|2"
    "the XENVIRONMENT file over ~/.Xdefaults, in place of ~/.Xdefaults-HOSTNAME|-|Xft.dpi: 96|Xft.dpi: 96|Xft.dpi: 192|2"
    "the screen's resources instead of ~/.Xdefaults|Xft.dpi: 96|Xft.dpi: 192|-|-|1"
  )
  for row in "${cases[@]}"; do
    IFS='|' read -r name resources xdefaults hostdefaults xenvironment k <<<"$row"
    rm -rf "$home"
    mkdir -p "$home"
    [ "$xdefaults" = - ] || printf '%s\n' "$xdefaults" >"$home/.Xdefaults"
    [ "$hostdefaults" = - ] || printf '%s\n' "$hostdefaults" >"$home/.Xdefaults-$(hostname)"
    environment=(-u GDK_SCALE -u XENVIRONMENT HOME="$home")
    if [ "$xenvironment" != - ]; then
      printf '%s\n' "$xenvironment" >"$work/xenvironment"
      environment+=(XENVIRONMENT="$work/xenvironment")
    fi
    xvfb_screens="-screen 0 2048x1536x24"
    startxvfb || exit 1
    [ "$resources" = - ] || setresources "$resources"
    if ! launch "${environment[@]}"; then
      fail "$name: the window appears" "$why; stderr: $(head -c 300 "$work/err")"
      stopsession
      continue
    fi
    area=$((side * k))
    if [ "$(windowsize)" = "$area $area" ]; then
      pass "$name: drawing area $area x $area"
    else
      fail "$name: drawing area $area x $area" "size $(windowsize)"
    fi
    closeswith "$name: close request" "$probe" close "$win"
    stopsession
  done

  # A desktop's scale slider rewrites the screen's resources: the window
  # refits, 1x to 2x and back, the drawing area's centre kept where its
  # frame stays inside the screen. Moved near the screen's corner first, the
  # larger window would cross its top and left edges.
  xvfb_screens="-screen 0 1920x1080x24"
  startxvfb || exit 1
  setresources "Xft.dpi:	96"
  startopenbox
  if ! launch -u GDK_SCALE HOME="$home"; then
    fail "live change: the window appears" "$why; stderr: $(head -c 300 "$work/err")"
    finish
  fi
  xdotool windowmove "$win" 100 60
  movedaway() { [ "$(windowplace)" != "704 284" ]; }
  waitfor 5 movedaway || fail "live change: moved to the corner first" "at $(windowplace)"
  for step in "192|2" "96|1"; do
    IFS='|' read -r dpi k <<<"$step"
    name="Xft.dpi changed to $dpi while running"
    area=$((side * k))
    setresources "Xcursor.size:	24" "Xft.dpi:	$dpi"
    refitted() { frameinside "$area"; }
    if waitfor 10 refitted; then
      pass "$name: $area x $area at ($(windowplace)), the frame inside the screen"
    else
      fail "$name: $area x $area, the frame inside the screen" "drawing area $(geometry), frame ${frame:-?}"
      continue
    fi
    shown_ms=$(now_ms)
    if [ "$k" -gt 1 ]; then
      crispblocks "$name" "$k"
      pullat2x "$name"
    else
      checksizehints "$win"
    fi
  done
  closeswith "live change: close request" "$probe" close "$win"
  finish
fi
