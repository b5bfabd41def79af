#!/usr/bin/env bash
# Installs a build tree as a packager would, into a staging folder, and checks
# what a desktop reads: the program, the desktop entry, the AppStream data and
# the icons, the first two judged by their validators.
#
#   install_test.sh BUILD_DIR STAGING APPID
set -u

build=$1
staging=$2
appid=$3
source "$(dirname "$0")/checks.sh"

rm -rf "$staging"
if ! output=$(cmake --install "$build" --prefix "$staging" 2>&1); then
  fail "cmake --install" "$output"
  finish
fi
share=$staging/share
desktop=$share/applications/$appid.desktop
metainfo=$share/metainfo/$appid.metainfo.xml

if [ -x "$staging/bin/zembrola" ]; then
  pass "bin/zembrola"
else
  fail "bin/zembrola" "not installed: $(cd "$staging" && find . -type f | head -n 20)"
fi

if report=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$report" ]; then
  pass "desktop entry accepted by desktop-file-validate"
else
  fail "desktop entry accepted by desktop-file-validate" "${report:-missing $desktop}"
fi
# The desktop matches the running window to its entry by the window's class.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$desktop" 2>/dev/null)
if [ "$wmclass" = "$appid" ]; then
  pass "StartupWMClass is the window's class $appid"
else
  fail "StartupWMClass is the window's class $appid" "StartupWMClass=${wmclass:-none}"
fi

if report=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
  pass "AppStream data accepted by appstreamcli validate --no-net"
else
  fail "AppStream data accepted by appstreamcli validate --no-net" "$report"
fi

# Each icon is a PNG of its folder's size: the width and height stand in the
# header at bytes 16 to 23.
for size in 48 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$appid.png
  header=$(od -An -t x1 -N 24 "$icon" 2>/dev/null | tr -d ' \n')
  want=$(printf '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size")
  if [ "$header" = "$want" ]; then
    pass "icon ${size}x${size}"
  else
    fail "icon ${size}x${size}" "header ${header:-missing} of $icon"
  fi
done

finish
