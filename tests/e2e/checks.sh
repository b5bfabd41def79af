# Sourced by the end-to-end scripts: one line per check, then the tally that
# ctest shows, and the exit status; and the waiting and looking that the
# Linux and the Windows window tests share.
passed=0
failed=0

pass() {
  echo "ok   $1"
  passed=$((passed + 1))
}

fail() {
  echo "FAIL $1: $2"
  failed=$((failed + 1))
}

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

# The size hints of window $1 pin it at 512 x 512: the window manager offers
# no resizing.
checksizehints() {
  local hints
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  if grep -q 'minimum size: 512 by 512' <<<"$hints" && grep -q 'maximum size: 512 by 512' <<<"$hints"; then
    pass "size hints forbid resizing"
  else
    fail "size hints forbid resizing" "$hints"
  fi
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Runs the command every 0.1 s until it succeeds or the seconds run out.
waitfor() {  # seconds command...
  local deadline=$(($(now_ms) + $1 * 1000))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Starts openbox (tools/xsession.sh's starthelper) and waits until it manages
# the screen; says so and ends the test when it does not.
startopenbox() {
  starthelper openbox --sm-disable
  wmready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  waitfor 20 wmready || { fail "openbox starts" "$(head -c 300 "$work/openbox.log")"; finish; }
}

# One number of the x11probe picture summary in $summary: the count of kind
# $1 in band $2 (0 is the top 64 rows).
band() { awk -v k="$1" -v b="$2" '$1 == k { print $(b + 2) }' <<<"$summary"; }

# How many visible pixels the cursor under the pointer has ($probe is x11probe).
visiblecursor() { "$probe" cursor | sed -n 's/.*visible=\([0-9]*\).*/\1/p'; }
