# What a Windows user downloads: a zip to unpack anywhere, and an installer
# with a Start-menu shortcut, an uninstaller and an entry in the list of
# installed programs. No publisher, address or licence is named: the project
# has none yet.
# The program installs itself (app/); the headless driver goes along.
install(TARGETS zembrola-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_PACKAGE_NAME "Zembrola")
set(CPACK_PACKAGE_VENDOR "Zembrola")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_FILE_NAME "zembrola-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zembrola")
set(CPACK_PACKAGE_EXECUTABLES "zembrola;Zembrola")
set(CPACK_GENERATOR "ZIP;NSIS")

# A 64-bit, Unicode installer: 64-bit Windows, and a 64-bit-only wine, start
# it; it installs under "Program Files", not "Program Files (x86)".
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Zembrola")
set(CPACK_NSIS_DISPLAY_NAME "Zembrola")
set(CPACK_NSIS_MUI_ICON ${ZEMBROLA_ICO})
set(CPACK_NSIS_MUI_UNIICON ${ZEMBROLA_ICO})
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\zembrola.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
include(CPack)
