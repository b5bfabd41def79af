# Sourced by the scripts that run the program on an X server of their own.
# Gives them a scratch folder $work, the pids $xvfb_pid and $app_pid,
# starthelper for other clients (a window manager, a compositor), and the
# program's start, its window and its end (launch, findwindow, waitforend);
# on exit every one of them is ended and the folder is removed.
work=$(mktemp -d)
xvfb_pid=
app_pid=
helper_pids=()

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

# Waits up to $1 seconds until the command prints the same twice in a row,
# half a second apart: for counts that are to stop moving (frames shown, a
# process's processor time), so that what is measured next starts quiet.
waitsteady() {  # seconds command...
  local deadline=$(($(now_ms) + $1 * 1000)) before after
  shift
  after=$("$@")
  while :; do
    before=$after
    sleep 0.5
    after=$("$@")
    [ "$before" != "$after" ] || return 0
    [ "$(now_ms)" -lt "$deadline" ] || return 1
  done
}

# Asks a process to end, waits up to five seconds, then ends it for certain.
# It may end by itself at any moment in between: a kill that finds it gone
# has nothing left to do, and is no failure (a caller under set -e, such as
# the cleanup at exit, goes on with the rest).
stopprocess() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  gone() { ! kill -0 "$pid" 2>/dev/null; }
  waitfor 5 gone || kill -KILL "$pid" 2>/dev/null || true
}

# Starts a client of the X server in the background, its output in
# $work/NAME.log where NAME is the command's name.
starthelper() {
  "$@" >"$work/$(basename "$1").log" 2>&1 &
  helper_pids+=($!)
}

# Ends the program, the helpers and the X server, so that a script can start
# another session on a fresh server.
stopsession() {
  stopprocess "$app_pid"
  local pid
  for pid in "${helper_pids[@]}"; do stopprocess "$pid"; done
  stopprocess "$xvfb_pid"
  app_pid=
  helper_pids=()
  xvfb_pid=
}

cleanup() {
  stopsession
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# A virtual 1024 x 768 screen on a display number nobody uses, made the only
# display the program can find. Arguments go to Xvfb (for example +iglx);
# xvfb_screens, when set, replaces the one screen of depth 24 (for example
# "-screen 0 1024x768x30", or two -screen options).
startxvfb() {
  local screens
  read -r -a screens <<<"${xvfb_screens:--screen 0 1024x768x24}"
  # A server started before left its number here; this one's is awaited.
  rm -f "$work/display"
  Xvfb -displayfd 9 "${screens[@]}" -nolisten tcp -noreset "$@" 9>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  displayknown() { [ -s "$work/display" ]; }
  if ! waitfor 20 displayknown; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    return 1
  fi
  export DISPLAY=":$(head -n 1 "$work/display")"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# The program's window, the first shown one titled Zembrola, in $win.
findwindow() {
  win=$(xdotool search --onlyvisible --name '^Zembrola$' 2>/dev/null | head -n 1)
  [ -n "$win" ]
}

# Starts the command, which starts the program (ssh, wine, chroot ...), in
# the background, its output in $work/out and $work/err and its pid in
# $app_pid, and waits up to $window_wait seconds (20 unless set) for the
# window, in $win. Without one, $win stays empty and $why says what happened:
# when the program ended, its status is in $status.
launchwith() {
  "$@" >"$work/out" 2>"$work/err" </dev/null &
  app_pid=$!
  win=
  why=
  status=
  windoworgone() { ! kill -0 "$app_pid" 2>/dev/null || findwindow; }
  waitfor "${window_wait:-20}" windoworgone
  [ -n "$win" ] && return 0
  if kill -0 "$app_pid" 2>/dev/null; then
    why="none within ${window_wait:-20} s"
  else
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    why="the program ended with status $status"
  fi
  return 1
}
# The same for $program itself, started with the given environment changes.
launch() { launchwith env "$@" "$program"; }

# Waits up to $1 ms for the program ($app_pid) to end, and fails if it still
# runs then. Once it has ended, $status holds its exit status (when it is
# this shell's child), $app_pid is empty, and $took says how long it took.
waitforend() {
  local since
  since=$(now_ms)
  status=
  while kill -0 "$app_pid" 2>/dev/null && [ $(($(now_ms) - since)) -lt "$1" ]; do sleep 0.01; done
  took=$(($(now_ms) - since))
  kill -0 "$app_pid" 2>/dev/null && return 1
  status=0
  wait "$app_pid" 2>/dev/null || status=$?
  app_pid=
}

# The pid of the newest process whose name matches the pgrep -x pattern and
# that runs in this WINEPREFIX: another wine on the machine (a second test
# tree, a benchmark) has a server and programs of its own, and the newest
# wineserver may be one of them.
wineprocess() {
  local pids pid
  pids=$(pgrep -d, -x "$1") || return 1
  for pid in $(ps -o pid= --sort=-start_time -p "$pids"); do
    if [ -z "${WINEPREFIX:-}" ] ||
      tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}
