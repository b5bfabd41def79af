#!/usr/bin/env bash
# Whether the desktop program holds up over a long run: the window runs for
# MINUTES while real mouse events (xdotool) stir it without pause, dragging
# with the left and the right button inside and outside the window, clicking
# the middle button and turning the wheel. Every 10 s it notes resident
# memory, open file descriptors and frames shown, then reports their growth
# and judges it: memory and descriptors flat after the first minute, 60
# frames per second. With --check it fails when a target is missed.
#
#   desktop_longrun.sh [--check] [BUILD_DIR] [MINUTES]
#
# BUILD_DIR as for desktop_bench.sh (default build/bench-desktop); MINUTES
# defaults to 10.
set -u

source "$(dirname "$0")/benchsession.sh" "$@"
minutes=${args[0]:-10}
every=10

startprogram || exit 1

# One round of stirring, about 6 s: a left drag that leaves the window and
# comes back, a right drag, a middle click that flips the pull, wheel turns.
stirround() {
  xdotool mousemove --window "$win" 100 380 mousedown 1
  for p in "400 300" "420 470"; do
    xdotool mousemove --window "$win" $p
    sleep 0.5
  done
  # Outside the window, in screen pixels: the drawing area lies at (256, 128).
  for p in "10 700" "1010 20"; do
    xdotool mousemove $p
    sleep 0.5
  done
  xdotool mousemove --window "$win" 150 250
  sleep 0.5
  xdotool mouseup 1
  xdotool mousemove --window "$win" 256 400 mousedown 3
  for p in "300 300" "200 450" "256 256"; do
    xdotool mousemove --window "$win" $p
    sleep 0.5
  done
  xdotool mouseup 3
  xdotool click 2
  xdotool click --repeat 3 --delay 100 4 click --repeat 3 --delay 100 5
  sleep 1
  echo round
}
(
  while kill -0 "$app_pid" 2>/dev/null; do stirround; done
) >"$work/stir.log" 2>&1 &
stirrer=$!

echo "long run: $minutes min of $program on Xvfb 1024x768x24, stirred throughout, $(nproc) cores"
: >"$work/samples"
t0=$(now_ns)
f0=$(frames)
samples=$((minutes * 60 / every))
for i in $(seq "$samples"); do
  sleep "$every"
  kill -0 "$app_pid" 2>/dev/null || { echo "the program ended early"; cat "$work/err"; exit 1; }
  line="$((i * every)) $(rss_kb) $(descriptors) $(frames) $(now_ns)"
  echo "$line" >>"$work/samples"
  echo "$line" | awk '{ printf "  %5d s  VmRSS %d kB  %d descriptors  %d frames\n", $1, $2, $3, $4 }'
done
kill "$stirrer" 2>/dev/null
xdotool mouseup 1 mouseup 3 2>/dev/null

# Growth is counted from the first sample after a minute, when start-up and
# the first stirring have settled.
settle=$((60 / every))
read -r rssfirst rsssettled rsslast rssmin rssmax fdmin fdmax fdlast slowest <<<"$(awk -v settle="$settle" -v f0="$f0" -v t0="$t0" '
  NR == 1 { rfirst = $2; rmin = $2; rmax = $2; dmin = $3; dmax = $3 }
  NR == settle { rsettled = $2 }
  { if ($2 < rmin) rmin = $2; if ($2 > rmax) rmax = $2
    if ($3 < dmin) dmin = $3; if ($3 > dmax) dmax = $3
    fps = ($4 - pf) / (($5 - pt) / 1e9); if (NR == 1) fps = ($4 - f0) / (($5 - t0) / 1e9)
    if (NR == 1 || fps < slow) slow = fps
    pf = $4; pt = $5; rlast = $2; dlast = $3 }
  END { if (rsettled == "") rsettled = rfirst
        printf "%d %d %d %d %d %d %d %d %.1f\n", rfirst, rsettled, rlast, rmin, rmax, dmin, dmax, dlast, slow }
' "$work/samples")"
fps=$(awk -v f="$(($(tail -n 1 "$work/samples" | cut -d' ' -f4) - f0))" \
  -v t="$(($(tail -n 1 "$work/samples" | cut -d' ' -f5) - t0))" 'BEGIN { printf "%.2f", f / (t / 1e9) }')
growth=$((rsslast - rsssettled))

echo "VmRSS kB: first $rssfirst, after a minute $rsssettled, last $rsslast, min $rssmin, max $rssmax"
echo "open descriptors: first $(head -n 1 "$work/samples" | cut -d' ' -f3), last $fdlast, min $fdmin, max $fdmax"
echo "stirring: $(grep -c '^round$' "$work/stir.log") rounds, $(grep -vc '^round$' "$work/stir.log") lines of complaint from xdotool"
echo "frames per second: $fps over the run, $slowest in the slowest ${every}-second span"
echo "judged against the targets:"
judge "memory growth" "$growth kB after the first minute" "<= 1024 kB" "$growth <= 1024"
judge "open descriptors" "$fdmin..$fdmax" "the same throughout" "$fdmin == $fdmax"
judge "frames per second" "$fps, slowest span $slowest" "average >= 59, each span >= 55" \
  "$fps >= 59 && $slowest >= 55"
[ "$check" -eq 0 ] || [ "$missed" -eq 0 ]
