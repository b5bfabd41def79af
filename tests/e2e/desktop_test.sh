#!/usr/bin/env bash
# The desktop program seen from outside, as a person would see it.
#
#   desktop_test.sh window    PROGRAM X11PROBE ARTIFACTS APPID
#       on a virtual 1024 x 768 X server with no window manager: the window's
#       title, class (APPID), place, size and size hints, icon, the hidden
#       cursor and the pointer marker, the pool of liquid, the pull of the
#       left and the right button, and the close request. Screenshots are
#       left in ARTIFACTS, named after the part. Then a middle click shorter
#       than a frame, the pointer seen while another client holds it grabbed,
#       and a resize from outside: undone once, kept the second time with the
#       picture whole in the middle and the pull under the pointer.
#   desktop_test.sh wm        PROGRAM X11PROBE ARTIFACTS
#       the same screen under the openbox window manager: the drawing area
#       itself at (256, 128), a middle click acting while another window has
#       the focus, the cursor shown outside the window during a drag that left
#       it, the decorations and actions offered (no maximise, no resize), and
#       the window manager's close.
#   desktop_test.sh iglx      PROGRAM X11PROBE ARTIFACTS
#       as over ssh -X, with indirect GLX and no shared memory: the pool
#       shows, or the program refuses plainly with status 1; never a crash.
#   desktop_test.sh nodisplay PROGRAM X11PROBE ARTIFACTS
#       with no display to show the window on, the program says so and fails;
#       when the display goes away under it, it says so and ends with status 1;
#       so too when the display refuses it (no authorisation) and when another
#       program destroys its window.
#   desktop_test.sh ssh       PROGRAM X11PROBE ARTIFACTS
#       through a real sshd of its own with X11 forwarding, as ssh -X, -X -C
#       and -Y: the pool shows, and the close request ends it with status 0.
#   desktop_test.sh visuals   PROGRAM X11PROBE ARTIFACTS
#       on screens of depth 30 (deep colour) and 16: the pool shows.
#   desktop_test.sh screens   PROGRAM X11PROBE ARTIFACTS
#       on a server of two screens, DISPLAY=:N.1 opens on the second, centred.
set -u

part=$1
program=$2
probe=$3
artifacts=$4
appid=${5:-}

mkdir -p "$artifacts"
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/../../tools/xsession.sh"

# Checks that the program, started with the given environment changes, gives
# up at once with status 1 and the window message.
expectrefusal() {
  local name=$1
  shift
  local status=0
  env "$@" timeout 30 "$program" >"$work/out" 2>"$work/err" || status=$?
  local message
  message=$(head -n 1 "$work/err")
  if [ "$status" -eq 1 ] && [[ "$message" == "zembrola: cannot open the window: "?* ]] &&
    [ ! -s "$work/out" ]; then
    pass "$name ($message)"
  else
    fail "$name" "status $status, stderr: $(head -c 300 "$work/err")"
  fi
}

# Waits up to 10 s for the running program to end, which must be with
# status 1 and exactly the given line on standard error.
expectend() {  # name message
  timeout 10 tail --pid="$app_pid" -f /dev/null
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "$1" "the program still runs 10 s later"
    return
  fi
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  if [ "$status" -eq 1 ] && [ "$(cat "$work/err")" = "$2" ]; then
    pass "$1: status 1 and one line ($2)"
  else
    fail "$1" "status $status, stderr: $(head -c 300 "$work/err")"
  fi
}

case $part in
  window | wm | iglx | nodisplay | ssh | visuals | screens) ;;
  *)
    echo "unknown part $part"
    exit 2
    ;;
esac

# The drawing area, not the window manager's frame, is centred on the screen.
checkplacement() {
  local info geometry
  info=$(xwininfo -id "$win")
  field() { sed -n "s/^ *$1: *\(-\?[0-9]*\).*/\1/p" <<<"$info"; }
  geometry="$(field 'Absolute upper-left X') $(field 'Absolute upper-left Y') $(field Width) $(field Height)"
  if [ "$geometry" = "256 128 512 512" ]; then
    pass "drawing area 512 x 512 at (256, 128)"
  else
    fail "drawing area 512 x 512 at (256, 128)" "left top width height = $geometry"
  fi
}

# --- no display, or one that goes away -------------------------------------
if [ "$part" = nodisplay ]; then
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
  want="zembrola: cannot open the window: the display refused the connection (authorisation)"
  status=0
  env XAUTHORITY="$work/none" timeout 30 "$program" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -eq 1 ] && [ "$(cat "$work/err")" = "$want" ]; then
    pass "a display that refuses the connection: status 1 and one line ($want)"
  else
    fail "a display that refuses the connection" "status $status, stderr: $(head -c 300 "$work/err")"
  fi
  finish
fi

# --- as over ssh -X: indirect GLX, no shared memory ------------------------
if [ "$part" = iglx ]; then
  startxvfb +iglx -extension MIT-SHM || exit 1
  if launch LIBGL_ALWAYS_INDIRECT=1; then
    shown_ms=$(now_ms)
    if waitforpool pool; then
      pass "indirect GLX: the pool shows ($pool bright cells in the bottom band)"
    else
      fail "indirect GLX: the pool shows" "$(poolfailure)"
    fi
    closeswith "indirect GLX: close request" "$probe" close "$win"
  elif [ -n "$status" ] && [ "$status" -eq 1 ] &&
    [[ "$(head -n 1 "$work/err")" == "zembrola: cannot open the window: "?* ]]; then
    pass "indirect GLX: a plain refusal ($(head -n 1 "$work/err"))"
  else
    fail "indirect GLX: the pool or a plain refusal" "$why; program stderr: $(head -c 300 "$work/err")"
  fi
  finish
fi

# --- through ssh with X11 forwarding ------------------------------------------
# A real sshd of its own on 127.0.0.1, a throwaway host key and user key, the
# program run on the far side of ssh -X against this test's X server. The
# forwarded display offers MIT shared memory and may refuse it.
if [ "$part" = ssh ]; then
  startxvfb || exit 1
  free=0
  for port in $(shuf -i 20000-60000 -n 20); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      free=$port
      break
    fi
  done
  [ "$free" -ne 0 ] || { fail "a free port for sshd" "none of 20 tried"; finish; }
  ssh-keygen -q -t ed25519 -N '' -f "$work/hostkey"
  ssh-keygen -q -t ed25519 -N '' -f "$work/userkey"
  cp "$work/userkey.pub" "$work/authorized_keys"
  printf '%s\n' "ListenAddress 127.0.0.1" "Port $free" "HostKey $work/hostkey" \
    "PidFile $work/sshd.pid" "AuthorizedKeysFile $work/authorized_keys" \
    "PermitRootLogin prohibit-password" "PasswordAuthentication no" \
    "KbdInteractiveAuthentication no" "UsePAM no" "StrictModes no" \
    "X11Forwarding yes" "X11UseLocalhost yes" "X11DisplayOffset 50" \
    "XAuthLocation /usr/bin/xauth" >"$work/sshd_config"
  mkdir -p /run/sshd  # sshd's privilege separation folder
  starthelper /usr/sbin/sshd -D -e -f "$work/sshd_config"
  sshready() { (exec 3<>"/dev/tcp/127.0.0.1/$free") 2>/dev/null; }
  if ! waitfor 10 sshready; then
    fail "sshd starts" "$(head -c 300 "$work/sshd.log")"
    finish
  fi
  sshargs=(-p "$free" -i "$work/userkey" -o BatchMode=yes -o StrictHostKeyChecking=no
    -o UserKnownHostsFile="$work/known_hosts" -o LogLevel=ERROR)
  for mode in "-X" "-X -C" "-Y"; do
    read -r -a flags <<<"$mode"
    if ! launchwith ssh "${sshargs[@]}" "${flags[@]}" "$(id -un)@127.0.0.1" "$program"; then
      fail "ssh $mode: the window appears" "$why; stderr: $(head -c 300 "$work/err")"
      continue
    fi
    shown_ms=$(now_ms)
    if waitforpool "ssh${mode// /}"; then
      pass "ssh $mode: the pool shows ($pool bright cells in the bottom band)"
    else
      fail "ssh $mode: the pool shows" "$(poolfailure); stderr: $(head -c 300 "$work/err")"
    fi
    closeswith "ssh $mode: close request" "$probe" close "$win"
  done
  finish
fi

# --- screens of other depths -------------------------------------------------
if [ "$part" = visuals ]; then
  for depth in 30 16; do
    xvfb_screens="-screen 0 1024x768x$depth"
    startxvfb || exit 1
    if launch; then
      shown_ms=$(now_ms)
      if waitforpool "depth$depth"; then
        pass "depth $depth: the pool shows ($pool bright cells in the bottom band)"
      else
        fail "depth $depth: the pool shows" "$(poolfailure)"
      fi
      closeswith "depth $depth: close request" "$probe" close "$win"
    else
      fail "depth $depth: the window appears" "$why; stderr: $(head -c 300 "$work/err")"
    fi
    stopprocess "$xvfb_pid"
  done
  finish
fi

# --- the second of two screens ----------------------------------------------
if [ "$part" = screens ]; then
  xvfb_screens="-screen 0 1024x768x24 -screen 1 800x600x24"
  startxvfb || exit 1
  export DISPLAY="$DISPLAY.1"
  if launch; then
    info=$(xwininfo -id "$win")
    field() { sed -n "s/^ *$1: *\(-\?[0-9]*\).*/\1/p" <<<"$info"; }
    geometry="$(field 'Absolute upper-left X') $(field 'Absolute upper-left Y') $(field Width) $(field Height)"
    root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    windowroot=$(xwininfo -tree -id "$win" | sed -n 's/.*Root window id: \(0x[0-9a-f]*\).*/\1/p')
    if [ -n "$root" ] && [ "$windowroot" = "$root" ] && [ "$geometry" = "144 44 512 512" ]; then
      pass "DISPLAY=$DISPLAY: on screen 1, centred on its 800 x 600"
    else
      fail "DISPLAY=$DISPLAY: on screen 1, centred on its 800 x 600" \
        "root of the window ${windowroot:-?}, of screen 1 ${root:-?}; left top width height = $geometry"
    fi
    closeswith "screen 1: close request" "$probe" close "$win"
  else
    fail "DISPLAY=$DISPLAY: the window appears" "$why; stderr: $(head -c 300 "$work/err")"
  fi
  finish
fi

# --- under a window manager --------------------------------------------------
if [ "$part" = wm ]; then
  startxvfb || exit 1
  startopenbox
  if ! launch; then
    fail "the window appears under openbox" "$why; program stderr: $(head -c 300 "$work/err")"
    finish
  fi
  pass "the window appears under openbox ($(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //') frame)"
  checkplacement

  # Decorations and functions, as Motif's hints tell every window manager,
  # and what openbox then allows: no maximise and no resize anywhere. (Its
  # title bar keeps a maximise button that does nothing: openbox draws its
  # buttons from its own title layout, whatever the hints say.)
  read -r -a motif <<<"$(xprop -id "$win" _MOTIF_WM_HINTS | sed 's/.*= //; s/,/ /g')"
  functions=$((${motif[1]:-0}))
  decorations=$((${motif[2]:-0}))
  allowed=$(xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
  # Bits: functions resize 2, move 4, minimise 8, maximise 16, close 32;
  # decorations resize handle 4, title 8, menu 16, minimise 32, maximise 64.
  if [ "$((${motif[0]:-0} & 3))" -eq 3 ] && [ "$((functions & (2 | 16)))" -eq 0 ] &&
    [ "$((functions & (4 | 8 | 32)))" -eq 44 ] && [ "$((decorations & (4 | 64)))" -eq 0 ] &&
    [ "$((decorations & (8 | 16 | 32)))" -eq 56 ] &&
    ! grep -q 'MAXIMIZE\|_NET_WM_ACTION_RESIZE' <<<"$allowed" && grep -q '_NET_WM_ACTION_CLOSE' <<<"$allowed"; then
    pass "caption, menu, minimise and close only: no maximise or resize offered"
  else
    fail "caption, menu, minimise and close only" "Motif hints ${motif[*]:-none}; $allowed"
  fi

  # Another window takes the focus; the first middle click on the program's
  # window must still turn the pull into a push: the marker turns upright.
  starthelper xmessage -geometry +10+10 "another window"
  other=
  findother() {
    other=$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n 1)
    [ -n "$other" ]
  }
  waitfor 10 findother && xdotool windowactivate --sync "$other" 2>/dev/null
  active=$(xdotool getactivewindow 2>/dev/null)
  xdotool mousemove --window "$win" 200 200
  sleep 0.3
  if [ -z "$other" ] || [ "$active" != "$other" ]; then
    fail "middle click while another window has the focus" "xmessage ${other:-missing}, active ${active:-none}"
  else
    xdotool mousedown 2
    sleep 0.1
    xdotool mouseup 2
    marker=
    upright() {
      marker=$(markerpixels 200 198 200 202 200 200)
      iswhitepair "$marker"
    }
    if waitfor 2 upright; then
      pass "first middle click while xmessage has the focus turns the marker upright"
    else
      fail "first middle click while xmessage has the focus turns the marker upright" \
        "above / below / centre: $marker"
    fi
  fi

  # A drag that leaves the window: the cursor must show outside.
  xdotool mousedown 1
  sleep 0.2
  xdotool mousemove 40 700
  outside=
  cursorshows() {
    outside=$(visiblecursor)
    [ "${outside:-0}" -gt 0 ]
  }
  if waitfor 3 cursorshows; then
    pass "cursor visible outside the window during a drag that left it ($outside pixels)"
  else
    fail "cursor visible outside the window during a drag that left it" "visible pixels ${outside:-?}"
  fi
  xdotool mouseup 1

  closeswith "the window manager's close (wmctrl -c)" wmctrl -c Zembrola
  finish
fi

# --- a virtual screen of its own, no window manager ------------------------
startxvfb || exit 1
if ! launch; then
  fail "the window appears" "$why; program stderr: $(head -c 300 "$work/err")"
  finish
fi
shown_ms=$(now_ms)
pass "the window appears"

# --- what the window system knows of the window ---------------------------
title=$(xprop -id "$win" WM_NAME _NET_WM_NAME)
if grep -qx 'WM_NAME(STRING) = "Zembrola"' <<<"$title" &&
  grep -qx '_NET_WM_NAME(UTF8_STRING) = "Zembrola"' <<<"$title"; then
  pass "title Zembrola"
else
  fail "title Zembrola" "$title"
fi

checkplacement

# The desktop entry names the window by its class; the icon is the program's own.
class=$(xprop -id "$win" WM_CLASS)
if [ "$class" = "WM_CLASS(STRING) = \"$appid\", \"$appid\"" ]; then
  pass "window class $appid"
else
  fail "window class $appid" "$class"
fi
icon=$(xprop -id "$win" _NET_WM_ICON | head -n 1)
if [[ "$icon" == *"Icon (128 x 128)"* ]]; then
  pass "window icon 128 x 128"
else
  fail "window icon 128 x 128" "${icon:-no _NET_WM_ICON}"
fi

checksizehints "$win"

# --- the cursor: visible over the desktop, gone over the window -----------
xdotool mousemove 20 20
desktopcursor=
cursorshows() {
  desktopcursor=$(visiblecursor)
  [ "${desktopcursor:-0}" -gt 0 ]
}
waitfor 5 cursorshows
xdotool mousemove --window "$win" 100 100
windowcursor=
cursorhidden() {
  windowcursor=$(visiblecursor)
  [ "$windowcursor" = 0 ]
}
if [ "${desktopcursor:-0}" -gt 0 ] && waitfor 5 cursorhidden; then
  pass "cursor hidden over the window ($desktopcursor visible pixels over the desktop)"
else
  fail "cursor hidden over the window" "visible pixels: desktop ${desktopcursor:-?}, window ${windowcursor:-?}"
fi

# --- the picture ----------------------------------------------------------
if waitforpool pool; then
  pass "bright pool at the bottom, dark red above ($pool bright cells in the bottom band)"
else
  fail "bright pool at the bottom, dark red above" "$(poolfailure)"
fi
echo "$summary" | sed 's/^/     pool: /'

# In its place a two-pixel marker shows the pointer, still at (100, 100):
# a horizontal pair while the pointer pulls.
marker=$(markerpixels 98 100 102 100 100 100)
if iswhitepair "$marker"; then
  pass "pointer marker at (98, 100) and (102, 100)"
else
  fail "pointer marker at (98, 100) and (102, 100)" "left / right / centre: $marker"
fi

# Holding a button pulls the liquid toward the pointer: the left button with
# gravity, from a little above the pool, the right one without, near the top.
# A second of holding is enough at full frame rate; a loaded machine shows
# fewer frames in that second, so the picture is watched a little longer.
lifted=
leftlifts() {
  summary=$(shot left)
  lifted=$(sumbands lit 0 3)
  [ "${lifted:-0}" -ge 100 ]
}
rightlifts() {
  summary=$(shot right)
  lifted=$(band lit 0)
  [ "${lifted:-0}" -ge $((${before:-0} + 100)) ]
}
drag() {  # button x y check
  xdotool mousemove --window "$win" "$2" "$3"
  sleep 0.2
  xdotool mousedown "$1"
  sleep 1
  local status=0
  waitfor 5 "$4" || status=1
  xdotool mouseup "$1"
  echo "$summary" | sed "s/^/     ${4%lifts}: /"
  return $status
}

if drag 1 256 400 leftlifts; then
  pass "left button lifts the liquid ($lifted lit cells in the top 256 rows)"
else
  fail "left button lifts the liquid" "${lifted:-?} lit cells in the top 256 rows"
fi

# Let the liquid fall back first, so that what the right button lifts is its
# own doing.
waitfor 10 poolformed settled
before=$(band lit 0)
if drag 3 256 60 rightlifts; then
  pass "right button pulls the liquid to the top (lit cells in the top 64 rows: ${before:-?} before, $lifted held)"
else
  fail "right button pulls the liquid to the top" "lit cells in the top 64 rows: ${before:-?} before, ${lifted:-?} held"
fi

# --- a middle click shorter than a frame turns the pull into a push --------
# xdotool's click presses and releases at once, as a touchpad tap does: the
# marker turns upright, and the next such click turns it back.
xdotool mousemove --window "$win" 200 200
sleep 0.3
upright() {
  marker=$(markerpixels 200 198 200 202 200 200)
  iswhitepair "$marker"
}
level() {
  marker=$(markerpixels 198 200 202 200 200 200)
  iswhitepair "$marker"
}
marker=
xdotool click 2
if waitfor 2 upright; then
  pass "an instant middle click turns the marker upright"
else
  fail "an instant middle click turns the marker upright" "above / below / centre: $marker"
fi
sleep 0.5  # not a double click
xdotool click 2
if waitfor 2 level; then
  pass "a second instant middle click turns it back"
else
  fail "a second instant middle click turns it back" "left / right / centre: $marker"
fi

# --- the pointer where it is, though another client holds it grabbed ------
# As during a window manager's drag: the window sees no motion, yet the
# marker must follow the pointer.
"$probe" grab 3 >"$work/grab" 2>&1 &
grabber=$!
grabbed() { grep -q grabbed "$work/grab"; }
waitfor 3 grabbed
xdotool mousemove --window "$win" 300 260
follows() {
  marker=$(markerpixels 298 260 302 260 300 260)
  iswhitepair "$marker"
}
if grabbed && waitfor 2 follows; then
  pass "the marker follows the pointer while another client holds it grabbed"
else
  fail "the marker follows the pointer while another client holds it grabbed" \
    "grab: $(head -c 100 "$work/grab"); left / right / centre at (300, 260): $marker"
fi
wait "$grabber" 2>/dev/null

# --- resized from outside ---------------------------------------------------
# The first time the window asks to be 512 x 512 again; the same size imposed
# a second time is kept (a tiling or full screen window manager insists), and
# then the picture is whole in the middle, black around it, and the pointer
# is measured from the picture's corner.
windowsize() { xwininfo -id "$win" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w " " h }'; }
is512() { [ "$(windowsize)" = "512 512" ]; }
is800() { [ "$(windowsize)" = "800 600" ]; }
xdotool windowsize "$win" 800 600
sleep 0.5
if waitfor 3 is512; then
  pass "resized to 800 x 600 from outside, the window returns to 512 x 512"
else
  fail "resized to 800 x 600 from outside, the window returns to 512 x 512" "size $(windowsize)"
fi
xdotool windowsize "$win" 800 600
sleep 0.5
if waitfor 3 is800; then
  corner="144 44"
  waitfor 10 poolformed centred
  margins="$("$probe" pixel "$win" 10 10) / $("$probe" pixel "$win" 700 570) / $("$probe" pixel "$win" 400 20)"
  if [ "${pool:-0}" -ge 200 ] && [ "$margins" = "0 0 0 / 0 0 0 / 0 0 0" ]; then
    pass "kept at 800 x 600, the picture is whole in the middle, black around it ($pool bright cells at its bottom)"
  else
    fail "kept at 800 x 600, the picture is whole in the middle" "$(poolfailure); margins $margins"
  fi
  # The picture's centre is the window's centre: a left press there lifts the
  # liquid toward the middle, and the marker sits under the pointer.
  xdotool mousemove --window "$win" 400 300
  sleep 0.3
  marker=$(markerpixels 398 300 402 300 400 300)
  xdotool mousedown 1
  sleep 1
  towardcentre() {
    summary=$(shot centre)
    lifted=$(sumbands lit 0 3)
    [ "${lifted:-0}" -ge 100 ]
  }
  status=0
  waitfor 5 towardcentre || status=1
  xdotool mouseup 1
  if [ "$status" -eq 0 ] && iswhitepair "$marker"; then
    pass "a left press at the picture's centre pulls toward it ($lifted lit cells in the top 256 rows), the marker under the pointer"
  else
    fail "a left press at the picture's centre pulls toward it" \
      "${lifted:-?} lit cells in the top 256 rows; marker left / right / centre: $marker"
  fi
  corner=
else
  fail "the same size imposed again is kept" "size $(windowsize)"
fi

# --- the close request ends the program at once, with status 0 ------------
closeswith "close request" "$probe" close "$win"

finish
