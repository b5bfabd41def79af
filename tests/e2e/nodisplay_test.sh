#!/usr/bin/env bash
# The desktop program with no display to show its window on: it says so and
# fails; when the display goes away under it, it says so and ends with status
# 1; so too when the display refuses it (no authorisation) and when another
# program destroys its window.
#
#   nodisplay_test.sh PROGRAM X11PROBE ARTIFACTS
set -u
part=nodisplay
source "$(dirname "$0")/windowtest.sh"

# Waits up to 10 s for the running program to end, which must be with
# status 1 and exactly the given line on standard error.
expectend() {  # name message
  if ! waitforend 10000; then
    fail "$1" "the program still runs 10 s later"
    return
  fi
  if [ "$status" -eq 1 ] && [ "$(cat "$work/err")" = "$2" ]; then
    pass "$1: status 1 and one line ($2)"
  else
    fail "$1" "status $status, stderr: $(head -c 300 "$work/err")"
  fi
}

unused=100
while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do
  unused=$((unused + 1))
done
expectrefusal "no DISPLAY at all" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
expectrefusal "DISPLAY names no server" -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$unused"
# SDL would otherwise settle for a window that nobody can see.
expectrefusal "only the offscreen driver" -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen

# The X server goes away under the running program, asked to or killed (a
# write to the dead connection then must not end the program by SIGPIPE).
for signal in TERM KILL; do
  startxvfb || exit 1
  if launch; then
    # Whether a write or a read meets the killed server first is a matter
    # of timing, so that SIGPIPE is ignored is read from the process itself.
    if [ "$signal" = KILL ]; then
      ignored=$(awk '$1 == "SigIgn:" { print $2 }' "/proc/$app_pid/status")
      if [ $((0x${ignored:-0} & (1 << 12))) -ne 0 ]; then
        pass "a write to a dead connection cannot end the program by SIGPIPE (ignored: $ignored)"
      else
        fail "a write to a dead connection cannot end the program by SIGPIPE" "SigIgn ${ignored:-?}"
      fi
    fi
    kill -"$signal" "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
    expectend "the X server ends (SIG$signal)" "zembrola: lost the connection to the display"
  else
    fail "the X server ends (SIG$signal)" "no window to begin with: $why"
  fi
done

# Another program destroys the window.
startxvfb || exit 1
if launch; then
  xdotool windowclose "$win"
  expectend "another program destroys the window" \
    "zembrola: cannot show the window: it was destroyed by another program"
else
  fail "another program destroys the window" "no window to begin with: $why"
fi
stopprocess "$xvfb_pid"

# A server that wants a cookie the program does not have.
xauth -q -f "$work/cookies" add :0 . "$(mcookie)" 2>/dev/null
startxvfb -auth "$work/cookies" || exit 1
refusal="the display refused the connection (authorisation)" \
  expectrefusal "a display that refuses the connection" XAUTHORITY="$work/none"
finish
