# The page: one folder that any static web server can serve as it is, with
# index.html, the program's zembrola.js and zembrola.wasm, the manifest that
# makes it an installable app, its icons and the favicon drawn by the icon
# code at build time (the icon tool, built for node), and the service worker
# that keeps all of them for use offline.
set(page ${CMAKE_BINARY_DIR}/page)
set(web ${PROJECT_SOURCE_DIR}/platform/web)
add_executable(zembrola web.cpp program.cpp)
target_link_libraries(zembrola PRIVATE zembrola_app zembrola_window)
set_target_properties(zembrola PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page})
# An ES module that leaves no global names behind; a fixed memory, so that the
# page's view of the picture stays valid.
target_link_options(zembrola PRIVATE -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_ES6=1
                    -sEXPORT_NAME=zembrolaprogram -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=0)

set(copied ${CMAKE_CURRENT_SOURCE_DIR}/index.html ${web}/zembrola.webmanifest)
set(files zembrola.js zembrola.wasm)
foreach(source ${copied})
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${page}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${page}/${name}
    DEPENDS ${source})
  list(APPEND files ${name})
endforeach()

# Each icon is drawn by the icon tool: pageicon(FILE TOOL-ARGUMENTS...).
macro(pageicon name)
  add_custom_command(OUTPUT ${page}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${page}
    COMMAND zembrola-makeicon ${ARGN} ${page}/${name}
    DEPENDS zembrola-makeicon
    COMMENT "Drawing the page's ${name}")
  list(APPEND files ${name})
endmacro()
pageicon(favicon.png 64)
pageicon(icon-192.png 192)
pageicon(icon-512.png 512)
pageicon(icon-maskable-512.png --maskable 512)

set(outputs)
foreach(name ${files})
  list(APPEND outputs ${page}/${name})
endforeach()
list(REMOVE_ITEM outputs ${page}/zembrola.js ${page}/zembrola.wasm)
add_custom_command(OUTPUT ${page}/serviceworker.js
  COMMAND ${CMAKE_COMMAND} -DPAGE=${page} "-DFILES=${files}" -DTEMPLATE=${web}/serviceworker.js.in
          -DOUTPUT=${page}/serviceworker.js -P ${web}/serviceworker.cmake
  DEPENDS ${outputs} zembrola ${web}/serviceworker.js.in ${web}/serviceworker.cmake
  COMMENT "Writing the page's service worker"
  VERBATIM)
add_custom_target(page ALL DEPENDS ${outputs} ${page}/serviceworker.js zembrola)
