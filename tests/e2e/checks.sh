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

# What follows serves the scripts that run the Linux program ($program) on
# their own X server (tools/xsession.sh), with x11probe as $probe, screenshots
# going to $artifacts named after $part.

# Starts the program with the given environment changes and waits for its
# window, in $win. Without one, $win stays empty and $why says what happened:
# the program's status is then in $status.
launch() { launchwith env "$@" "$program"; }
# The same for a command that starts the program (ssh).
launchwith() {
  "$@" >"$work/out" 2>"$work/err" </dev/null &
  app_pid=$!
  win=
  why=
  status=
  findwindow() {
    kill -0 "$app_pid" 2>/dev/null || return 0  # gone: stop waiting
    win=$(xdotool search --onlyvisible --name '^Zembrola$' 2>/dev/null | head -n 1)
    [ -n "$win" ]
  }
  waitfor 20 findwindow
  [ -n "$win" ] && return 0
  if kill -0 "$app_pid" 2>/dev/null; then
    why="none within 20 s"
  else
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    why="the program ended with status $status"
  fi
  return 1
}

# Prints the picture summary: "lit" (drawn this frame), "bright" (eight or
# more particles) and "darkred" (empty for a while) lines with cell counts per
# band of 64 pixel rows, top band first, 2048 cells each.
shot() { "$probe" picture "$win" "$artifacts/$part-$1.png" ${corner:-}; }  # corner: "LEFT TOP"
sumbands() {  # key first last
  local total=0 b
  for b in $(seq "$2" "$3"); do total=$((total + $(band "$1" "$b"))); done
  echo "$total"
}

# About two seconds after the window shows, the particles have fallen into a
# pool; a machine under load may take a little longer.
poolformed() {  # name of the screenshot
  summary=$(shot "$1")
  pool=$(band bright 7)
  above=$(sumbands lit 0 4)
  dark=$(band darkred 0)
  [ "${pool:-0}" -ge 200 ] && [ "${above:-1}" -le 20 ] && [ "${dark:-0}" -ge 1800 ]
}
waitforpool() {  # name of the screenshot
  sleep "$(awk -v t=$(($(now_ms) - shown_ms)) 'BEGIN { s = (2000 - t) / 1000; print (s > 0 ? s : 0) }')"
  waitfor 10 poolformed "$1"
}
poolfailure() {
  echo "bright cells at the bottom ${pool:-?}, lit cells in the top 320 rows ${above:-?}, dark red cells in the top 64 rows ${dark:-?}"
}

# Runs the command that asks the window to close; the program must end with
# status 0 within a second.
closeswith() {  # name command...
  local name=$1
  shift
  gone() { ! kill -0 "$app_pid" 2>/dev/null; }
  if ! "$@"; then
    fail "$name" "could not ask: $*"
    return
  fi
  local asked took status=0
  asked=$(now_ms)
  until gone || [ $(($(now_ms) - asked)) -gt 3000 ]; do sleep 0.01; done
  took=$(($(now_ms) - asked))
  if gone; then
    wait "$app_pid" || status=$?
    app_pid=
  fi
  if [ -z "$app_pid" ] && [ "$status" -eq 0 ] && [ "$took" -le 1000 ]; then
    pass "$name ends the program with status 0 (${took} ms)"
  else
    fail "$name" "after ${took} ms: running=$([ -n "$app_pid" ] && echo yes || echo no) status=$status; stderr: $(head -c 300 "$work/err")"
  fi
}


# The two marker pixels and the pointer's own, "R G B / R G B / R G B".
markerpixels() {  # x1 y1 x2 y2 x y
  echo "$("$probe" pixel "$win" "$1" "$2") / $("$probe" pixel "$win" "$3" "$4") / $("$probe" pixel "$win" "$5" "$6")"
}
iswhitepair() { [[ "$1" == "255 255 255 / 255 255 255 / "* ]] && [[ "$1" != *"/ 255 255 255" ]]; }
