#!/usr/bin/env bash
# Builds Zembrola and starts it.
# Run by sh (`sh ./run.sh`), it starts again under bash.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
ensure_packages "${build_packages[@]}"

source tools/tree.sh
buildtree run
exec build/run/app/zembrola
