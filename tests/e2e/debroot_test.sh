#!/usr/bin/env bash
# The Debian package as a new user gets it: in a clean Debian root of the
# given release (debootstrap's minbase, from the mirror this machine's apt
# uses), `apt-get install ./zembrola_*.deb` brings what it needs, that
# release's appstreamcli accepts the AppStream data, the program started by
# its desktop entry's command shows the pool on a virtual X server and ends
# with status 0 on the close request, and `apt-get purge` leaves the root's
# files as they were before.
#
#   debroot_test.sh SUITE DEB X11PROBE CACHE
#
# CACHE keeps, per release, the freshly made root as a tarball and apt's
# downloaded packages, so that only the first run fetches much. It needs root
# (chroot, mounts); without it the test says so and is skipped (status 77).
set -u

suite=$1
deb=$(realpath -m "$2")
probe=$3
cache=$4

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: the clean $suite root needs root (debootstrap, chroot)"
  exit 77
fi
for tool in debootstrap unshare chroot; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: no $tool here (Debian's debootstrap and util-linux)"
    exit 77
  fi
done

# The root's mounts live in a mount namespace of their own, private so that
# none reaches the machine's. Where / is no mount point (a chroot, some
# containers) unshare cannot make it private, and nothing here can run.
if ! why=$(unshare --mount --propagation private -- true 2>&1); then
  echo "SKIPPED: no private mount namespace here, which the root's mounts need ($why)"
  exit 77
fi

# A package is made for the release it is built on and those after it: built
# on Debian 13 it wants Debian 13's C++ library, which Debian 12 has not.
releases=(bookworm trixie forky)
host=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release 2>/dev/null)
if [[ " ${releases[*]} " == *" $host "* ]]; then
  for older in "${releases[@]}"; do
    [ "$older" = "$host" ] && break
    if [ "$older" = "$suite" ]; then
      echo "SKIPPED: this machine runs $host, and its package is not for the older $suite"
      exit 77
    fi
  done
fi

source "$(dirname "$0")/checks.sh"
if [ ! -s "$deb" ]; then
  fail "$suite: the package" "no $deb (cpack --preset deb makes it)"
  finish
fi
source "$(dirname "$0")/../../tools/xsession.sh"

# The first URI of the Debian archive in apt's own sources: the mirror this
# machine is set up to use.
mirror() {
  local uri
  uri=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -v -- '-security' | head -n 1)
  [ -n "$uri" ] || uri=$(sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*\) .*/\2/p' /etc/apt/sources.list 2>/dev/null |
    grep -v -- '-security' | head -n 1)
  echo "${uri:-http://deb.debian.org/debian}"
}

# A package of another architecture (arm64 on an x86-64 machine) gets a root
# of its own architecture, whose programs run through binfmt_misc and qemu:
# debootstrap unpacks it (--foreign), and its second stage runs inside, in a
# mount namespace of its own: the /proc and /sys it mounts there go with it,
# even when it is stopped halfway.
arch=$(dpkg-deb -f "$deb" Architecture)
name=$suite
debootstrap=(debootstrap --variant=minbase)
if [ "$arch" != all ] && [ "$arch" != "$(dpkg --print-architecture)" ]; then
  name=$suite-$arch
  debootstrap+=(--arch="$arch" --foreign)
  cpu=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
  if ! grep -qx enabled "/proc/sys/fs/binfmt_misc/qemu-$cpu" 2>/dev/null; then
    echo "SKIPPED: this machine cannot run $arch programs (binfmt_misc with qemu's user mode)"
    exit 77
  fi
fi

mkdir -p "$cache/archives-$name/partial"
tarball=$cache/$name.tar
if [ ! -s "$tarball" ]; then
  fresh=$cache/$name.new
  rm -rf --one-file-system "$fresh"
  started=$(now_ms)
  if ! "${debootstrap[@]}" "$suite" "$fresh" "$(mirror)" >"$work/debootstrap.log" 2>&1 ||
    { [ -x "$fresh/debootstrap/debootstrap" ] &&
      ! unshare --mount --propagation private -- \
        chroot "$fresh" /debootstrap/debootstrap --second-stage >>"$work/debootstrap.log" 2>&1; }; then
    fail "debootstrap $suite ($arch) from $(mirror)" "$(tail -n 5 "$work/debootstrap.log")"
    rm -rf --one-file-system "$fresh"
    finish
  fi
  # Its downloads move to the shared archive folder, out of the pristine root.
  mv "$fresh"/var/cache/apt/archives/*.deb "$cache/archives-$name/" 2>/dev/null
  tar -C "$fresh" -cf "$tarball.tmp" . && mv "$tarball.tmp" "$tarball"
  rm -rf --one-file-system "$fresh"
  echo "made the $name root in $((($(now_ms) - started) / 1000)) s"
fi

root=$work/root
mkdir "$root"
tar -C "$root" -xf "$tarball"
cp "$deb" "$root/tmp/"
debname=$(basename "$deb")

# Runs a command in the root, in a mount namespace of its own: its /proc and
# the cached archive folder are mounted there only, and vanish with it.
inroot() {
  unshare --mount --propagation private -- bash -c '
    root=$1 archives=$2
    shift 2
    mount -t proc proc "$root/proc" &&
      mount --bind "$archives" "$root/var/cache/apt/archives" &&
      exec chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games \
        HOME=/tmp DEBIAN_FRONTEND=noninteractive DISPLAY="$DISPLAY" "$@"' \
    inroot "$root" "$cache/archives-$name" "$@"
}

# Every path in the root but those that apt, dpkg and the logs change on
# their own, with its type.
filelist() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./var/log -o -path ./var/cache \
    -o -path ./var/lib/apt -o -path ./var/lib/dpkg \) -prune -o -printf '%y %p\n' | sort)
}

apt=(apt-get -q -y -o Dpkg::Use-Pty=0 -o APT::Sandbox::User=root)
# The package's dependencies first, so that the purge is compared with a root
# that holds them already, and the release's own AppStream validator. The
# root's package lists are those of the day it was made: when the mirror has
# moved on, they are refreshed once.
depends="$(dpkg-deb -f "$deb" Depends), appstream"
if ! inroot "${apt[@]}" --no-install-recommends satisfy "$depends" >"$work/deps.log" 2>&1; then
  inroot "${apt[@]}" update >>"$work/deps.log" 2>&1
  if ! inroot "${apt[@]}" --no-install-recommends satisfy "$depends" >>"$work/deps.log" 2>&1; then
    fail "$name: the dependencies install" "$(tail -n 8 "$work/deps.log")"
    finish
  fi
fi
filelist >"$work/before"

if inroot "${apt[@]}" install "/tmp/$debname" >"$work/install.log" 2>&1 &&
  [ -x "$root/usr/games/zembrola" ]; then
  pass "$name: apt-get install ./$debname"
else
  fail "$name: apt-get install ./$debname" "$(tail -n 8 "$work/install.log")"
  finish
fi

metainfo=$(dpkg-deb -c "$deb" | grep -o '/usr/share/metainfo/.*\.xml$')
if report=$(inroot appstreamcli validate --no-net "$metainfo" 2>&1); then
  pass "$name: AppStream data accepted by its appstreamcli validate --no-net"
else
  fail "$name: AppStream data accepted by its appstreamcli validate --no-net" "$report"
fi

# Started as the desktop would: its entry's command, looked up in the PATH
# that the root gives a user who logs in.
desktop=$(dpkg-deb -c "$deb" | grep -o '/usr/share/applications/.*\.desktop$')
command=$(sed -n 's/^Exec=//p' "$root$desktop")
userpath=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' "$root/etc/login.defs")
startxvfb || exit 1
if ! launchwith inroot env PATH="$userpath" sh -c "exec $command"; then
  fail "$name: the window appears" "$why; Exec=$command, PATH=$userpath; stderr: $(head -c 300 "$work/err")"
  finish
fi
# The pool: after about two seconds the particles lie at the bottom and the
# top has gone dark; a loaded machine may take longer.
poolformed() {
  summary=$("$probe" picture "$win" "$work/$name.png")
  pool=$(band bright 7)
  dark=$(band darkred 0)
  [ "${pool:-0}" -ge 200 ] && [ "${dark:-0}" -ge 1800 ]
}
if waitfor 20 poolformed; then
  pass "$name: the pool shows ($pool bright cells in the bottom band)"
else
  fail "$name: the pool shows" "bright cells at the bottom ${pool:-?}, dark red cells at the top ${dark:-?}"
fi
# Given 5 s rather than the desktop tests' one: what is judged here is the
# package, not how promptly the program ends.
close_limit=5000 closeswith "$name: the close request" "$probe" close "$win"

if inroot "${apt[@]}" purge zembrola >"$work/purge.log" 2>&1; then
  filelist >"$work/after"
  if left=$(diff "$work/before" "$work/after"); then
    pass "$name: apt-get purge zembrola leaves the root as before"
  else
    fail "$name: apt-get purge zembrola leaves the root as before" "$(head -n 20 <<<"$left")"
  fi
else
  fail "$name: apt-get purge zembrola" "$(tail -n 8 "$work/purge.log")"
fi

# The root goes with $work; nothing is mounted in it outside the namespaces.
finish
