# A zip of one folder that the same files make byte for byte, in any folder,
# at any time and in any time zone: the files in sorted order rather than the
# file system's, each dated SOURCE_DATE_EPOCH (or now, without it), the dates
# written in UTC (a zip's date field is local time), and no other times or
# owners (Info-ZIP's zip -X; CMake's own archiver keeps each file's last
# access and change times).
#
#   cmake -DFOLDER=DIR -DZIP=FILE -P zipfolder.cmake
# packs DIR as FILE, DIR's name the one folder at the top, and dates DIR's
# files. As one of CPack's CPACK_POST_BUILD_SCRIPTS, it packs each zip CPack
# made again from the folder CPack packed.
cmake_minimum_required(VERSION 3.20)

function(zipfolder folder zip)
  find_program(ZIP_PROGRAM zip)
  if(NOT ZIP_PROGRAM)
    message(FATAL_ERROR "zip not found: install Debian's zip, which packs ${zip}")
  endif()
  get_filename_component(parent ${folder} DIRECTORY)
  get_filename_component(name ${folder} NAME)
  # Files only (zip -D): the unpacker makes their folders.
  file(GLOB_RECURSE files RELATIVE ${parent} ${folder}/*)
  list(SORT files)
  if(NOT files)
    message(FATAL_ERROR "${folder}: nothing to pack")
  endif()
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
  else()
    string(TIMESTAMP epoch "%s")
  endif()
  execute_process(COMMAND touch -h -d @${epoch} ${files} WORKING_DIRECTORY ${parent} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dating the files of ${folder} failed")
  endif()
  list(JOIN files "\n" listing)
  set(listfile ${zip}.files)
  file(WRITE ${listfile} "${listing}\n")
  file(REMOVE ${zip})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_PROGRAM} -q -X -D -9 ${zip} -@
                  INPUT_FILE ${listfile} WORKING_DIRECTORY ${parent} RESULT_VARIABLE status)
  file(REMOVE ${listfile})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "packing ${folder} as ${zip} failed")
  endif()
endfunction()

if(DEFINED CPACK_PACKAGE_FILES)
  foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.zip$")
      # The folder CPack packed, named as the zip is, at its top.
      zipfolder(${CPACK_TEMPORARY_DIRECTORY} ${package})
    endif()
  endforeach()
else()
  if(NOT FOLDER OR NOT ZIP)
    message(FATAL_ERROR "usage: cmake -DFOLDER=DIR -DZIP=FILE -P zipfolder.cmake")
  endif()
  get_filename_component(folder ${FOLDER} ABSOLUTE)
  get_filename_component(zip ${ZIP} ABSOLUTE)
  zipfolder(${folder} ${zip})
endif()
