#!/usr/bin/env bash
# The desktop program through ssh with X11 forwarding, as ssh -X, -X -C and
# -Y: the pool shows, and the close request ends it with status 0. A real
# sshd of its own on 127.0.0.1, a throwaway host key and user key, the
# program run on the far side of ssh against this test's X server. The
# forwarded display offers MIT shared memory and may refuse it.
#
#   sshforwarding_test.sh PROGRAM X11PROBE ARTIFACTS
set -u
part=ssh
source "$(dirname "$0")/windowtest.sh"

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
