#!/usr/bin/env bash
# The desktop program's command line, run where no display can be found:
# what each command line prints on which stream, its exit status, and
# whether the program went for a display (which, with none to be found, it
# says on standard error, and fails).
#
#   commandline_test.sh linux|windows VERSION PROGRAM [RUNNER...]
# RUNNER starts PROGRAM (wine, for the Windows program).
set -u
source "$(dirname "$0")/e2e/checks.sh"
platform=$1
version=$2
shift 2
command=("${@:2}" "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the usage must tell on each desktop, beside its first line and the
# mouse: the environment it reads and where the manual is.
case $platform in
  linux) told=(ZEMBROLA_BACKEND WAYLAND_DISPLAY DISPLAY GDK_SCALE Xft.dpi XAUTHORITY 'man 6 zembrola') ;;
  windows) told=("the monitor's scale" README.txt) ;;
  *) echo "unknown platform $platform"; exit 1 ;;
esac
isusage() {
  local text=$1 word
  [ "$(head -n 1 <<<"$text")" = "usage: zembrola [-h | --help | --version]" ] || return 1
  for word in 'left button' 'right button' 'middle button' --version "${told[@]}"; do
    grep -qF -- "$word" <<<"$text" || return 1
  done
}

# Runs the program, its standard output to $1 (a file, or /dev/full),
# without any display, and sets $status, $out and $err.
run() {  # out args...
  local to=$1
  shift
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${command[@]}" "$@" \
    </dev/null >"$to" 2>"$work/err" || status=$?
  out=
  [ -f "$to" ] && out=$(tr -d '\r' <"$to")
  err=$(tr -d '\r' <"$work/err")
}

# One row: the arguments, and what must come of them: the exit status,
# what standard output holds (usage, version or nothing), what standard
# error holds (a regular expression; empty for nothing), and whether the
# program went for the display.
row() {  # status stdout stderr display args...
  local want=$1 wantout=$2 wanterr=$3 wantdisplay=$4
  shift 4
  local name="zembrola${*:+ }$*" why=
  [ "$*" = "" ] && [ $# -eq 1 ] && name="zembrola ''"
  run "$work/out" "$@"
  local display=no
  [[ "$err" == *"cannot open the window"* ]] && display=yes
  [ "$status" = "$want" ] || why+="status $status, not $want; "
  [ "$display" = "$wantdisplay" ] || why+="display touched: $display, not $wantdisplay; "
  case $wantout in
    usage) isusage "$out" || why+="standard output is not the usage; " ;;
    version) [ "$out" = "zembrola $version" ] || why+="standard output is not 'zembrola $version'; " ;;
    none) [ -z "$out" ] || why+="standard output not empty; " ;;
  esac
  if [ -z "$wanterr" ]; then
    [ -z "$err" ] || why+="standard error not empty; "
  elif ! [[ "$err" =~ $wanterr ]] || [ "$(wc -l <<<"$err")" -ne 1 ]; then
    why+="standard error not one line matching /$wanterr/; "
  fi
  if [ -z "$why" ]; then
    pass "$name: status $want, standard output $wantout, display touched: $wantdisplay"
  else
    fail "$name" "${why}stdout: $(head -c 200 <<<"$out"); stderr: $(head -c 300 <<<"$err")"
  fi
}

see='\(see zembrola --help\)$'
#   status stdout  stderr                                         display  arguments
row 0 version ''                                                  no  --version
row 0 usage   ''                                                  no  --help
row 0 usage   ''                                                  no  -h
row 0 usage   ''                                                  no  --version --help
row 2 none    "^zembrola: unknown option '--bogus' $see"          no  --bogus
row 2 none    "^zembrola: unknown option '-v' $see"               no  -v
row 2 none    "^zembrola: unknown option '--help=all' $see"       no  --help=all
row 2 none    "^zembrola: unknown option '--versions' $see"       no  --versions
# A mistake beside a question is named, not hidden behind the answer.
row 2 none    "^zembrola: unknown option '--bogus' $see"          no  --help --bogus
row 2 none    "^zembrola: unexpected argument 'file' $see"        no  --version file
row 2 none    "^zembrola: unexpected argument '-' $see"           no  -
row 2 none    "^zembrola: unexpected argument '' $see"            no  ''
# After "--" nothing is an option.
row 2 none    "^zembrola: unexpected argument '--help' $see"      no  -- --help
# The window: with no display to be found the program says so and fails,
# which is how the rows above show that they never went for one.
row 1 none    '^zembrola: cannot open the window: '               yes
row 1 none    '^zembrola: cannot open the window: '               yes --

# An answer that cannot be written is no answer.
if [ "$platform" = linux ]; then
  run /dev/full --version
  if [ "$status" = 1 ] && [ "$err" = "zembrola: cannot write to standard output" ]; then
    pass "zembrola --version >/dev/full: status 1, and says so"
  else
    fail "zembrola --version >/dev/full" "status $status, stderr: $err"
  fi
fi
finish
