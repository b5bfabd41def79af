#!/usr/bin/env bash
# soak.sh [--expect N=STATE]... [--lanes W]... FRAMES PEERFRAMES SOAK [PEER...]:
# runs SOAK for FRAMES frames and each PEER for PEERFRAMES frames, and SOAK
# again for PEERFRAMES frames with its particle update capped to each lane
# width W, all at once, and requires that every one passes, that all report
# the same state after PEERFRAMES frames, and that every run that reports a
# state after N frames of an --expect reports STATE there.
set -euo pipefail
usage() {
  echo "usage: soak.sh [--expect N=STATE]... [--lanes W]... FRAMES PEERFRAMES SOAK [PEER...]" >&2
  exit 2
}
expected=()
while [ "$#" -gt 0 ] && [ "$1" = --expect ]; do
  [ "$#" -ge 2 ] && [[ $2 =~ ^[0-9]+=[0-9a-f]+$ ]] || usage
  expected+=("$2")
  shift 2
done
lanes=()
while [ "$#" -gt 0 ] && [ "$1" = --lanes ]; do
  [ "$#" -ge 2 ] && [[ $2 =~ ^[048]$ ]] || usage
  lanes+=("$2")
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
# Each run: the binary, then its own options.
runs=("$1")
for bin in "${@:2}"; do runs+=("$bin"); done
for width in "${lanes[@]}"; do runs+=("$1 --lanes $width"); done
i=0
for run in "${runs[@]}"; do
  n=$frames
  if [ "$i" -gt 0 ]; then n=$peerframes; fi
  bin=${run%% --lanes *}
  extra=()
  if [ "$bin" != "$run" ]; then extra=(--lanes "${run##* --lanes }"); fi
  "$bin" "${extra[@]}" --frames "$n" --checkpoint "$peerframes" >"$work/$i.out" 2>&1 &
  pids+=("$!")
  i=$((i + 1))
done
status=0
i=0
for run in "${runs[@]}"; do
  wait "${pids[$i]}" || { echo "FAILED: $run"; status=1; }
  pids[$i]=""
  sed "s|^|$run: |" "$work/$i.out"
  i=$((i + 1))
done
[ "$status" -eq 0 ] || exit 1

states=$(grep -h "^after $peerframes frames: state " "$work"/*.out | sort -u | wc -l || true)
reached=$(grep -l "^after $peerframes frames" "$work"/*.out | wc -l || true)
if [ "$states" -ne 1 ] || [ "$reached" -ne "${#runs[@]}" ]; then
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
echo "all ${#runs[@]} runs agree after $peerframes frames; $(($(date +%s) - start)) s"
