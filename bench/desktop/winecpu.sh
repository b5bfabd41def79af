#!/usr/bin/env bash
# CPU at rest of the Windows program under wine (the program and wineserver)
# beside the Linux program, in the same run, each on a virtual X server of its
# own, as a share of one core.
#
#   bench/desktop/winecpu.sh LINUX_PROGRAM WINDOWS_PROGRAM.exe [SECONDS]
# WINEPREFIX names the wine configuration (the Windows build tree's).
set -u
linux=$1
windows=$2
seconds=${3:-20}
export WINEDEBUG=-all
ticks=$(getconf CLK_TCK)
cputicks() { [ -n "$1" ] && awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

source "$(dirname "$0")/../../tools/xsession.sh"
wineserver -w
startxvfb || exit 1
linuxdisplay=$DISPLAY
"$linux" >/dev/null 2>&1 &
linux_pid=$!
helper_pids+=("$linux_pid")
first_xvfb=$xvfb_pid
startxvfb || exit 1
helper_pids+=("$first_xvfb")
wine "$windows" >/dev/null 2>&1 &
app_pid=$!
sleep 8  # the pool settles; wine's start is over
program_pid=$(wineprocess 'zembrola.exe')
server_pid=$(wineprocess 'wineserver(64)?')

l0=$(cputicks "$linux_pid"); p0=$(cputicks "$program_pid"); s0=$(cputicks "$server_pid")
sleep "$seconds"
l1=$(cputicks "$linux_pid"); p1=$(cputicks "$program_pid"); s1=$(cputicks "$server_pid")
share() { awk -v t=$(($2 - $1)) -v hz="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f%%", 100 * t / hz / s }'; }
echo "at rest over ${seconds} s (share of one core):"
echo "  Linux program            $(share "$l0" "$l1")   (display $linuxdisplay)"
echo "  Windows program (wine)   $(share "$p0" "$p1")"
echo "  wineserver               $(share "$s0" "$s1")"
echo "  wine total               $(share $((p0 + s0)) $((p1 + s1)))"
