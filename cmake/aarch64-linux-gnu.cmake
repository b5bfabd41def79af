# Cross build for 64-bit ARM Linux (Debian's arm64) with Debian's cross
# compiler (g++-aarch64-linux-gnu) and the arm64 libraries of a multiarch
# install (dpkg --add-architecture arm64; libpng-dev:arm64 and the like in
# /usr/lib/aarch64-linux-gnu, where CMake looks for this architecture's).
# The programs run under qemu's user mode: through the emulator below in the
# build and the test discovery, and through binfmt_misc where a test starts
# them itself. Without a sysroot (-L): the multiarch C library is where the
# arm64 loader looks for it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triplet aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
find_program(ZEMBROLA_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEMBROLA_QEMU_AARCH64})
# pkg-config (the Wayland libraries) reads the arm64 libraries' files, not
# this machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${triplet}/pkgconfig:/usr/share/pkgconfig)
