# What a Windows user downloads: a zip to unpack anywhere, and an installer
# with the licence page, a Start-menu shortcut, a desktop shortcut the user
# may decline, an offer to start the program at the end, an uninstaller and
# an entry with its size in the list of installed programs. No publisher or
# address is named: the project has none yet.
# The program installs itself (app/); the headless driver, the licence and a
# word on the two programs go along, with Windows's line ends.
if(NOT ZEMBROLA_TOOLS)
  message(FATAL_ERROR "the Windows package holds the headless driver: configure with -DZEMBROLA_TOOLS=ON")
endif()
install(TARGETS zembrola-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windowsreadme.txt.in ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY
               NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)

# The installer's licence page shows each paragraph of LICENSE as one line,
# which its box wraps to its own width: the hard-wrapped lines would break
# raggedly there.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
set(licence_notice "")
set(paragraph "")
set(paragraph_space "")
set(gap "")
foreach(line IN LISTS licence_lines ITEMS "")
  if(NOT line STREQUAL "")
    string(APPEND paragraph "${paragraph_space}${line}")
    set(paragraph_space " ")
  elseif(NOT paragraph STREQUAL "")
    string(APPEND licence_notice "${gap}${paragraph}")
    set(gap "\r\n\r\n")
    set(paragraph "")
    set(paragraph_space "")
  endif()
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/licence-page.txt "${licence_notice}\r\n")

# The values reach the installer's script as they are written here.
set(CPACK_VERBATIM_VARIABLES ON)

set(CPACK_PACKAGE_NAME "Zembrola")
set(CPACK_PACKAGE_VENDOR "Zembrola")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_FILE_NAME "zembrola-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zembrola")
set(CPACK_PACKAGE_EXECUTABLES "zembrola;Zembrola")
# One key whatever the version: a newer installer finds the older one there,
# uninstalls it and takes its place, one entry in the list of programs.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Zembrola")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/licence-page.txt)
set(CPACK_GENERATOR "ZIP;NSIS")
# The zip packed again in a fixed order and with fixed dates
# (SOURCE_DATE_EPOCH), so the same files make the same zip.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/zipfolder.cmake)

# A 64-bit, Unicode installer: 64-bit Windows, and a 64-bit-only wine, start
# it; it installs under "Program Files", not "Program Files (x86)".
set(CPACK_NSIS_DEFINES "Target amd64-unicode
!define ZEMBROLA_UNINSTALL_KEY \"${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
!include \"${CMAKE_CURRENT_LIST_DIR}/windowsinstaller.nsh\"")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Zembrola")
# The licence as a notice to read, with its own page words
# (windowsinstaller.nsh): the MIT licence asks for no agreement.
set(CPACK_NSIS_LICENSE_PAGE "!insertmacro zembrolalicencepage \"${CPACK_RESOURCE_FILE_LICENSE}\"")
set(CPACK_NSIS_DISPLAY_NAME "Zembrola")
set(CPACK_NSIS_MUI_ICON ${ZEMBROLA_ICO})
set(CPACK_NSIS_MUI_UNIICON ${ZEMBROLA_ICO})
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\zembrola.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN "zembrola.exe")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!insertmacro zembrolainstall")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro zembrolauninstall")
include(CPack)
