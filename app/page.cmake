# The page: one folder that any static web server can serve as it is, with
# index.html, the program's zembrola.js and zembrola.wasm, and the favicon
# drawn by the icon code at build time (the icon tool, built for node).
set(page ${CMAKE_BINARY_DIR}/page)
add_executable(zembrola web.cpp)
target_link_libraries(zembrola PRIVATE zembrola_app zembrola_window)
set_target_properties(zembrola PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page})
# An ES module that leaves no global names behind; a fixed memory, so that the
# page's view of the picture stays valid.
target_link_options(zembrola PRIVATE -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_ES6=1
                    -sEXPORT_NAME=zembrolaprogram -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=0)

add_custom_command(OUTPUT ${page}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/index.html ${page}/index.html
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/index.html)
add_custom_command(OUTPUT ${page}/favicon.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${page}
  COMMAND zembrola-makeicon 64 ${page}/favicon.png
  DEPENDS zembrola-makeicon
  COMMENT "Drawing the favicon")
add_custom_target(page ALL DEPENDS ${page}/index.html ${page}/favicon.png zembrola)
