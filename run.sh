#!/usr/bin/env bash
# Builds Zembrola and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
ensure_packages "${build_packages[@]}"

cmake -S . -B build/run -DCMAKE_BUILD_TYPE=Release -DZEMBROLA_TESTS=OFF -DZEMBROLA_BENCH=OFF >/dev/null
cmake --build build/run --target zembrola -j"$(nproc)"
exec build/run/app/zembrola
