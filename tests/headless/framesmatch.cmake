# zembrola-frames must write, after each frame it picks, the very picture the
# headless driver ends with when the script stops at that frame.
#   cmake -DFRAMES=... -DHEADLESS=... -DPOINTER=... -DWORKDIR=... -P framesmatch.cmake
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: status ${status}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expectsame a b)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${a} ${b} RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

# The script's frames, without its comments.
file(STRINGS ${POINTER} lines REGEX "^[ \t]*[^# \t]")
list(LENGTH lines frames)

# Only the last frame: one picture, the driver's own.
math(EXPR beforelast "${frames} - 1")
run(${FRAMES} ${POINTER} 1 ${beforelast} ${WORKDIR}/last)
if(NOT out STREQUAL "1 pictures\n")
  message(FATAL_ERROR "expected 1 picture after frame ${beforelast} of ${frames}, got: ${out}")
endif()
run(${HEADLESS} --pointer ${POINTER} --dump /dev/null --png ${WORKDIR}/last.png)
expectsame(${WORKDIR}/last00000.png ${WORKDIR}/last.png)

# A script cut after frame 7: frame 7 is the one picture of every seventh
# frame, and of every fourth after the third.
list(SUBLIST lines 0 7 head)
list(JOIN head "\n" text)
file(WRITE ${WORKDIR}/seven.pointer "${text}\n")
run(${HEADLESS} --pointer ${WORKDIR}/seven.pointer --dump /dev/null --png ${WORKDIR}/seven.png)
foreach(pick "7 0" "4 3")
  separate_arguments(pick)
  list(GET pick 0 every)
  list(GET pick 1 first)
  run(${FRAMES} ${WORKDIR}/seven.pointer ${every} ${first} ${WORKDIR}/pick${every})
  if(NOT out STREQUAL "1 pictures\n")
    message(FATAL_ERROR "expected 1 picture every ${every} frames after ${first}, got: ${out}")
  endif()
  expectsame(${WORKDIR}/pick${every}00000.png ${WORKDIR}/seven.png)
endforeach()
