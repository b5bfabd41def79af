# Runs a program that must refuse its command line: it must end with STATUS,
# write to standard error what MESSAGE (a regular expression) matches, its
# last line end left off, and leave no file at OUTPUT.
#   cmake "-DCOMMAND=program|arg|..." -DSTATUS=2 -DMESSAGE=... -DOUTPUT=... -P refusal.cmake
string(REPLACE "|" ";" command "${COMMAND}")
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${command} RESULT_VARIABLE status ERROR_VARIABLE err ERROR_STRIP_TRAILING_WHITESPACE)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "${command}: status ${status}, expected ${STATUS}\n${err}")
endif()
if(NOT err MATCHES "${MESSAGE}")
  message(FATAL_ERROR "${command}: said \"${err}\", expected \"${MESSAGE}\"")
endif()
if(EXISTS ${OUTPUT})
  message(FATAL_ERROR "${command}: wrote ${OUTPUT}")
endif()
