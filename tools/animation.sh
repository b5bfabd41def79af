#!/usr/bin/env bash
# Makes the README's animation, docs/stir.gif, from the program's own
# drawing: the start-up scene (seed 1) settles, then a scripted stir pulls the
# liquid around in a circle, gathers it into a ball with gravity off, blows
# the ball apart with a middle click and lets it rain down again.
# tools/frames/ writes every fourth frame of the stir; ffmpeg (Debian's
# `ffmpeg`) halves them to 256 x 256 and makes a looping GIF at 15 frames
# per second with one palette for all of it (under 2 MB).
#
#   tools/animation.sh [BUILD_DIR]
#
# BUILD_DIR (default build/run, the tree ./run.sh makes) gets the frame
# writer built.
# Run by sh (`sh tools/animation.sh`), it starts again under bash.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages "${build_packages[@]}" "${animation_packages[@]}"
build=${1:-build/run}
if [ ! -f "$build/CMakeCache.txt" ]; then
  if [ "$build" = build/run ]; then
    cmake --preset run >/dev/null
  else
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEMBROLA_TESTS=OFF -DZEMBROLA_BENCH=OFF >/dev/null
  fi
fi
cmake --build "$build" --target zembrola-frames -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
settle=150
# One pointer line a frame: x y left right middle wheel ms. The clock
# advances 16, 17, 17 ms as the program paces its frames.
awk -v settle="$settle" 'BEGIN {
  ms = 0; pi = 3.14159265358979
  for (f = 0; f < settle + 390; ++f) {
    t = f - settle; x = 256; y = 400; left = 0; right = 0; middle = 0
    if (t >= 0 && t < 150) {          # 2.5 s: circle with the left button
      a = 2 * pi * t / 150
      x = int(256 + 120 * sin(a)); y = int(300 - 120 * cos(a)); left = 1
    } else if (t >= 150 && t < 180) { # let go
      x = 256; y = 180
    } else if (t >= 180 && t < 290) { # gather with the right button, no gravity
      x = int(140 + 232 * (t - 180) / 110); y = 180; right = 1
    } else if (t >= 290 && t < 330) { # a middle click turns it into a push
      x = 372; y = 180; right = 1; middle = (t == 290)
    } else if (t >= 330) {            # let go: it rains down
      x = 372; y = 180; middle = (t == 380)
    }
    print x, y, left, right, middle, 0, ms
    ms += (f % 3 == 0) ? 16 : 17
  }
}' >"$work/stir.pointer"
"$build/tools/frames/zembrola-frames" "$work/stir.pointer" 4 "$settle" "$work/frame" >/dev/null
ffmpeg -loglevel error -y -framerate 15 -i "$work/frame%05d.png" \
  -vf "scale=256:256:flags=area,split[a][b];[a]palettegen=max_colors=64:stats_mode=full[p];[b][p]paletteuse=dither=none" \
  -loop 0 "$work/stir.gif"
mv "$work/stir.gif" docs/stir.gif
echo "wrote docs/stir.gif ($(stat -c %s docs/stir.gif) bytes)"
