# Sourced by test.sh and dist.sh: `tree PRESET` configures and builds the tree
# of a CMake preset (CMakePresets.json; `cmake --list-presets`) on every core.
tree() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)"
}
