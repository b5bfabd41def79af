# A zip of one folder that the same files make byte for byte, in any folder,
# at any time and in any time zone: the files in sorted order rather than the
# file system's, each dated SOURCE_DATE_EPOCH (or now, without it), and the
# dates written in UTC, as a zip's own date field is local time.
#
#   cmake -DFOLDER=DIR -DZIP=FILE -P zipfolder.cmake
# packs DIR as FILE, DIR's name the one folder at the top. As one of CPack's
# CPACK_POST_BUILD_SCRIPTS, it packs each zip CPack made again from the
# folder CPack packed.
cmake_minimum_required(VERSION 3.20)

function(zipfolder folder zip)
  get_filename_component(parent ${folder} DIRECTORY)
  get_filename_component(name ${folder} NAME)
  # Files only: the unpacker makes their folders, and a folder named to the
  # archiver would bring its files in again, in the file system's order.
  file(GLOB_RECURSE files RELATIVE ${parent} ${folder}/*)
  list(SORT files)
  if(NOT files)
    message(FATAL_ERROR "${folder}: nothing to pack")
  endif()
  list(JOIN files "\n" listing)
  set(listfile ${zip}.files)
  file(WRITE ${listfile} "${listing}\n")
  # string(TIMESTAMP) takes SOURCE_DATE_EPOCH when it is set.
  string(TIMESTAMP date "%Y-%m-%d %H:%M:%S UTC" UTC)
  file(REMOVE ${zip})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                          ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip "--mtime=${date}" --files-from=${listfile}
                  WORKING_DIRECTORY ${parent} RESULT_VARIABLE status)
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
