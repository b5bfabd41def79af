# The Debian package (cpack -G DEB; the deb presets): the program built with
# Debian's hardening flags, the man page, the changelog and the copyright file
# beside the desktop entry, icons and AppStream data that every install has.
# Included by the top level before any target is made.

# A toy: the program goes to /usr/games, as Debian's games do.
set(CMAKE_INSTALL_BINDIR games)

# The package's architecture is the target's, not this machine's: Debian's
# name for the compiler's multiarch triplet (aarch64-linux-gnu: arm64).
execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                OUTPUT_VARIABLE ZEMBROLA_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR ZEMBROLA_DEB_ARCH STREQUAL "")
  message(FATAL_ERROR "no Debian architecture for the compiler's target '${CMAKE_LIBRARY_ARCHITECTURE}' "
                      "(dpkg-architecture, in dpkg-dev)")
endif()

# Debian's build flags, as dpkg-buildflags gives them for this machine's
# release and the package's architecture: the stack protector,
# _FORTIFY_SOURCE, RELRO, and on arm64 from Debian 13 on branch protection.
# They come before the build type's and the project's own options, so -O3
# and -ffp-contract=off still decide how arithmetic is compiled.
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${ZEMBROLA_DEB_ARCH} dpkg-buildflags --get ${kind}
                  OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed: the Debian package needs dpkg-dev")
  endif()
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")

# The maintainer's address lies in the homepage's domain.
string(REGEX REPLACE "^[a-z]+://([^/:]+).*" "\\1" homepage_host "${ZEMBROLA_HOMEPAGE}")

# The documents Debian wants beside every package, compressed as it wants
# them (gzip -9n: no name or time stamp inside). The changelog is the
# project's own: the package is native, with no Debian revision.
execute_process(COMMAND date -u -R -d "${ZEMBROLA_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE ZEMBROLA_RELEASE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
set(debian_doc ${CMAKE_CURRENT_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${debian_doc}/changelog @ONLY)

# The copyright file in Debian's machine-readable format, with the licence's
# text from LICENSE as its indented body (an empty line written as " .").
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
set(ZEMBROLA_LICENSE_TEXT "")
foreach(line IN LISTS licence_lines)
  if(line STREQUAL "")
    string(APPEND ZEMBROLA_LICENSE_TEXT " .\n")
  else()
    string(APPEND ZEMBROLA_LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/data/debian/copyright.in ${debian_doc}/copyright @ONLY)

add_custom_command(OUTPUT ${debian_doc}/changelog.gz
  COMMAND gzip -9nkf ${debian_doc}/changelog
  DEPENDS ${debian_doc}/changelog)
add_custom_target(debian-doc ALL DEPENDS ${debian_doc}/changelog.gz)
install(FILES ${debian_doc}/changelog.gz ${debian_doc}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zembrola)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ZEMBROLA_DEB_ARCH})
# Where the tree's package tests and dist.sh read the package's name from.
set(ZEMBROLA_DEB_ARCH ${ZEMBROLA_DEB_ARCH} CACHE INTERNAL "The Debian architecture of the package")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Zembrola authors <authors@${homepage_host}>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZEMBROLA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the libraries; libdecor's plugin, which it loads to
# draw the title bar where the compositor draws none (GNOME, weston), is
# only a Recommends of libdecor.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libdecor-0-plugin-1-cairo | libdecor-0-plugin-1-gtk")
# The extended description, under the summary line (the project's description).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zembrola fills a small window with 8000 particles that fall, collide and
settle into a pool like a liquid, drawn as a glowing density map with short
fading trails. The left mouse button pulls the liquid toward the pointer, the
right one pulls it with gravity suspended, and a middle click turns the pull
into a push and back.")
include(CPack)
