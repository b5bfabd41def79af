# Runs each zembrola-headless of BINARIES ("|"-separated) on the start-up
# scene with the POINTER script and requires byte-identical dumps and PNGs.
# With LANES ("|"-separated widths) the first binary also runs with each
# `--lanes` width, its particle update capped to it, and must give the same.
# With DUMPSHA256 the dump must also have that hash. Outputs stay in WORKDIR
# for a look when something differs. A Windows build's driver (.exe) runs
# under wine, a WebAssembly build's (.js) under node, an arm64 build's under
# qemu.
foreach(v BINARIES POINTER WORKDIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "compareruns.cmake needs -D${v}=...")
  endif()
endforeach()
string(REPLACE "|" ";" binaries "${BINARIES}")
string(REPLACE "|" ";" lanes "${LANES}")
list(GET binaries 0 first)
set(runs ${binaries})
foreach(width ${lanes})
  list(APPEND runs "${first}|--lanes|${width}")
endforeach()
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})

cmake_host_system_information(RESULT host QUERY OS_PLATFORM)
set(i 0)
foreach(run ${runs})
  string(REPLACE "|" ";" args "${run}")
  list(POP_FRONT args bin)
  if(NOT EXISTS ${bin})
    message(FATAL_ERROR "no such binary: ${bin}")
  endif()
  set(runner)
  if(bin MATCHES "\\.exe$")
    set(runner wine)
  elseif(bin MATCHES "\\.js$")
    set(runner node)
  elseif(NOT host STREQUAL "aarch64")
    # An arm64 Linux build's (ELF, machine 183) under qemu's user mode.
    file(READ ${bin} header LIMIT 20 HEX)
    if(header MATCHES "^7f454c46" AND header MATCHES "b700$")
      set(runner qemu-aarch64-static)
    endif()
  endif()
  execute_process(
    COMMAND ${runner} ${bin} ${args} --pointer ${POINTER} --dump ${WORKDIR}/run${i}.dump --png ${WORKDIR}/run${i}.png
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${bin} failed (${status}): ${err}")
  endif()
  file(SHA256 ${WORKDIR}/run${i}.dump dump${i})
  file(SHA256 ${WORKDIR}/run${i}.png png${i})
  message(STATUS "run${i}: dump ${dump${i}} png ${png${i}} from ${bin} ${args}")
  if(i GREATER 0)
    if(NOT dump${i} STREQUAL dump0)
      message(FATAL_ERROR "dump of ${bin} ${args} differs from run0's: compare ${WORKDIR}/run0.dump and run${i}.dump")
    endif()
    if(NOT png${i} STREQUAL png0)
      message(FATAL_ERROR "picture of ${bin} ${args} differs from run0's: compare ${WORKDIR}/run0.png and run${i}.png")
    endif()
  endif()
  math(EXPR i "${i} + 1")
endforeach()

if(DEFINED DUMPSHA256 AND NOT dump0 STREQUAL DUMPSHA256)
  message(FATAL_ERROR "the dump's SHA-256 is ${dump0}, recorded ${DUMPSHA256}: the simulation's numbers changed")
endif()
