#!/usr/bin/env bash
# Builds and runs every test.
#
# Three trees: build/clang (the headless driver built with Clang), build/asan
# (Debug with AddressSanitizer and UndefinedBehaviorSanitizer; any undefined
# behaviour fails the run) and build/release (Release with GCC, the desktop
# program, its end-to-end tests and the install test). The release tree's
# determinism test runs the headless drivers of all three and compares their
# output byte for byte; its soak runs 50,000 frames of random pointer input
# beside the sanitizer build's 5,000 and compares their states. Then, with
# Clang, build/fuzz fuzzes the two input readers.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
ensure_packages "${build_packages[@]}" "${test_packages[@]}"

jobs=$(nproc)
root=$PWD

echo "== Clang build of the headless driver"
cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DZEMBROLA_WINDOW=OFF -DZEMBROLA_TESTS=OFF -DZEMBROLA_BENCH=OFF >/dev/null
cmake --build build/clang --target zembrola-headless -j"$jobs"

echo "== Sanitizer tree"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DZEMBROLA_SANITIZE=ON \
  -DZEMBROLA_WINDOW=OFF -DZEMBROLA_TESTS=ON -DZEMBROLA_BENCH=OFF >/dev/null
cmake --build build/asan -j"$jobs"

echo "== Release tree"
peers="$root/build/asan/tools/headless/zembrola-headless;$root/build/clang/tools/headless/zembrola-headless"
# The release tree's soak runs the sanitizer build's soak beside its own.
soakpeer="$root/build/asan/tests/soak/zembrola-soak"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZEMBROLA_WINDOW=ON \
  -DZEMBROLA_TESTS=ON -DZEMBROLA_BENCH=ON "-DZEMBROLA_PEER_HEADLESS=$peers" \
  "-DZEMBROLA_PEER_SOAK=$soakpeer" >/dev/null
cmake --build build/release -j"$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== Tests under the sanitizers"
ctest --test-dir build/asan --output-on-failure -j"$jobs"

echo "== Tests of the release tree"
ctest --test-dir build/release --output-on-failure

# The two input readers under libFuzzer, for a bounded time each (the fuzz
# tree's ZEMBROLA_FUZZ_SECONDS); what they find stays in build/fuzz/tests/fuzz/corpus.
if command -v clang++ >/dev/null; then
  echo "== Fuzzing the input readers"
  ensure_packages libclang-rt-14-dev
  cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DZEMBROLA_SANITIZE=ON -DZEMBROLA_FUZZ=ON -DZEMBROLA_WINDOW=OFF -DZEMBROLA_TESTS=OFF \
    -DZEMBROLA_BENCH=OFF -DZEMBROLA_FUZZ_SECONDS=30 >/dev/null
  cmake --build build/fuzz --target scene_fuzz script_fuzz -j"$jobs"
  ctest --test-dir build/fuzz --output-on-failure -j"$jobs"
fi
