#!/usr/bin/env bash
# What the program costs at rest in headless sway, as a Wayland client of
# its own and as an X11 client through sway's XWayland, side by side: CPU as
# a share of one core over the same span, of the program, of sway and of
# XWayland. Not a test: it prints the figures.
#
#   waylandcpu.sh PROGRAM [SECONDS] [SCALE]
#
# SECONDS (default 20) are measured after a three-second warm-up, once the
# liquid rests; SCALE (default 1) is the output's. Runs in a mount and
# network namespace of its own, sway as nobody, as tests/e2e/wayland_test.sh.
set -u
if [ -z "${ZEMBROLA_OWN_NAMESPACE:-}" ]; then
  exec unshare --mount --net --fork env ZEMBROLA_OWN_NAMESPACE=1 bash "$0" "$@"
fi
mount -t tmpfs -o mode=1777 tmpfs /tmp || exit 1
program=$(realpath "$1")
[ -x "$program" ] || exit 1
seconds=${2:-20}
scale=${3:-1}

export XDG_RUNTIME_DIR=/tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR" && chown nobody:nogroup "$XDG_RUNTIME_DIR"
printf '%s\n' "output HEADLESS-1 resolution 1600x1400 scale $scale bg #3050a0 solid_color" "xwayland enable" \
  >/tmp/sway.conf
chmod 644 /tmp/sway.conf
env -i PATH=/usr/bin:/bin HOME=/tmp XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
  env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c /tmp/sway.conf \
  >/tmp/sway.log 2>&1 &
sway_pid=$!
trap 'kill $sway_pid 2>/dev/null' EXIT
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/wayland-1" ] && [ -S /tmp/.X11-unix/X0 ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/wayland-1" ] || { echo "sway did not start"; cat /tmp/sway.log; exit 1; }
# sway runs as its child, so its pid is sway's child of that name.
compositor=$(pgrep -u nobody -x sway | head -n 1)

ticks() { [ -n "$1" ] && awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
now_ns() { date +%s%N; }
clk=$(getconf CLK_TCK)
share() { awk -v d="$1" -v ns="$2" -v clk="$clk" 'BEGIN { printf "%.1f%%", 100 * d / clk / (ns / 1e9) }'; }

measure() {  # name environment...
  local name=$1 app xwayland t0 t1 a0 a1 s0 s1 x0 x1
  shift
  # As sway's own user: its XWayland lets in no other.
  setpriv --reuid=nobody --regid=nogroup --clear-groups env "$@" "$program" >/tmp/out 2>/tmp/err &
  app=$!
  sleep 3
  xwayland=$(pgrep -x Xwayland | head -n 1)
  t0=$(now_ns) a0=$(ticks $app) s0=$(ticks "$compositor") x0=$(ticks "$xwayland")
  sleep "$seconds"
  t1=$(now_ns) a1=$(ticks $app) s1=$(ticks "$compositor") x1=$(ticks "$xwayland")
  kill -0 $app 2>/dev/null || { echo "$name: the program ended: $(head -c 300 /tmp/err)"; return; }
  kill $app
  wait $app 2>/dev/null
  printf '%-28s program %7s   sway %7s   Xwayland %7s\n' "$name" "$(share $((a1 - a0)) $((t1 - t0)))" \
    "$(share $((s1 - s0)) $((t1 - t0)))" "$(if [ -n "$xwayland" ]; then share $((x1 - x0)) $((t1 - t0)); else echo -; fi)"
}

echo "at rest in headless sway (pixman) at scale $scale, $seconds s, share of one core:"
measure "Wayland client" -u DISPLAY WAYLAND_DISPLAY=wayland-1 ZEMBROLA_BACKEND=wayland
measure "X11 client through XWayland" -u WAYLAND_DISPLAY DISPLAY=:0 ZEMBROLA_BACKEND=x11
