#!/usr/bin/env bash
# How much the desktop program costs while it runs: CPU as a share of one
# core, memory, and frames shown per second, measured from outside on a
# virtual X server. Not a test: it prints figures and judges them against the
# targets (60 frames per second, even frame gaps, at most 7% of one core at
# rest and 12% stirred, flat memory); with --check it fails when one is missed.
# The X server's share over the same spans is printed beside the program's:
# drawing costs it work too, but it is reported, not judged.
#
#   desktop_bench.sh [--check] [--scale K] [BUILD_DIR] [SECONDS]
#
# BUILD_DIR holds app/zembrola and tools/presentlog/libpresentlog.so (built
# there in Release when missing; default build/bench-desktop). The run lasts
# SECONDS (default 20) after a one-second warm-up: the first half with the
# liquid at rest, the second half stirred with the left button held. With
# --scale K the window is shown at K times the size, as on a desktop scaled
# K times (benchsession.sh).
set -u

source "$(dirname "$0")/benchsession.sh" "$@"
seconds=${args[0]:-20}

# Sorted numbers in, "median M, min A, max B, p5 C, p95 D" out.
spread() {
  sort -n | awk -v f="$1" '{ v[NR] = $1 }
    END {
      if (NR == 0) { print "no data"; exit }
      printf "median " f ", min " f ", max " f ", p5 " f ", p95 " f "\n", v[int((NR + 1) / 2)], v[1], v[NR], v[int(NR * 0.05) + 1], v[int(NR * 0.95) + (NR * 0.95 == int(NR * 0.95) ? 0 : 1)]
    }'
}

startprogram || exit 1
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
x0=$(ticks "$xvfb_pid")
f0=$(frames)
sample "$half"
t1=$(now_ns)
c1=$(ticks)
x1=$(ticks "$xvfb_pid")

# Stir: the left button held, the pointer moving around the lower half.
# Positions at 1x, scaled as the window is.
stirat() { xdotool mousemove --window "$win" $(($1 * scale)) $(($2 * scale)); }
stirat 100 380
xdotool mousedown 1
(
  for s in $(seq $(((seconds - half) * 2))); do
    case $((s % 4)) in
      0) stirat 100 380 ;;
      1) stirat 400 300 ;;
      2) stirat 420 470 ;;
      3) stirat 150 250 ;;
    esac
    sleep 0.5
  done
) &
stirrer=$!
sample $((seconds - half))
t2=$(now_ns)
c2=$(ticks)
x2=$(ticks "$xvfb_pid")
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

# share TICKS0 NS0 TICKS1 NS1: CPU between two readings, as a percentage of one core.
share() { awk -v c=$((${3} - ${1})) -v t=$((${4} - ${2})) -v clk="$clk" 'BEGIN { printf "%.1f", 100 * c / clk / (t / 1e9) }'; }
# nth FILE Q: the Q-quantile (0..1) of the numbers in FILE.
nth() { sort -n "$1" | awk -v q="$2" '{ v[NR] = $1 } END { i = int(NR * q + 0.999999); if (i < 1) i = 1; print v[i] }'; }
rest=$(share "$c0" "$t0" "$c1" "$t1")
stir=$(share "$c1" "$t1" "$c2" "$t2")
all=$(share "$c0" "$t0" "$c2" "$t2")
xrest=$(share "$x0" "$t0" "$x1" "$t1")
xstir=$(share "$x1" "$t1" "$x2" "$t2")
xall=$(share "$x0" "$t0" "$x2" "$t2")
life=$(awk -v clk="$clk" -v total="$total" -v started="$started" -v up="$uptime_s" \
  'BEGIN { printf "%.1f", 100 * total / clk / (up - started / clk) }')

echo "desktop benchmark: $program, $seconds s on Xvfb $((1024 * scale))x$((768 * scale))x24 at scale $scale, $(nproc) cores"
echo "cpu, share of one core: $all% measured ($rest% at rest, $stir% stirred); $life% over the whole life incl. start-up"
echo "cpu of the X server over the same spans: $xall% ($xrest% at rest, $xstir% stirred)"
echo "frames shown: $((f2 - f0)) in $(awk -v d=$((t2 - t0)) 'BEGIN { printf "%.2f", d / 1e9 }') s"
echo "frames per second, each whole second: $(spread %d <"$work/persecond")"
echo "frame interval ms: $(spread %.2f <"$work/gaps")"
sort -n "$work/rss" | awk -v hwm="$hwm" -v threads="$threads" '
  { v[NR] = $1 }
  END { printf "memory: peak VmHWM %d kB; VmRSS over %d samples min %d kB, max %d kB (spread %d kB); %d threads\n", hwm, NR, v[1], v[NR], v[NR] - v[1], threads }'
awk '{ printf "  %s", $1 } END { print "" }' "$work/rss" | sed 's/^/VmRSS kB each second:/'

fpsmedian=$(nth "$work/persecond" 0.5)
fpslow=$(nth "$work/persecond" 0)
gap95=$(nth "$work/gaps" 0.95)
gapmax=$(nth "$work/gaps" 1)
growth=$(($(tail -n 1 "$work/rss") - $(head -n 1 "$work/rss")))
echo "judged against the targets:"
judge "frames per second" "median $fpsmedian, slowest second $fpslow" "median 59..61, each second >= 55" \
  "$fpsmedian >= 59 && $fpsmedian <= 61 && $fpslow >= 55"
judge "frame gaps" "p95 $gap95 ms, longest $gapmax ms" "p95 <= 25 ms, longest <= 50 ms" \
  "$gap95 <= 25 && $gapmax <= 50"
judge "cpu at rest" "$rest% of one core, X server $xrest%" "<= 7% (goal 5%)" "$rest <= 7"
judge "cpu stirred" "$stir% of one core, X server $xstir%" "<= 12% (goal 10%)" "$stir <= 12"
judge "memory growth" "$growth kB, first to last second" "<= 1024 kB" "$growth <= 1024"
[ "$check" -eq 0 ] || [ "$missed" -eq 0 ]
