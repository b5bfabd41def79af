# Sourced by the end-to-end scripts: one line per check, then the tally that
# ctest shows, and the exit status; and the looking and judging that the
# Linux and the Windows window tests share (with tools/xsession.sh, which
# starts the program and waits for its window and its end).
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

# The size hints of window $1 pin it at the picture's size: the window
# manager offers no resizing.
checksizehints() {
  local hints
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  if grep -q "minimum size: $side by $side" <<<"$hints" && grep -q "maximum size: $side by $side" <<<"$hints"; then
    pass "size hints forbid resizing"
  else
    fail "size hints forbid resizing" "$hints"
  fi
}

# Starts openbox (tools/xsession.sh's starthelper) and waits until it manages
# the screen; says so and ends the test when it does not.
startopenbox() {
  starthelper openbox --sm-disable
  wmready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  waitfor 20 wmready || { fail "openbox starts" "$(head -c 300 "$work/openbox.log")"; finish; }
}

# The picture's side in pixels ($side) and the marker's colour, "R G B"
# ($markerrgb), as the program draws them: x11probe ($probe) is built from
# its headers.
readcanvas() {
  local key value
  side=
  markerrgb=
  while read -r key value; do
    case $key in
      side) side=$value ;;
      marker) markerrgb=$value ;;
    esac
  done < <("$probe" canvas)
  if [ -z "$side" ] || [ -z "$markerrgb" ]; then
    echo "x11probe canvas did not tell the picture's side and the marker's colour"
    exit 1
  fi
}

# One number of the x11probe picture summary in $summary: the count of kind
# $1 in band $2 (0 is the top 64 rows).
band() { awk -v k="$1" -v b="$2" '$1 == k { print $(b + 2) }' <<<"$summary"; }

# How many visible pixels the cursor under the pointer has ($probe is x11probe).
visiblecursor() { "$probe" cursor | sed -n 's/.*visible=\([0-9]*\).*/\1/p'; }

# "LEFT TOP WIDTH HEIGHT", "WIDTH HEIGHT" and "LEFT TOP" of window $win's
# drawing area on the screen.
geometry() {
  xwininfo -id "$win" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x " " y " " w " " h }'
}
windowsize() { geometry | cut -d' ' -f3-; }
windowplace() { geometry | cut -d' ' -f1-2; }

# The drawing area, not a window manager's frame, lies where it should (by
# default 512 x 512 at (256, 128), centred on a 1024 x 768 screen).
checkplacement() {  # [name] [left top width height]
  local got want=${2:-256 128 512 512} x y w h
  got=$(geometry)
  read -r x y w h <<<"$want"
  if [ "$got" = "$want" ]; then
    pass "${1:+$1: }drawing area $w x $h at ($x, $y)"
  else
    fail "${1:+$1: }drawing area $w x $h at ($x, $y)" "left top width height = $got"
  fi
}

# What follows serves the scripts that run the program under test ($program)
# on their own X server (tools/xsession.sh), with x11probe as $probe,
# screenshots going to $artifacts named after $part.

# Checks that the program, started with the given environment changes, gives
# up at once with status 1, nothing on standard output, and on standard error
# a line that begins "zembrola: cannot open the window: " and says why; with
# $refusal set, that line alone, and that reason to the letter.
expectrefusal() {  # name environment...
  local name=$1 status=0 line want="zembrola: cannot open the window: "
  shift
  env "$@" timeout 30 "$program" >"$work/out" 2>"$work/err" || status=$?
  line=$(head -n 1 "$work/err")
  if [ "$status" -eq 1 ] && [ ! -s "$work/out" ] && [[ "$line" == "$want"?* ]] &&
    { [ -z "${refusal:-}" ] || [ "$(cat "$work/err")" = "$want$refusal" ]; }; then
    pass "$name ($line)"
  else
    fail "$name" "status $status, stderr: $(head -c 300 "$work/err")"
  fi
}

# After a launch that found no window: the program refused plainly, with
# status 1 and a first line on standard error that says why.
plainrefusal() {
  [ "${status:-}" = 1 ] && [[ "$(head -n 1 "$work/err")" == "zembrola: cannot open the window: "?* ]]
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
# pool; a machine under load may take several times as long. Before that the
# top is not yet dark, so an early look fails and is tried again.
poolformed() {  # name of the screenshot
  summary=$(shot "$1")
  pool=$(band bright 7)
  above=$(sumbands lit 0 4)
  dark=$(band darkred 0)
  [ "${pool:-0}" -ge 200 ] && [ "${above:-1}" -le 20 ] && [ "${dark:-0}" -ge 1800 ]
}
# On a screen of three bits a channel or fewer, the fade's dark red and a
# dim cell look black: the bright cells alone tell the pool.
brightpoolformed() {  # name of the screenshot
  summary=$(shot "$1")
  pool=$(band bright 7)
  above=$(sumbands bright 0 4)
  [ "${pool:-0}" -ge 200 ] && [ "${above:-1}" -le 20 ]
}
waitforpool() {  # name of the screenshot, [the judge, poolformed by default]
  waitfor 20 "${2:-poolformed}" "$1"
}
poolfailure() {
  echo "bright cells at the bottom ${pool:-?}, lit cells in the top 320 rows ${above:-?}, dark red cells in the top 64 rows ${dark:-?}"
}

# Where the program may decline to run: started with the given environment
# changes, it shows the pool (waitforpool with the judge given) and ends
# with status 0 on the close request, or it refuses plainly.
poolorrefusal() {  # name screenshot judge environment...
  local name=$1 screenshot=$2 judge=$3
  shift 3
  if launch "$@"; then
    shown_ms=$(now_ms)
    if waitforpool "$screenshot" "$judge"; then
      pass "$name: the pool shows ($pool bright cells in the bottom band)"
    else
      fail "$name: the pool shows" "$(tr '\n' ' ' <<<"$summary")"
    fi
    closeswith "$name: close request" "$probe" close "$win"
  elif plainrefusal; then
    pass "$name: a plain refusal ($(head -n 1 "$work/err"))"
  else
    fail "$name: the pool or a plain refusal" "$why; stderr: $(head -c 300 "$work/err")"
  fi
}

# Runs the command that asks the window to close; the program must end with
# status 0 within $close_limit ms (a second unless set).
closeswith() {  # name command...
  local name=$1 limit=${close_limit:-1000}
  shift
  if ! "$@"; then
    fail "$name" "could not ask: $*"
    return
  fi
  if waitforend $((limit > 3000 ? limit : 3000)) && [ "$status" -eq 0 ] && [ "$took" -le "$limit" ]; then
    pass "$name ends the program with status 0 (${took} ms)"
  else
    fail "$name" "after ${took} ms: running=$([ -n "$app_pid" ] && echo yes || echo no) status=${status:-none}; stderr: $(head -c 300 "$work/err")"
  fi
}

# The two marker pixels and the pointer's own, "R G B / R G B / R G B".
markerpixels() {  # x1 y1 x2 y2 x y
  echo "$("$probe" pixel "$win" "$1" "$2") / $("$probe" pixel "$win" "$3" "$4") / $("$probe" pixel "$win" "$5" "$6")"
}
# Both marker pixels in the marker's colour, and not the pointer's own.
iswhitepair() { [[ "$1" == "$markerrgb / $markerrgb / "* ]] && [[ "$1" != *"/ $markerrgb" ]]; }
# The marker around (x, y) as it shows a pull, a level pair beside the
# pointer, or a push, an upright pair; its pixels are left in $marker.
markerlevel() {  # x y
  marker=$(markerpixels $(($1 - 2)) "$2" $(($1 + 2)) "$2" "$1" "$2")
  iswhitepair "$marker"
}
markerupright() {  # x y
  marker=$(markerpixels "$1" $(($2 - 2)) "$1" $(($2 + 2)) "$1" "$2")
  iswhitepair "$marker"
}
