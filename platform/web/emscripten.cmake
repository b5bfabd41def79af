# Settings of a WebAssembly build with emscripten (Debian's package works
# offline: its system libraries come ready-built). Included by the top level
# before any target is made.

# SIMD where the engines have it (Chromium, node 16 and later): the particle
# update vectorises a little, with the same results. The saturating
# float-to-int conversions (every engine that has SIMD has them): a
# conversion needs no guard against trapping, so the cell index's range test
# becomes a select (3% fewer instructions a settled frame under node).
# Exceptions for the driver's error paths and the window's.
add_compile_options(-msimd128 -mnontrapping-fptoint -fexceptions)
add_link_options(-fexceptions)

# The linker's JavaScript optimiser needs acorn, which Debian keeps in
# /usr/share/nodejs, outside node's own search path.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# The command-line tools run under node as `node TOOL.js ARGS`, on the real
# file system (NODERAWFS), with memory that grows with the input. Their wasm
# is compiled synchronously from the file: the asynchronous way goes through
# fetch, which node's cannot do for a local path.
function(zembrola_nodetool target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                      -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
endfunction()
