# Sourced by run.sh, test.sh and dist.sh: `buildtree PRESET` configures and
# builds the tree of a CMake preset (CMakePresets.json; `cmake --list-presets`)
# on every core. Not named `tree`, which would hide the command of that name
# wherever this is sourced.
#
# Two builds of one tree at once break each other (`ar: unable to copy
# file`), so a tree is built holding build/PRESET.lock, and a second script
# that wants it says so and waits. The build is tried at once, holding the
# lock if it is free (flock -n, status 75 when it is not), rather than the
# lock looked at first and taken after: two scripts that looked at the same
# moment would both find it free, and one would wait without a word. flock
# keeps the lock in a process of its own (-o): nothing the build leaves
# running holds it.
buildtree() {
  local preset=$1 lock=build/$1.lock status=0
  local build=(bash -c 'cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j"$(nproc)"' buildtree "$1")
  mkdir -p build
  flock -n -E 75 -o "$lock" "${build[@]}" || status=$?
  [ "$status" -eq 75 ] || return "$status"
  echo "waiting for another build of build/$preset to finish"
  flock -o "$lock" "${build[@]}"
}
