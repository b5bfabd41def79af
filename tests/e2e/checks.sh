# Sourced by the end-to-end scripts: one line per check, then the tally that
# ctest shows, and the exit status.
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
