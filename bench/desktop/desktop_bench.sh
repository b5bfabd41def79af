#!/usr/bin/env bash
# How much the desktop program costs while it runs: CPU as a share of one
# core, memory, and frames shown per second, measured from outside on a
# virtual X server. Not a test: it prints figures and judges them against the
# targets (60 frames per second, at most 10% of one core, flat memory).
#
#   desktop_bench.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR holds app/zembrola and bench/desktop/libpresentlog.so (built
# there in Release when missing; default build/bench-desktop). The run lasts
# SECONDS (default 20) after a one-second warm-up: the first half with the
# liquid at rest, the second half stirred with the left button held.
set -u

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-$repo/build/bench-desktop}
seconds=${2:-20}
program=$build/app/zembrola
shim=$build/bench/desktop/libpresentlog.so

if [ ! -x "$program" ] || [ ! -f "$shim" ]; then
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEMBROLA_WINDOW=ON >/dev/null &&
    cmake --build "$build" -j2 --target zembrola presentlog >/dev/null || exit 1
fi

source "$repo/tools/xsession.sh"

now_ns() { date +%s%N; }
ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$app_pid/stat"; }  # utime + stime
rss_kb() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$app_pid/status"; }
# Frames shown so far: the first word of the frame log.
frames() { od -An -t u8 -N 8 "$work/presents" | tr -d ' '; }
# Sorted numbers in, "median M, min A, max B, p5 C, p95 D" out.
spread() {
  sort -n | awk -v f="$1" '{ v[NR] = $1 }
    END {
      if (NR == 0) { print "no data"; exit }
      printf "median " f ", min " f ", max " f ", p5 " f ", p95 " f "\n", v[int((NR + 1) / 2)], v[1], v[NR], v[int(NR * 0.05) + 1], v[int(NR * 0.95) + (NR * 0.95 == int(NR * 0.95) ? 0 : 1)]
    }'
}

startxvfb || exit 1

PRESENTLOG_FILE=$work/presents LD_PRELOAD=$shim "$program" >"$work/out" 2>"$work/err" &
app_pid=$!
win=
for _ in $(seq 200); do
  win=$(xdotool search --onlyvisible --name '^Zembrola$' 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$win" ] || { echo "the window did not appear"; cat "$work/err"; exit 1; }
xdotool mousemove --window "$win" 256 200
sleep 1

clk=$(getconf CLK_TCK)
half=$((seconds / 2))
: >"$work/rss"
sample() {  # seconds; notes VmRSS once a second
  local s
  for s in $(seq "$1"); do
    sleep 1
    rss_kb >>"$work/rss"
  done
}

t0=$(now_ns)
c0=$(ticks)
f0=$(frames)
sample "$half"
t1=$(now_ns)
c1=$(ticks)

# Stir: the left button held, the pointer moving around the lower half.
xdotool mousemove --window "$win" 100 380 mousedown 1
(
  for s in $(seq $(((seconds - half) * 2))); do
    case $((s % 4)) in
      0) xdotool mousemove --window "$win" 100 380 ;;
      1) xdotool mousemove --window "$win" 400 300 ;;
      2) xdotool mousemove --window "$win" 420 470 ;;
      3) xdotool mousemove --window "$win" 150 250 ;;
    esac
    sleep 0.5
  done
) &
stirrer=$!
sample $((seconds - half))
t2=$(now_ns)
c2=$(ticks)
f2=$(frames)
wait "$stirrer"
xdotool mouseup 1
hwm=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$app_pid/status")
threads=$(awk '$1 == "Threads:" { print $2 }' "/proc/$app_pid/status")
total=$(ticks)
started=$(awk '{ sub(/.*\) /, ""); print $20 }' "/proc/$app_pid/stat")
uptime_s=$(awk '{ print $1 }' /proc/uptime)

# The frame log: a count, then one CLOCK_MONOTONIC reading in nanoseconds
# per frame; the frames of the measured span are those numbered f0 to f2.
od -An -t u8 -v -j $((8 + f0 * 8)) -N $(((f2 - f0) * 8)) "$work/presents" |
  tr -s ' ' '\n' | sed '/^$/d' >"$work/times"
awk -v per="$work/persecond" -v gaps="$work/gaps" '
  NR == 1 { first = $1 }
  NR > 1 { printf "%.3f\n", ($1 - prev) / 1e6 > gaps }
  { prev = $1; ++count[int(($1 - first) / 1e9)] }
  END { whole = int((prev - first) / 1e9); for (s = 0; s < whole; ++s) print count[s] + 0 > per }
' "$work/times"

echo "desktop benchmark: $program, $seconds s on Xvfb 1024x768x24, $(nproc) cores"
awk -v clk="$clk" -v t0="$t0" -v t1="$t1" -v t2="$t2" -v c0="$c0" -v c1="$c1" -v c2="$c2" \
  -v total="$total" -v started="$started" -v up="$uptime_s" 'BEGIN {
  rest = 100 * (c1 - c0) / clk / ((t1 - t0) / 1e9)
  stir = 100 * (c2 - c1) / clk / ((t2 - t1) / 1e9)
  all = 100 * (c2 - c0) / clk / ((t2 - t0) / 1e9)
  life = 100 * total / clk / (up - started / clk)
  printf "cpu, share of one core: %.1f%% measured (%.1f%% at rest, %.1f%% stirred); %.1f%% over the whole life incl. start-up\n", all, rest, stir, life
}'

echo "frames shown: $((f2 - f0)) in $(awk -v d=$((t2 - t0)) 'BEGIN { printf "%.2f", d / 1e9 }') s"
echo "frames per second, each whole second: $(spread %d <"$work/persecond")"
echo "frame interval ms: $(spread %.2f <"$work/gaps")"
sort -n "$work/rss" | awk -v hwm="$hwm" -v threads="$threads" '
  { v[NR] = $1 }
  END { printf "memory: peak VmHWM %d kB; VmRSS over %d samples min %d kB, max %d kB (spread %d kB); %d threads\n", hwm, NR, v[1], v[NR], v[NR] - v[1], threads }'
awk '{ printf "  %s", $1 } END { print "" }' "$work/rss" | sed 's/^/VmRSS kB each second:/'
