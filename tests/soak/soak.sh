#!/usr/bin/env bash
# soak.sh [--expect N=STATE]... FRAMES PEERFRAMES SOAK [PEER...]: runs SOAK
# for FRAMES frames and each PEER for PEERFRAMES frames, all at once, and
# requires that every one passes, that all report the same state after
# PEERFRAMES frames, and that every run that reports a state after N frames
# of an --expect reports STATE there.
set -euo pipefail
usage() {
  echo "usage: soak.sh [--expect N=STATE]... FRAMES PEERFRAMES SOAK [PEER...]" >&2
  exit 2
}
expected=()
while [ "$#" -gt 0 ] && [ "$1" = --expect ]; do
  [ "$#" -ge 2 ] && [[ $2 =~ ^[0-9]+=[0-9a-f]+$ ]] || usage
  expected+=("$2")
  shift 2
done
[ "$#" -ge 3 ] || usage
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
for pin in "${expected[@]}"; do
  n=${pin%%=*} state=${pin#*=}
  found=$(grep -h "^after $n frames: state " "$work"/*.out | sort -u || true)
  if [ -z "$found" ]; then
    echo "no run reached $n frames: its recorded state is not checked"
  elif [ "$found" != "after $n frames: state $state" ]; then
    echo "the state after $n frames is not the recorded $state: the motion or the picture has changed"
    exit 1
  fi
done
echo "all $# builds agree after $peerframes frames; $(($(date +%s) - start)) s"
