#!/bin/bash
# The WebKit smoke test (webkit_test.mjs) on an Xvfb of its own, which the
# MiniBrowser needs to open its window.
#
#   tests/web/webkit_test.sh NODE PAGE_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/xsession.sh"
startxvfb
"$1" "$here/webkit_test.mjs" "$2"
