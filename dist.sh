#!/usr/bin/env bash
# Makes every release artefact in dist/: the Debian package, the Windows
# installer and zip, the web page as a zip, and SHA256SUMS over them
# (`cd dist && sha256sum -c SHA256SUMS`). Each is built in a tree of its own,
# build/dist-deb, build/dist-windows and build/dist-web (presets of the same
# names), without the tests, apart from the trees that test.sh builds.
# Run by sh (`sh ./dist.sh`), it starts again under bash.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
source tools/tree.sh

# `./dist.sh deb-arm64`: the Debian package for arm64 alone, cross-built in
# build/dist-deb-arm64, into dist/.
if [ "${1:-}" = deb-arm64 ]; then
  ensure_architecture arm64
  ensure_packages "${build_packages[@]}" "${deb_packages[@]}" "${deb_arm64_packages[@]}"
  tree dist-deb-arm64
  cpack --preset dist-deb-arm64 >/dev/null
  deb=build/dist-deb-arm64/zembrola_$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' \
    build/dist-deb-arm64/CMakeCache.txt)_arm64.deb
  mkdir -p dist
  cp "$deb" dist/
  ls -l "dist/$(basename "$deb")"
  exit 0
fi
ensure_packages "${build_packages[@]}" "${deb_packages[@]}" "${dist_packages[@]}"

echo "== Debian package"
tree dist-deb
cpack --preset dist-deb >/dev/null
# The version, as project() in CMakeLists.txt sets it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/dist-deb/CMakeCache.txt)
[ -n "$version" ] || { echo "no CMAKE_PROJECT_VERSION in build/dist-deb/CMakeCache.txt" >&2; exit 1; }

# The build runs its icon tool under wine, in the tree's own configuration.
# Wine's services are started here, before the build, whose output they
# would otherwise hold open, and ended at the close.
echo "== Windows installer and zip"
export WINEPREFIX=$PWD/build/dist-windows/wineprefix WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true' EXIT
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true
wineserver -p >/dev/null 2>&1 </dev/null
wineboot -i >/dev/null 2>&1 </dev/null || true
tree dist-windows
cpack --preset dist-windows >/dev/null

# The page folder as the build leaves it, whatever it holds, with the
# licence beside it, under one folder named after the version.
echo "== Web page"
tree dist-web
web=zembrola-$version-web
rm -rf "build/dist-web/$web"
cp -r build/dist-web/page "build/dist-web/$web"
cp LICENSE "build/dist-web/$web/"
rm -f "build/dist-web/$web.zip"
(cd build/dist-web && cmake -E tar cf "$web.zip" --format=zip "$web")

rm -rf dist
mkdir dist
cp "build/dist-deb/zembrola_${version}_$(sed -n 's/^ZEMBROLA_DEB_ARCH:INTERNAL=//p' build/dist-deb/CMakeCache.txt).deb" \
  "build/dist-windows/zembrola-$version-win64.exe" "build/dist-windows/zembrola-$version-win64.zip" \
  "build/dist-web/$web.zip" dist/
(cd dist && sha256sum -- * >SHA256SUMS && sha256sum -c --quiet SHA256SUMS)
echo "== dist/"
ls -l dist
