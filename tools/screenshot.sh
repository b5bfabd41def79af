#!/usr/bin/env bash
# Makes the still picture of the program, docs/screenshot.png (the README's
# animation is tools/animation.sh's), with the program's own drawing: the
# headless driver runs the start-up scene (seed 1) through a scripted stir
# and writes the last frame.
#
#   tools/screenshot.sh [BUILD_DIR]
#
# BUILD_DIR (default build/run, the tree ./run.sh makes) gets the driver
# built when it lacks it.
# Run by sh (`sh tools/screenshot.sh`), it starts again under bash.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/run}
driver=$build/tools/headless/zembrola-headless
if [ ! -x "$driver" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEMBROLA_TESTS=OFF -DZEMBROLA_BENCH=OFF >/dev/null
  cmake --build "$build" --target zembrola-headless -j2
fi

script=$(mktemp)
trap 'rm -f "$script"' EXIT
# Two and a half seconds for the pool to settle, then two seconds with the
# left button held a little above it: the liquid swirls around the pointer
# and the rest is flung across the window. The clock advances 16, 17, 17 ms
# as the program paces its frames.
awk 'BEGIN {
  ms = 0
  for (f = 0; f < 150 + 120; ++f) {
    print 256, 400, (f >= 150 ? 1 : 0), 0, 0, 0, ms
    ms += (f % 3 == 0) ? 16 : 17
  }
}' >"$script"
"$driver" --pointer "$script" --png docs/screenshot.png --dump /dev/null
echo "wrote docs/screenshot.png"
