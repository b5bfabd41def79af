# Sourced first by the tests that run the program on an X server of their
# own, with the test's arguments PROGRAM X11PROBE ARTIFACTS: sets $program,
# $probe and $artifacts (made if missing), brings in checks.sh and
# tools/xsession.sh, and reads the picture's side and the marker's colour
# from the probe. The test sets $part first, which names its screenshots.
program=$1
probe=$2
artifacts=$3
mkdir -p "$artifacts"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xsession.sh"
readcanvas
