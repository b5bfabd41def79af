#!/usr/bin/env bash
# The desktop program on screens of other depths: at 30 (deep colour) and 16
# the pool shows; at 8 the bright pool shows, or the program refuses plainly
# with status 1; never a crash.
#
#   visuals_test.sh PROGRAM X11PROBE ARTIFACTS
set -u
part=visuals
source "$(dirname "$0")/windowtest.sh"

for depth in 30 16; do
  xvfb_screens="-screen 0 1024x768x$depth"
  startxvfb || exit 1
  if launch; then
    shown_ms=$(now_ms)
    if waitforpool "depth$depth"; then
      pass "depth $depth: the pool shows ($pool bright cells in the bottom band)"
    else
      fail "depth $depth: the pool shows" "$(poolfailure)"
    fi
    closeswith "depth $depth: close request" "$probe" close "$win"
  else
    fail "depth $depth: the window appears" "$why; stderr: $(head -c 300 "$work/err")"
  fi
  stopprocess "$xvfb_pid"
done

# Xvfb's screen of depth 8 offers 8-bit TrueColor and DirectColor visuals
# beside PseudoColor, so the program may open its window on one of them,
# with three bits a channel or fewer.
xvfb_screens="-screen 0 1024x768x8"
startxvfb || exit 1
poolorrefusal "depth 8" depth8 brightpoolformed
finish
