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
# beside PseudoColor, so the program may open its window on one of them. Its
# colours have then three bits a channel or fewer, too few to tell the fade's
# dark red or a dim cell from black: what must show is the bright pool, with
# nothing bright above it. Or the program refuses plainly.
xvfb_screens="-screen 0 1024x768x8"
startxvfb || exit 1
if launch; then
  shown_ms=$(now_ms)
  brightpool() {
    summary=$(shot depth8)
    pool=$(band bright 7)
    above=$(sumbands bright 0 4)
    [ "${pool:-0}" -ge 200 ] && [ "${above:-1}" -le 20 ]
  }
  sleep 2
  if waitfor 10 brightpool; then
    pass "depth 8: the bright pool shows ($pool bright cells in the bottom band, $above above it)"
  else
    fail "depth 8: the bright pool shows" "bright cells ${pool:-?} in the bottom band, ${above:-?} in the top 320 rows"
  fi
  closeswith "depth 8: close request" "$probe" close "$win"
elif plainrefusal; then
  pass "depth 8: a plain refusal ($(head -n 1 "$work/err"))"
else
  fail "depth 8: the pool or a plain refusal" "$why; stderr: $(head -c 300 "$work/err")"
fi
finish
