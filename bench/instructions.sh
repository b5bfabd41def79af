#!/usr/bin/env bash
# Instructions per settled frame, counted by callgrind: repeatable to the
# instruction on a busy machine, where timings are not.
#
#   bench/instructions.sh [HEADLESS_DRIVER] [FROM] [TO]
#
# Runs the headless driver's idle start-up scene for FROM and for TO frames
# (default 600 and 1000: the pool has settled by 600) and prints the
# difference divided by TO - FROM, for the whole frame and for its parts, so
# the start-up and the dump drop out. Needs valgrind.
set -euo pipefail

driver=${1:-build/bench/tools/headless/zembrola-headless}
from=${2:-600}
to=${3:-1000}
command -v valgrind > /dev/null || { echo "needs valgrind (Debian's valgrind)" >&2; exit 2; }
[ -x "$driver" ] || { echo "no driver at $driver: build the zembrola-headless target" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The inclusive instructions of each function named below, from one run.
count() {
  valgrind --tool=callgrind --dump-line=no --callgrind-out-file="$work/$1.out" "$driver" --frames "$1" \
    --dump /dev/null > /dev/null 2>&1
  callgrind_annotate --inclusive=yes --show-percs=no --threshold=100 "$work/$1.out" 2> /dev/null |
    awk '
      /PROGRAM TOTALS/ { gsub(",", "", $1); print "frame", $1 }
      $2 != "=>" && /zembrola::(simulateframe|updatebodies|applypointerforces|drawframe|drawoverlay|drawdensity|drawmarker)\(/ {
        name = $2; sub(/\(.*/, "", name); sub(/.*::/, "", name); gsub(",", "", $1); print name, $1
      }'
}

count "$from" > "$work/from"
count "$to" > "$work/to"
frames=$((to - from))
echo "instructions per settled frame, frames $from to $to of $driver:"
awk -v n="$frames" '
  NR == FNR { before[$1] = $2; next }
  { printf "  %-20s %10.0f\n", $1, ($2 - before[$1]) / n }' "$work/from" "$work/to"
