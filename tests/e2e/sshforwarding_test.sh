#!/usr/bin/env bash
# The desktop program through ssh with X11 forwarding, as ssh -X, -X -C and
# -Y: the pool shows, and the close request ends it with status 0. A real
# sshd of its own, a throwaway host key and user key, the program run on the
# far side of ssh against this test's X server.
#
#   sshforwarding_test.sh PROGRAM X11PROBE ARTIFACTS
set -u
part=ssh
source "$(dirname "$0")/windowtest.sh"

startxvfb || exit 1
ssh-keygen -q -t ed25519 -N '' -f "$work/hostkey"
ssh-keygen -q -t ed25519 -N '' -f "$work/userkey"
cp "$work/userkey.pub" "$work/authorized_keys"
printf '%s\n' "HostKey $work/hostkey" "AuthorizedKeysFile $work/authorized_keys" \
  "PermitRootLogin prohibit-password" "PasswordAuthentication no" \
  "KbdInteractiveAuthentication no" "UsePAM no" "StrictModes no" \
  "X11Forwarding yes" "X11UseLocalhost yes" "X11DisplayOffset 50" \
  "XAuthLocation /usr/bin/xauth" >"$work/sshd_config"
mkdir -p /run/sshd  # sshd's privilege separation folder
# Each ssh starts its own sshd on its standard input and output (inetd
# mode), so no port is probed and then taken by another test in between.
# sshd gets neither this X server's DISPLAY nor its XAUTHORITY: the far
# side's display is the one sshd forwards.
sshargs=(-i "$work/userkey" -o BatchMode=yes -o StrictHostKeyChecking=no
  -o UserKnownHostsFile="$work/known_hosts" -o LogLevel=ERROR
  -o ProxyCommand="env -u DISPLAY -u XAUTHORITY /usr/sbin/sshd -i -f $work/sshd_config -E $work/sshd.log")
# -X is untrusted forwarding as ssh documents it: Debian's ssh makes -X
# trusted unless told otherwise, which would test -Y twice. Untrusted, the
# X server offers the program BIG-REQUESTS and XC-MISC alone: no shared
# memory, no XInput, no XKEYBOARD, no RandR, and every row crosses the link.
for mode in "-X" "-X -C" "-Y"; do
  read -r -a flags <<<"$mode"
  [ "${flags[0]}" = -X ] && flags+=(-o ForwardX11Trusted=no)
  # What the far side is offered tells untrusted forwarding from trusted;
  # and how fast the link is now (below). One connection for both.
  frame=$((512 * 512 * 4))
  read -r shm carry_ms < <(head -c $((8 * 2 * frame)) /dev/zero |
    ssh "${sshargs[@]}" "${flags[@]}" "$(id -un)@127.0.0.1" \
      "xdpyinfo | grep -cx ' *MIT-SHM'; head -c 1 >/dev/null; s=\$(date +%s%N)
       head -c $((8 * 2 * frame - 1)) >/dev/null; echo \$(((\$(date +%s%N) - s) / 8000000))" | tr '\n' ' ')
  if [ "${shm:-}" = "$([ "${flags[0]}" = -X ] && echo 0 || echo 1)" ]; then
    pass "ssh $mode: the forwarded display offers shared memory: $([ "$shm" = 1 ] && echo yes || echo no)"
  else
    fail "ssh $mode: the forwarded display's extensions" "MIT-SHM listed ${shm:-no} times"
  fi
  # A close completes the frame in progress, and the window goes only once
  # the X server has taken all that was sent before: without shared memory
  # (-X) the rows of up to two frames, 512 x 512 x 4 bytes each, cross the
  # link after the request. So the limit is a second beyond what this link
  # takes now to carry 2 MB, timed on the far side as 16 MB arrive through
  # ssh (after their first byte, so not its connection): on a slow link, or
  # on a loaded machine where ssh carries a few MB a second, that may be
  # seconds.
  close_limit=$((1000 + ${carry_ms:-0}))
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
  closeswith "ssh $mode: close request (2 MB take $carry_ms ms here)" "$probe" close "$win"
done
finish
