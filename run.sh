#!/usr/bin/env bash
# Builds Zembrola and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
ensure_packages "${build_packages[@]}"

cmake --preset run >/dev/null
cmake --build --preset run -j"$(nproc)"
exec build/run/app/zembrola
