#!/usr/bin/env bash
# The desktop program on screens of other depths: at 30 (deep colour) and 16
# the pool shows; at 8 the bright pool shows, or the program refuses plainly
# with status 1, and on a visual without true colour it refuses by name;
# never a crash.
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

# A window on a visual without true colour is refused by name. Xvfb offers no
# screen without TrueColor, but SDL opens its window on the visual that
# SDL_VIDEO_X11_VISUALID names. SDL refuses some of these itself, before any
# window: that refusal must be plain too, and must not blame a missing display.
named=0
for visual in $(xdpyinfo | awk '/visual id:/ { id = $3 }
    /class:/ && $2 != "TrueColor" && $2 != "DirectColor" { print id ":" $2 }'); do
  id=${visual%%:*} class=${visual#*:}
  status=0
  SDL_VIDEO_X11_VISUALID=$id timeout 20 "$program" >/dev/null 2>"$work/err" || status=$?
  said=$(head -n 1 "$work/err")
  if ! plainrefusal || [[ "$said" == *"no X11 display reachable"* ]]; then
    fail "depth 8, visual $id ($class): a plain refusal" "status $status: $said"
  elif [ "$said" = "zembrola: cannot open the window: the display shows no true colour (its visual is $class), which the picture needs" ]; then
    pass "depth 8, visual $id ($class): refused by name"
    named=$((named + 1))
  else
    pass "depth 8, visual $id ($class): refused ($said)"
  fi
done
if [ "$named" -gt 0 ]; then
  pass "a visual without true colour is named in the refusal"
else
  fail "a visual without true colour is named in the refusal" "SDL refused every such visual itself"
fi
finish
