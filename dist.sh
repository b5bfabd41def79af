#!/usr/bin/env bash
# Makes the release files in dist/:
#
#   ./dist.sh [deb|windows|web|deb-arm64]...   (the first three when none is named)
#
#   deb      zembrola_VERSION_ARCH.deb, the Debian package (build/dist-deb)
#   deb-arm64  zembrola_VERSION_arm64.deb, the same cross-built for arm64
#            against multiarch libraries (build/dist-deb-arm64)
#   windows  zembrola-VERSION-win64.exe and .zip, the Windows installer and
#            the same files to unpack (build/dist-windows)
#   web      zembrola-VERSION-web.zip, the page's folder (build/dist-web)
#
# Each installs only the Debian packages it needs and builds only its own
# tree (the preset of the same name, without the tests); no Windows program
# runs, so none needs wine. The same commit makes the same bytes in any
# clone, folder, time and time zone: SOURCE_DATE_EPOCH is the last commit's
# time (unless it is set already), the zips and the package hold their files
# in a fixed order with fixed dates, and nothing built carries the build's
# folder or time.
#
# dist/ holds every artefact made from the sources as they are now, and
# SHA256SUMS covers exactly those (`cd dist && sha256sum -c SHA256SUMS`): an
# artefact not asked for this time stays when its tree last made it from the
# same sources, and is left out when the sources have changed since.
#
# It prints a line a step, then the files with their checksums; the build's
# own output goes to build/dist.log, which a failure names.
# Run by sh (`sh ./dist.sh`), it starts again under bash.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
source tools/ensure-packages.sh
source tools/tree.sh

kinds=(deb windows web deb-arm64)
usage() { echo "usage: ./dist.sh [deb|windows|web|deb-arm64]... (deb, windows and web when none is named)"; }
wanted=()
for argument in "$@"; do
  case $argument in
    deb | windows | web | deb-arm64)
      [[ " ${wanted[*]} " == *" $argument "* ]] || wanted+=("$argument") ;;
    -h | --help) usage; exit 0 ;;
    *) echo "./dist.sh: unknown artefact '$argument'" >&2; usage >&2; exit 2 ;;
  esac
done
[ ${#wanted[@]} -gt 0 ] || wanted=(deb windows web)

# What the bytes may depend on is the sources alone: not the time zone (a
# zip's dates are local time), the locale's sort order or the umask.
export TZ=UTC LC_ALL=C
umask 022

mkdir -p build
log=$PWD/build/dist.log
: >"$log"
# step MESSAGE COMMAND...: prints the message, runs the command with its
# output in the log, and stops at its failure with the log's last lines.
step() {
  local message=$1
  shift
  echo "$message"
  echo "=== $message: $*" >>"$log"
  if ! "$@" >>"$log" 2>&1 </dev/null; then
    echo "failed: ${message#"${message%%[! ]*}"}. The end of build/dist.log, which has the whole output:" >&2
    tail -n 25 "$log" | sed 's/^/  /' >&2
    exit 1
  fi
}

# The sources: the last commit, and what is changed beside it. An artefact's
# tree records the sources it was made from.
if git rev-parse --git-dir >/dev/null 2>&1; then
  commit=$(git rev-parse --short=12 HEAD)
  sources=$(git rev-parse HEAD)
  if [ -n "$(git status --porcelain)" ]; then
    changes=$({
      git diff HEAD --binary
      git ls-files -z -o --exclude-standard | sort -z | xargs -0 -r sha256sum --
    } | sha256sum | cut -c1-12)
    sources+="+$changes"
    commit+=" with changes $changes"
  fi
  : "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct)}"
else
  # Unpacked sources without their history: dated by the release day in
  # CMakeLists.txt, and never matched with an earlier run.
  commit="unknown (no git history)"
  sources=
  release=$(sed -n 's/^set(ZEMBROLA_RELEASE_DATE \([0-9-]*\))$/\1/p' CMakeLists.txt)
  : "${SOURCE_DATE_EPOCH:=$(date -u -d "$release 12:00" +%s)}"
fi
export SOURCE_DATE_EPOCH
echo "Making ${wanted[*]} from commit $commit, dated $(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M UTC')"

# The version, as project() in CMakeLists.txt sets it, from a configured tree.
version_of() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "build/$1/CMakeCache.txt"
}

# The files an artefact's tree makes, relative to the tree.
files_of() {  # kind version
  case $1 in
    deb | deb-arm64) echo "zembrola_$2_$(sed -n 's/^ZEMBROLA_DEB_ARCH:INTERNAL=//p' "$top/build/dist-$1/CMakeCache.txt").deb" ;;
    windows) echo "zembrola-$2-win64.exe zembrola-$2-win64.zip" ;;
    web) echo "zembrola-$2-web.zip" ;;
  esac
}

declare -A names=([deb]="Debian package" [windows]="Windows installer and zip" [web]="web page"
  [deb-arm64]="Debian package for arm64")

make_deb() {
  step "  building build/dist-deb" buildtree dist-deb
  step "  packing" cpack --preset dist-deb
}
make_deb_arm64() {
  step "  building build/dist-deb-arm64" buildtree dist-deb-arm64
  step "  packing" cpack --preset dist-deb-arm64
}
make_windows() {
  step "  building build/dist-windows" buildtree dist-windows
  step "  packing" cpack --preset dist-windows
}
make_web() {
  step "  building build/dist-web" buildtree dist-web
  local version web
  version=$(version_of dist-web)
  web=build/dist-web/zembrola-$version-web
  # The page folder as the build leaves it, whatever it holds, with the
  # licence beside it, under one folder named after the version.
  rm -rf "$web"
  cp -r build/dist-web/page "$web"
  cp LICENSE "$web/"
  step "  packing" cmake -DFOLDER="$web" -DZIP="$web.zip" -P cmake/zipfolder.cmake
}

for kind in "${wanted[@]}"; do
  echo "== ${names[$kind]}"
  [ "$kind" != deb-arm64 ] || step "  adding arm64 to dpkg's architectures" ensure_architecture arm64
  declare -n needed=dist_${kind//-/_}_packages
  missing=$(missing_packages "${needed[@]}" | tr '\n' ' ')
  [ -z "$missing" ] || step "  installing Debian packages: $missing" ensure_packages "${needed[@]}"
  unset -n needed
  tree=build/dist-$kind
  rm -f "$tree/dist-sources"
  "make_${kind//-/_}"
  version=$(version_of "dist-$kind")
  # What was made, from which sources, with the checksums that tell a file
  # changed since.
  (cd "$tree" && { echo "$sources"; sha256sum -- $(files_of "$kind" "$version"); } >dist-sources.new &&
    mv dist-sources.new dist-sources)
done

# dist/ anew, from the trees whose last artefacts were made from these sources.
rm -rf dist
mkdir dist
kept=()
for kind in "${kinds[@]}"; do
  record=build/dist-$kind/dist-sources
  [ -f "$record" ] || continue
  if [[ " ${wanted[*]} " != *" $kind "* ]]; then
    [ -n "$sources" ] && [ "$(head -n 1 "$record")" = "$sources" ] || continue
    (cd "build/dist-$kind" && tail -n +2 dist-sources | sha256sum -c --quiet --status) || continue
    kept+=("$kind")
  fi
  tail -n +2 "$record" | while read -r _ file; do cp "build/dist-$kind/$file" dist/; done
done
(cd dist && sha256sum -- * >SHA256SUMS)

echo "== dist/ (SHA256SUMS):"
sed 's/^/  /' dist/SHA256SUMS
[ ${#kept[@]} -eq 0 ] || echo "  (${kept[*]}: kept from an earlier run of the same sources)"
echo "Next:"
echo "  check them:     cd dist && sha256sum -c SHA256SUMS"
for file in dist/*.deb dist/*.exe dist/*-web.zip; do
  [ -e "$file" ] || continue
  case $file in
    *.deb) echo "  the package:    sudo apt install ./$file, then Zembrola in the menu of games;" \
      "sudo apt purge zembrola removes it" ;;
    *-win64.exe) echo "  on Windows:     run $(basename "$file") (or: wine $file)" ;;
    *-web.zip)
      page=$(basename "$file" .zip)
      echo "  the page:       unzip -q $file -d /tmp && python3 -m http.server --bind 127.0.0.1" \
        "-d /tmp/$page, then open http://127.0.0.1:8000/" ;;
  esac
done
