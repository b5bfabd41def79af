#!/usr/bin/env bash
# Builds and runs every test; `./test.sh quick` only the unit and headless
# tests, in build/quick, with nothing installed beyond what the build needs,
# GoogleTest and libpng (which reads the pictures back).
#
# Seven trees: build/clang (everything the release tree builds, with Clang: its
# unit tests and the recorded run prove the same results), build/asan
# (Debug with AddressSanitizer and UndefinedBehaviorSanitizer; any undefined
# behaviour fails the run), build/windows (cross-built for Windows with
# MinGW-w64; its tests and its installer test run under wine), build/web
# (WebAssembly: the page and the headless driver for node), build/arm64
# (cross-built for 64-bit ARM Linux; its unit tests and a 5,000-frame soak
# run under qemu where this machine can run arm64 programs), build/deb (the
# Debian package) and build/release (Release with GCC, the desktop program,
# its end-to-end tests, those of the Windows program under wine, the install
# test, lintian on the Debian package and that package installed, run and
# purged in clean Debian 12 and 13 roots). The release tree's determinism
# test runs the headless drivers of the first five and its own and compares
# their output byte for byte; its soak runs 50,000 frames of random pointer
# input beside the sanitizer build's 5,000 and compares their states. Then
# ./dist.sh runs in two clones of the last commit, which must make the same
# bytes, and, with Clang, build/fuzz fuzzes the two input readers. Every tree here is
# built with warnings as errors (the presets' ZEMBROLA_WERROR), by GCC and
# by Clang alike. `./test.sh arm64` builds and tests the arm64 tree alone.
# Run by sh (`sh ./test.sh`), it starts again under bash.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
source tools/tree.sh
jobs=$(nproc)

# Whether this machine runs arm64 programs as its own, through qemu: some
# tests start the driver themselves, so the build's emulator setting is not
# enough. binfmt_misc is mounted where it is not (nothing mounts it without
# systemd) and qemu's entry enabled; both need root.
arm64_runs() {
  local binfmt=/proc/sys/fs/binfmt_misc sudo=()
  [ "$(uname -m)" = aarch64 ] && return 0
  [ "$(id -u)" -eq 0 ] || sudo=(sudo -n)
  if [ ! -e "$binfmt/status" ]; then
    "${sudo[@]}" mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || return 1
  fi
  if ! grep -qx enabled "$binfmt/qemu-aarch64" 2>/dev/null; then
    "${sudo[@]}" update-binfmts --enable qemu-aarch64 >/dev/null 2>&1 || return 1
  fi
  grep -qx enabled "$binfmt/qemu-aarch64" 2>/dev/null
}

# The arm64 tree, cross-built; its tests under qemu.
arm64_tests() {
  if arm64_runs; then
    ctest --preset arm64 -j"$jobs"
  else
    echo "SKIPPED: this machine cannot run arm64 programs (binfmt_misc and qemu-aarch64 need root)"
    [ "${1:-}" != --required ] || exit 1
  fi
}

case ${1:-} in
  "") ;;
  quick)
    # GCC's Release build without the window (no SDL, no X) and without the
    # soak: under a minute of tests on a built tree.
    ensure_packages "${build_packages[@]}" libgtest-dev libpng-dev
    echo "== Quick tree: the unit and headless tests"
    buildtree quick
    ctest --preset quick -j"$jobs"
    exit
    ;;
  arm64)
    ensure_architecture arm64
    ensure_packages "${build_packages[@]}" "${arm64_packages[@]}"
    echo "== arm64 tree (cross build)"
    buildtree arm64
    echo "== Tests of the arm64 tree, under qemu"
    arm64_tests --required
    exit 0
    ;;
  *)
    echo "usage: ./test.sh [quick|arm64]" >&2
    exit 2
    ;;
esac

ensure_architecture arm64
ensure_packages "${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" \
  "${web_packages[@]}" "${deb_packages[@]}" "${arm64_packages[@]}"

echo "== Clang tree"
buildtree clang

echo "== Sanitizer tree"
buildtree asan

# Built before the release tree, whose comparison runs its headless driver
# and whose end-to-end tests run its program. Wine starts once, here, in the
# tree's own configuration (slow the first time), and is ended at the close.
# The build and the unit tests run a hundred short wine programs (the test
# discovery, the tests): one persistent wine server for all of them, with
# wine's own services started here rather than by the first program, whose
# output they would hold open. Without it, a program may meet the server
# as it shuts down after the previous one, and fail.
echo "== Windows tree (cross build)"
export WINEPREFIX=$PWD/build/windows/wineprefix WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true' EXIT
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true
wineserver -p >/dev/null 2>&1 </dev/null
wineboot -i >/dev/null 2>&1 </dev/null || true
buildtree windows

# The page and the driver under node; the browser test's puppeteer-core as
# pinned in its lock file (it drives Debian's Chromium and downloads none).
echo "== WebAssembly tree"
buildtree web
ensure_npm
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web --no-audit --no-fund --loglevel=error

# The Debian package, which the release tree's package tests check with
# lintian and install in clean Debian roots.
echo "== Debian package"
buildtree deb
cpack --preset deb >/dev/null
# The arm64 package, where its arm64 libraries are installed: they are many
# (deb_arm64_packages), so the whole run does not install them, ./dist.sh
# deb-arm64 does. The release tree checks it as it checks the other.
if [ -z "$(missing_packages "${deb_arm64_packages[@]}")" ]; then
  echo "== Debian package for arm64"
  buildtree deb-arm64
  cpack --preset deb-arm64 >/dev/null
fi

# For arm64, built on any machine: the release tree's comparison runs its
# driver under qemu.
echo "== arm64 tree (cross build)"
buildtree arm64

# The release tree's determinism test runs the headless drivers of the
# clang, asan, windows, web and arm64 trees beside its own; its soak runs the
# sanitizer build's soak.
echo "== Release tree"
buildtree release

echo "== Tests under the sanitizers"
ctest --preset asan -j"$jobs"

# The unit tests and the recorded run, not the desktop tests and the soak,
# which the release tree runs on the GCC build.
echo "== Tests of the Clang tree"
ctest --preset clang -j"$jobs"

echo "== Tests of the Windows tree, under wine"
# Each test once: a test that fails now and then is a fault to find, not to
# hide by running it again.
ctest --preset windows -E install_wine
# The installer's test waits for its processes with wineserver -w, which
# needs a server that ends when they do.
wineserver -k
ctest --preset windows -R install_wine
wineserver -w

echo "== Tests of the WebAssembly tree: the driver under node, the page in Chromium"
ctest --preset web

echo "== Tests of the arm64 tree, under qemu"
arm64_tests

echo "== Tests of the release tree"
ctest --preset release

# The release files as a distribution checks them: every artefact made in
# two fresh clones of the last commit (not of changes not yet committed), in
# different folders, a minute apart and in different time zones, gives the
# same SHA256SUMS; `./dist.sh deb` alone the same .deb; and none needs wine.
echo "== Release files: the same bytes from two clones"
bash tests/e2e/reproducible_test.sh "$PWD" "$PWD/build/reproducible"

# The two input readers under libFuzzer, for a bounded time each (the fuzz
# preset's ZEMBROLA_FUZZ_SECONDS); what they find stays in build/fuzz/tests/fuzz/corpus.
if command -v clang++ >/dev/null; then
  echo "== Fuzzing the input readers"
  # The sanitizer and fuzzer runtime of the installed Clang's own version.
  ensure_packages "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
  buildtree fuzz
  ctest --preset fuzz -j"$jobs"
fi
