#!/usr/bin/env bash
# The desktop program as over ssh -X, with indirect GLX and no shared memory:
# the pool shows, or the program refuses plainly with status 1; never a crash.
#
#   indirectglx_test.sh PROGRAM X11PROBE ARTIFACTS
set -u
part=iglx
source "$(dirname "$0")/windowtest.sh"

startxvfb +iglx -extension MIT-SHM || exit 1
poolorrefusal "indirect GLX" pool poolformed LIBGL_ALWAYS_INDIRECT=1
finish
