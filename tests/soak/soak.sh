#!/usr/bin/env bash
# soak.sh FRAMES PEERFRAMES SOAK [PEER...]: runs SOAK for FRAMES frames and
# each PEER for PEERFRAMES frames, all at once, and requires that every one
# passes and that all report the same state after PEERFRAMES frames.
set -u
frames=$1 peerframes=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

start=$(date +%s)
pids=()
i=0
for bin in "$@"; do
  n=$frames
  [ "$i" -gt 0 ] && n=$peerframes
  "$bin" --frames "$n" --checkpoint "$peerframes" >"$work/$i.out" 2>&1 &
  pids+=($!)
  i=$((i + 1))
done
status=0
i=0
for bin in "$@"; do
  wait "${pids[$i]}" || { echo "FAILED: $bin"; status=1; }
  sed "s|^|$bin: |" "$work/$i.out"
  i=$((i + 1))
done
[ "$status" -eq 0 ] || exit 1

states=$(grep -h "^after $peerframes frames: state " "$work"/*.out | sort -u | wc -l)
if [ "$states" -ne 1 ] || [ "$(grep -l "^after $peerframes frames" "$work"/*.out | wc -l)" -ne "$#" ]; then
  echo "the builds reach different states after $peerframes frames (replay with zembrola-pointergen and compare zembrola-headless dumps)"
  exit 1
fi
echo "all $# builds agree after $peerframes frames; $(($(date +%s) - start)) s"
