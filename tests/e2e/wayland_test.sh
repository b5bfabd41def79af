#!/usr/bin/env bash
# The program as a Wayland client, with no X server at all, in a headless
# compositor at a whole-number scale K, judged by the compositor's
# screenshots: the drawing area 512 K device pixels wide and high, every
# K x K block of one colour, the pool, a title bar above the picture; in
# sway, which takes input from a client, a held button that pulls under the
# pointer, also once the pointer is dragged out of the window, no frames
# while the window is on a workspace not shown, and the compositor's close
# request, shown and not; and a compositor that is killed under the
# program. Before the compositor is there, a plain refusal, and X11 chosen
# when WAYLAND_DISPLAY names nothing.
#
# Each run has a mount and network namespace of its own, with a /tmp of its
# own: compositors look for free socket and display names there, and
# parallel runs would meet. sway refuses to run as root, so the compositors
# run as nobody; root's clients connect all the same.
#
#   wayland_test.sh sway|weston K PROGRAM WAYLANDPROBE ARTIFACTS APPID
set -u
if [ -z "${ZEMBROLA_OWN_NAMESPACE:-}" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: the compositor's namespace needs root (unshare, and setpriv to run it as nobody)"
    exit 77
  fi
  for tool in unshare setpriv "$1"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: no $tool here (Debian's util-linux, $1)"
      exit 77
    fi
  done
  if ! unshare --mount --net true 2>/dev/null; then
    echo "SKIPPED: this machine lets no namespace be made (a container without CAP_SYS_ADMIN?)"
    exit 77
  fi
  exec unshare --mount --net --fork env ZEMBROLA_OWN_NAMESPACE=1 bash "$0" "$@"
fi
mount -t tmpfs -o mode=1777 tmpfs /tmp || exit 1

compositor=$1
k=$2
program=$3
probe=$4
artifacts=$5
appid=$6
part=wayland-$compositor-$k
mkdir -p "$artifacts"
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/../../tools/xsession.sh"
side=$("$probe" canvas | awk '$1 == "side" { print $2 }')

# The output, in device pixels: room for the window and its title bar at 2x.
screenwidth=1600
screenheight=1400
export XDG_RUNTIME_DIR=/tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR" && chown nobody:nogroup "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=wayland-1
unset DISPLAY SDL_VIDEODRIVER ZEMBROLA_BACKEND

# --- before any compositor is there ---------------------------------------
refusal="no Wayland compositor reachable (nothing answers at WAYLAND_DISPLAY=$WAYLAND_DISPLAY)"
expectrefusal "Wayland chosen, no compositor" ZEMBROLA_BACKEND=wayland
refusal="no X11 display reachable (DISPLAY is not set)"
expectrefusal "nothing at WAYLAND_DISPLAY: X11 tried"
unset refusal

# --- the compositor, as nobody --------------------------------------------
compositor_pid=
startcompositor() {
  local config=/tmp/$compositor.conf
  case $compositor in
    sway)
      printf '%s\n' "output HEADLESS-1 resolution ${screenwidth}x$screenheight scale $k bg #3050a0 solid_color" \
        "xwayland disable" >"$config"
      ;;
    weston)
      printf '%s\n' "[core]" "idle-time=0" "[shell]" "background-color=0xff3050a0" "panel-position=none" \
        "locking=false" >"$config"
      ;;
  esac
  chmod 644 "$config"
  local run=(env -i PATH=/usr/bin:/bin HOME=/tmp XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
    setpriv --reuid=nobody --regid=nogroup --clear-groups)
  case $compositor in
    sway)
      "${run[@]}" env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$config" >"$work/compositor.log" 2>&1 &
      ;;
    weston)
      # --debug lets the screenshooter in.
      "${run[@]}" weston --backend=headless-backend.so --use-pixman --width=$screenwidth --height=$screenheight \
        --scale="$k" --socket="$WAYLAND_DISPLAY" --config="$config" --debug >"$work/compositor.log" 2>&1 &
      ;;
  esac
  compositor_pid=$!
  helper_pids+=("$compositor_pid")
  listening() { [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; }
  if ! waitfor 20 listening; then
    fail "$compositor starts" "$(tail -c 600 "$work/compositor.log")"
    finish
  fi
  if [ "$compositor" = sway ]; then
    export SWAYSOCK
    swayready() { SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n 1) && swaymsg -t get_version >/dev/null 2>&1; }
    waitfor 20 swayready || { fail "sway answers" "$(tail -c 600 "$work/compositor.log")"; finish; }
  fi
}

# The whole output as PNG, in $1.
screenshot() {
  case $compositor in
    sway) grim -o HEADLESS-1 "$1" 2>>"$work/grim.log" ;;
    weston)
      local shots=$work/shots
      rm -rf "$shots" && mkdir -p "$shots"
      (cd "$shots" && weston-screenshooter >>"$work/screenshooter.log" 2>&1) || return 1
      mv "$shots"/*.png "$1" 2>/dev/null
      ;;
  esac
}

# The program's picture in a fresh screenshot, summarised for
# tests/e2e/checks.sh's judges (waylandprobe picture).
shot() {
  screenshot "$artifacts/$part-$1-screen.png" || return 1
  "$probe" picture "$artifacts/$part-$1-screen.png" "$k" "$artifacts/$part-$1.png" ${at:-}
}
# From the summary: the picture's corner and size, "X Y" and "W H", and the
# rows above it that a title bar covers.
readshot() {
  corner=$(awk '$1 == "corner" { print $2, $3 }' <<<"$summary")
  size=$(awk '$1 == "size" { print $2, $3 }' <<<"$summary")
  titlebar=$(awk '$1 == "titlebar" { print $2 }' <<<"$summary")
}
# The window is there once its picture is: the overlay's dark red on top.
findwindow() {
  summary=$(shot window) || return 1
  win=wayland
}

startcompositor
if ! launch -u DISPLAY; then
  fail "the window appears" "$why; program stderr: $(head -c 300 "$work/err"); compositor: $(tail -c 300 "$work/compositor.log")"
  finish
fi
shown_ms=$(now_ms)
pass "the window appears, a Wayland client (DISPLAY unset)"

# --- the picture ----------------------------------------------------------
if waitforpool pool; then
  pass "bright pool at the bottom, dark red above ($pool bright cells in the bottom band)"
else
  fail "bright pool at the bottom, dark red above" "$(poolfailure)"
fi
readshot
at=$corner  # from here on the picture is where it was found
side_k=$((side * k))
if [ "$size" = "$side_k $side_k" ]; then
  pass "drawing area $side_k x $side_k device pixels (at $corner)"
else
  fail "drawing area $side_k x $side_k device pixels" "found ${size:-nothing} at ${corner:-?}"
fi
mixed=$(awk '$1 == "mixedblocks" { print $2 }' <<<"$summary")
if [ "${mixed:-1}" = 0 ]; then
  pass "every $k x $k block of one colour"
else
  fail "every $k x $k block of one colour" "${mixed:-?} blocks are not"
fi
# The picture, held for a look, with what is around it.
echo "     screenshot: $artifacts/$part-pool-screen.png"
above=$((16 * k))
if [ "${titlebar:-0}" -ge $((above * 3 / 4)) ]; then
  pass "a title bar above the picture ($titlebar of the $above rows above it covered)"
else
  fail "a title bar above the picture" "${titlebar:-?} of the $above rows above it covered"
fi

if [ "$compositor" = sway ]; then
  tree=$(swaymsg -t get_tree)
  # The title bar is sway's own, drawn where the window asked for one.
  view=$(jq -c --arg id "$appid" '.. | objects | select(.app_id? == $id) | {name, border, floating: .type, shell}' <<<"$tree" 2>/dev/null)
  if grep -q '"name":"Zembrola"' <<<"$view" && grep -q '"border":"normal"' <<<"$view" &&
    grep -q '"floating":"floating_con"' <<<"$view" && grep -q '"shell":"xdg_shell"' <<<"$view"; then
    pass "sway shows app id $appid titled Zembrola, floating, with its own title bar"
  else
    fail "sway shows app id $appid titled Zembrola, floating, with its own title bar" "${view:-no such window}"
  fi
fi

# --- the pointer, where the compositor takes input from a client ----------
if [ "$compositor" = sway ]; then
  coproc pointer { "$probe" pointer 2>>"$work/pointer.log"; }
  send() {  # a request of waylandprobe's pointer; waits for the compositor to have it
    local answer
    echo "$*" >&"${pointer[1]}" && read -r -t 10 answer <&"${pointer[0]}" && [ "$answer" = ok ]
  }
  read -r cornerx cornery <<<"${corner:-0 0}"
  # The pointer at canvas pixel (x, y) of the picture, or beyond it.
  moveto() { send move $((cornerx + $1 * k)) $((cornery + $2 * k)) "$screenwidth" "$screenheight"; }

  lifted=
  toplifted() {
    summary=$(shot "$1")
    lifted=$(band lit 0)
    [ "${lifted:-0}" -ge 100 ]
  }
  # The marker shows the pointer where it was put, once the program has
  # heard of it.
  marker=
  markerat() {
    summary=$(shot marker)
    marker=$(awk '$1 == "marker" { print $2, $3 }' <<<"$summary")
    [ "$marker" = "$1 $2" ]
  }
  # The cursor: hidden over the picture, shown beside the window (sway
  # draws it into its screenshots headless).
  cursorat() {  # name x y (canvas pixels, beyond the picture too)
    screenshot "$artifacts/$part-$1-screen.png" &&
      "$probe" cursor "$artifacts/$part-$1-screen.png" $((cornerx + $2 * k)) $((cornery + $3 * k)) $((12 * k)) |
      awk '$1 == "cursor" { print $2 }'
  }
  cursorpixels=
  cursorshows() { cursorpixels=$(cursorat cursor-beside -60 300) && [ "${cursorpixels:-0}" -gt 0 ]; }
  cursorgone() { cursorpixels=$(cursorat cursor-over 256 60) && [ "${cursorpixels:-1}" -eq 0 ]; }
  moveto -60 300
  if waitfor 10 cursorshows; then
    shown=$cursorpixels
    moveto 256 60
    if waitfor 10 cursorgone; then
      pass "the cursor hidden over the picture ($shown of its pixels beside the window, none over it)"
    else
      fail "the cursor hidden over the picture" "$cursorpixels cursor pixels over the picture"
    fi
  else
    fail "the cursor shows beside the window" "no cursor pixels in the screenshot"
  fi
  # Held near the top, the right button lifts the liquid there.
  moveto 256 60
  if waitfor 10 markerat 256 60; then
    pass "the marker follows the pointer to (256, 60)"
  else
    fail "the marker follows the pointer to (256, 60)" "marker at ${marker:-?}"
  fi
  send down 3
  if waitfor 10 toplifted held; then
    pass "the right button held pulls the liquid up to the pointer ($lifted lit cells in the top 64 rows)"
  else
    fail "the right button held pulls the liquid up to the pointer" "${lifted:-?} lit cells in the top 64 rows"
  fi
  send up 3
  if ! waitfor 20 poolformed settled; then
    fail "the liquid settles again once the button is up" "$(poolfailure)"
  fi
  # Pressed in the pool, then dragged above the window: it keeps pulling
  # toward the pointer, outside, where the marker goes too (out of sight),
  # not from where the button went down.
  draggedup() {
    toplifted "$1" || return 1
    marker=$(awk '$1 == "marker" { print $2, $3 }' <<<"$summary")
    [ "$marker" = "-1 -1" ]
  }
  moveto 256 450 && send down 3 && moveto 256 -40
  if waitfor 10 draggedup dragged; then
    pass "dragged out above the window, the button keeps pulling there ($lifted lit cells in the top 64 rows)"
  else
    fail "dragged out above the window, the button keeps pulling there" "${lifted:-?} lit cells in the top 64 rows, marker at ${marker:-?}"
  fi
  send up 3
  moveto 256 256
  # The pointer's end: its input closed, the probe ends.
  probe_pid=$pointer_PID
  exec {pointer[1]}>&-
  wait "$probe_pid" 2>/dev/null
fi

# --- nobody sees it -------------------------------------------------------
# On a workspace not shown the compositor sends no frame callbacks, and no
# frame runs: the program's CPU time stands still, until it is shown again.
if [ "$compositor" = sway ]; then
  cputicks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$app_pid/stat"; }
  ticks=
  stillfor() {  # the CPU time the same over a second
    local before
    before=$(cputicks)
    sleep 1
    ticks=$(($(cputicks) - before))
    [ "$ticks" -eq 0 ]
  }
  running() { ! stillfor; }
  swaymsg -q "[app_id=\"$appid\"] move to workspace 2"
  if waitfor 10 stillfor; then
    pass "on a workspace not shown, no frames run (no CPU time for a second)"
  else
    fail "on a workspace not shown, no frames run" "$ticks clock ticks in the last second"
  fi
  swaymsg -q "workspace 2"
  if waitfor 10 running; then
    pass "shown again, the frames run again ($ticks clock ticks in a second)"
  else
    fail "shown again, the frames run again" "no CPU time"
  fi
fi

# --- the end --------------------------------------------------------------
if [ "$compositor" = sway ]; then
  closeswith "sway's close request" swaymsg -q "[app_id=\"$appid\"] kill"
  relaunch() {
    launch -u DISPLAY && return 0
    fail "the window appears again" "$why; program stderr: $(head -c 300 "$work/err")"
    finish
  }
  # Waiting unseen, it still hears the close request.
  relaunch
  swaymsg -q "[app_id=\"$appid\"] move to workspace 3"
  if waitfor 10 stillfor; then
    closeswith "sway's close request while the window is not shown" swaymsg -q "[app_id=\"$appid\"] kill"
  else
    fail "on a workspace not shown again, no frames run" "$ticks clock ticks in the last second"
  fi
  # A logout or a service manager sends SIGTERM: heard in that wait too.
  relaunch
  swaymsg -q "[app_id=\"$appid\"] move to workspace 4"
  if waitfor 10 stillfor; then
    closeswith "SIGTERM while the window is not shown" kill -TERM "$app_pid"
  else
    fail "on a workspace not shown before SIGTERM, no frames run" "$ticks clock ticks in the last second"
  fi
  relaunch
fi
# A compositor that goes away ends the program with one line that says so.
kill -KILL "$compositor_pid"
{ wait "$compositor_pid"; } 2>/dev/null
if waitforend 5000 && [ "$status" = 1 ] && [ "$(cat "$work/err")" = "zembrola: lost the connection to the compositor" ]; then
  pass "the compositor killed: status 1 and one line ($(cat "$work/err"))"
else
  fail "the compositor killed: status 1 and one line" "status ${status:-still running}, stderr: $(head -c 300 "$work/err")"
fi
finish
