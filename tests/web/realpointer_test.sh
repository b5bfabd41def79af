#!/bin/bash
# The real-pointer test of the page at fractional scales
# (realpointer_test.mjs) on an Xvfb of its own, large enough for a Chromium
# window of 820 x 900 CSS pixels at 1.5.
#
#   tests/web/realpointer_test.sh NODE PAGE_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/xsession.sh"
xvfb_screens="-screen 0 1600x1500x24" startxvfb
"$1" "$here/realpointer_test.mjs" "$2"
