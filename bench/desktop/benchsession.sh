# Sourced by the desktop benchmarks with their arguments: takes --check,
# --scale K and BUILD_DIR off the front ($check, $scale, $build) and leaves
# the other arguments in $args; builds the program and its frame counter in
# Release when missing, starts the program on an X server of its own with
# the counter preloaded (tools/xsession.sh), reads figures of the running
# program, and judges figures against their targets. With --scale K the X
# server's screen is K times as large each way and its resources say Xft.dpi
# 96 K, so the window shows each canvas pixel as a K x K block; positions in
# the window are then K times those at 1x.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check=0
scale=1
while :; do
  case ${1:-} in
    --check) check=1 ;;
    --scale)
      scale=${2:-}
      [[ "$scale" =~ ^[1-4]$ ]] || { echo "--scale takes 1 to 4"; exit 2; }
      shift
      ;;
    *) break ;;
  esac
  shift
done
build=${1:-$repo/build/bench-desktop}
args=("${@:2}")
program=$build/app/zembrola
shim=$build/tools/presentlog/libpresentlog.so

# Only the program and the frame counter (a tool, tools/presentlog) are built:
# the benchmarks and the test suite stay off, so that neither Google Benchmark
# nor GoogleTest and the desktop test's libraries are required.
if [ ! -x "$program" ] || [ ! -f "$shim" ]; then
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEMBROLA_WINDOW=ON \
    -DZEMBROLA_TOOLS=ON -DZEMBROLA_BENCH=OFF -DZEMBROLA_TESTS=OFF -DZEMBROLA_FUZZ=OFF >/dev/null &&
    cmake --build "$build" -j2 --target zembrola presentlog >/dev/null || exit 1
fi

source "$repo/tools/xsession.sh"

# Starts Xvfb and the program, waits for its window ($win) and puts the
# pointer over the liquid.
startprogram() {
  xvfb_screens="-screen 0 $((1024 * scale))x$((768 * scale))x24"
  startxvfb || return 1
  [ "$scale" -eq 1 ] ||
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%d\n' $((96 * scale)))"
  if ! launch PRESENTLOG_FILE="$work/presents" LD_PRELOAD="$shim"; then
    echo "the window did not appear: $why"
    cat "$work/err"
    return 1
  fi
  xdotool mousemove --window "$win" $((256 * scale)) $((200 * scale))
}

now_ns() { date +%s%N; }
# CPU ticks (utime + stime) of process PID, the program by default.
ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/${1:-$app_pid}/stat"; }
rss_kb() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$app_pid/status"; }
descriptors() { find "/proc/$app_pid/fd" -mindepth 1 -maxdepth 1 | wc -l; }
# Frames shown so far: the first word of the frame log.
frames() { od -An -t u8 -N 8 "$work/presents" | tr -d ' '; }

# judge WHAT FIGURE TARGET CONDITION: prints the figure beside its target and
# whether it holds; CONDITION is an awk expression, true when it holds.
# Counts the targets missed in $missed.
missed=0
judge() {
  local verdict=holds
  if ! awk "BEGIN { exit !($4) }"; then
    verdict=MISSED
    missed=$((missed + 1))
  fi
  printf '  %-20s %-36s target %-32s %s\n' "$1" "$2" "$3" "$verdict"
}
