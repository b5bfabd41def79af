#!/usr/bin/env bash
# The Debian package as Debian's own checker sees it: no error and no
# warning (informational tags are fine).
#
#   lintian_test.sh DEB
set -u
source "$(dirname "$0")/checks.sh"

if [ ! -s "$1" ]; then
  fail "lintian" "no package $1 (cpack --preset deb makes it)"
  finish
fi
status=0
report=$(lintian "$1" 2>&1) || status=$?
report=$(grep -v 'running with root privileges' <<<"$report")
if [ "$status" -eq 0 ] && ! grep -q '^[EW]: ' <<<"$report"; then
  pass "lintian: no error or warning"
else
  fail "lintian: no error or warning" "status $status: $report"
fi
finish
