# Sourced by run.sh and test.sh: installs whichever of the named Debian
# packages are missing, through sudo when not root, and does nothing when all
# are present. Where there is no dpkg/apt-get (another distribution) or no way
# to become root, it names the packages and goes on: the build then stops with
# CMake's own message if something is really missing.
ensure_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "note: no dpkg/apt-get here, so nothing is installed. Needed (Debian names; install" \
      "your distribution's equivalents): $*" >&2
    return 0
  fi
  local missing=()
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "note: these packages are missing and there is no sudo to install them: ${missing[*]}" >&2
      echo "      as root: apt-get install ${missing[*]}" >&2
      return 0
    fi
    sudo=(sudo)
  fi
  echo "Installing missing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Prints, one a line, which of the named Debian packages are not installed.
# A name without an architecture (libpng-dev) means this machine's, or
# "all"; with one (libpng-dev:arm64), that one's: with a second architecture
# installed, dpkg lists both for the plain name. A package counts as present
# when an installed one provides it (Debian 13's libsdl2-compat-dev provides
# libsdl2-dev).
missing_packages() {
  command -v dpkg-query >/dev/null 2>&1 || return 0
  local native provided
  native=$(dpkg --print-architecture)
  # Each provided name, as NAME:ARCH and, for this machine's, as NAME too.
  provided=$(dpkg-query -W -f='${db:Status-Abbrev}|${Architecture}|${Provides}\n' 2>/dev/null |
    sed -n 's/^ii *|//p' | awk -F'|' -v native="$native" '{
      n = split($2, names, ",")
      for (i = 1; i <= n; i++) {
        name = names[i]; sub(/\(.*/, "", name); sub(/:any/, "", name); gsub(/ /, "", name)
        if (name == "") continue
        print name ":" $1
        if ($1 == native || $1 == "all") print name
      }
    }')
  local package arches
  for package in "$@"; do
    arches="$native|all"
    [[ $package == *:* ]] && arches=${package##*:}
    if ! dpkg-query -W -f='${Architecture} ${Status}\n' "$package" 2>/dev/null |
      grep -Eqx "($arches) install ok installed" && ! grep -qxF "$package" <<<"$provided"; then
      echo "$package"
    fi
  done
}

# What building the program needs: SDL2 and Xlib for X11, libwayland, the
# protocols' descriptions and libdecor for Wayland; and libdecor's plugin,
# which draws the title bar where the compositor draws none (GNOME,
# weston), for the program that run.sh starts.
build_packages=(cmake make g++ pkg-config libsdl2-dev libx11-dev libxext-dev libstb-dev
  libwayland-dev wayland-protocols libdecor-0-dev libdecor-0-plugin-1-cairo)

# What the tests need besides: a second compiler, the test and benchmark
# libraries, a virtual X server with a window manager and the tools that
# watch it, an ssh server and client with X11 forwarding (xauth), the
# validators of the installed desktop files, lintian for the Debian package
# and debootstrap for the clean Debian roots it is installed in; headless
# Wayland compositors with their screenshot tools (sway with grim, weston)
# and jq, which reads sway's answers; for the release files built twice
# the time zones they are built in and diffoscope, which shows how two
# builds differ when they do.
test_packages=(clang libgtest-dev libpng-dev libbenchmark-dev libxfixes-dev xvfb xdotool x11-utils
  openbox wmctrl desktop-file-utils appstream openssh-server openssh-client xauth lintian debootstrap
  sway grim weston jq tzdata diffoscope-minimal)

# What the Debian package needs besides the build: Debian's build flags and
# dpkg-shlibdeps, which finds its dependencies.
deb_packages=(dpkg-dev)

# What each of ./dist.sh's artefacts needs. The Debian package: the build and
# deb_packages. The Windows installer and zip: the MinGW-w64 cross compiler,
# NSIS, and the native compiler and stb for the icon tool that draws the
# icon (no wine: nothing Windows runs). The page: emscripten, node (the icon
# tool runs under it) and stb. Both zips: Info-ZIP's zip.
dist_deb_packages=("${build_packages[@]}" "${deb_packages[@]}")
dist_windows_packages=(cmake make g++ libstb-dev g++-mingw-w64-x86-64-posix nsis zip)
dist_web_packages=(cmake make libstb-dev emscripten nodejs zip)

# What remaking the README's animation needs (tools/animation.sh).
animation_packages=(ffmpeg)

# The Windows build: the MinGW-w64 cross compiler (-posix: std::mutex and
# clock_gettime), GoogleTest's sources to build with it, wine to run what it
# makes, NSIS for the installer and zip for the zip, ImageMagick for
# screenshots of wine's desktop.
windows_packages=(g++-mingw-w64-x86-64-posix googletest wine wine64 nsis zip imagemagick)

# What the web build and its tests need: Debian's emscripten (offline, its
# system libraries ready-built), node for the headless driver and
# puppeteer-core, and the browsers the page is tried in: Chromium, Firefox
# ESR, and WebKit through its WebDriver (on the tests' Xvfb).
web_packages=(emscripten nodejs chromium firefox-esr webkit2gtk-driver)

# The arm64 build: Debian's cross compiler, qemu's user mode to run what it
# makes (binfmt-support registers qemu for the programs that tests start
# themselves), and the arm64 C++ runtime and test libraries, which come from
# Debian's arm64 archive beside this machine's own (ensure_architecture).
arm64_packages=(g++-aarch64-linux-gnu qemu-user-static binfmt-support
  libstdc++6:arm64 libgtest-dev:arm64 libpng-dev:arm64)

# The arm64 Debian package (./dist.sh deb-arm64; test.sh builds and checks
# it where these are installed, as they are many): the cross compiler, qemu
# for the icon tool that the build runs, and the desktop program's arm64
# libraries.
deb_arm64_packages=(g++-aarch64-linux-gnu qemu-user-static libsdl2-dev:arm64 libx11-dev:arm64
  libxext-dev:arm64 libwayland-dev:arm64 libdecor-0-dev:arm64)
dist_deb_arm64_packages=("${build_packages[@]}" "${deb_packages[@]}" "${deb_arm64_packages[@]}")

# Adds a foreign architecture (multiarch) to dpkg, so that packages like
# libpng-dev:arm64 can be installed; ensure_packages then reads the new
# architecture's package lists as it installs them. Says why where it cannot.
ensure_architecture() {
  local arch=$1
  command -v dpkg >/dev/null 2>&1 || return 0
  dpkg --print-foreign-architectures | grep -qxF "$arch" && return 0
  [ "$(dpkg --print-architecture)" = "$arch" ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "note: the $arch packages need dpkg's $arch architecture; as root: dpkg --add-architecture $arch" >&2
      return 0
    fi
    sudo=(sudo)
  fi
  echo "Adding dpkg's $arch architecture (multiarch)"
  "${sudo[@]}" dpkg --add-architecture "$arch"
}

# npm for puppeteer-core: Debian's package, unless npm is there already (a
# nodejs from elsewhere, such as NodeSource's, brings its own and conflicts
# with Debian's npm).
ensure_npm() {
  command -v npm >/dev/null 2>&1 || ensure_packages npm
}
