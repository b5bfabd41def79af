#!/usr/bin/env bash
# The desktop program as over ssh -X, with indirect GLX and no shared memory:
# the pool shows, or the program refuses plainly with status 1; never a crash.
#
#   indirectglx_test.sh PROGRAM X11PROBE ARTIFACTS
set -u
part=iglx
source "$(dirname "$0")/windowtest.sh"

startxvfb +iglx -extension MIT-SHM || exit 1
if launch LIBGL_ALWAYS_INDIRECT=1; then
  shown_ms=$(now_ms)
  if waitforpool pool; then
    pass "indirect GLX: the pool shows ($pool bright cells in the bottom band)"
  else
    fail "indirect GLX: the pool shows" "$(poolfailure)"
  fi
  closeswith "indirect GLX: close request" "$probe" close "$win"
elif plainrefusal; then
  pass "indirect GLX: a plain refusal ($(head -n 1 "$work/err"))"
else
  fail "indirect GLX: the pool or a plain refusal" "$why; program stderr: $(head -c 300 "$work/err")"
fi
finish
