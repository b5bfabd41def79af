#!/usr/bin/env bash
# soak.sh FRAMES PEERFRAMES SOAK [PEER...]: runs SOAK for FRAMES frames and
# each PEER for PEERFRAMES frames, all at once, and requires that every one
# passes and that all report the same state after PEERFRAMES frames.
set -euo pipefail
if [ "$#" -lt 3 ]; then
  echo "usage: soak.sh FRAMES PEERFRAMES SOAK [PEER...]" >&2
  exit 2
fi
frames=$1 peerframes=$2
shift 2
work=$(mktemp -d)

# The runs still going (an entry is cleared once waited for). If this script
# ends early, killed or failing, they are ended with it rather than left to
# soak on.
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

start=$(date +%s)
i=0
for bin in "$@"; do
  n=$frames
  if [ "$i" -gt 0 ]; then n=$peerframes; fi
  "$bin" --frames "$n" --checkpoint "$peerframes" >"$work/$i.out" 2>&1 &
  pids+=("$!")
  i=$((i + 1))
done
status=0
i=0
for bin in "$@"; do
  wait "${pids[$i]}" || { echo "FAILED: $bin"; status=1; }
  pids[$i]=""
  sed "s|^|$bin: |" "$work/$i.out"
  i=$((i + 1))
done
[ "$status" -eq 0 ] || exit 1

states=$(grep -h "^after $peerframes frames: state " "$work"/*.out | sort -u | wc -l || true)
reached=$(grep -l "^after $peerframes frames" "$work"/*.out | wc -l || true)
if [ "$states" -ne 1 ] || [ "$reached" -ne "$#" ]; then
  echo "the builds reach different states after $peerframes frames (replay with zembrola-pointergen and compare zembrola-headless dumps)"
  exit 1
fi
echo "all $# builds agree after $peerframes frames; $(($(date +%s) - start)) s"
