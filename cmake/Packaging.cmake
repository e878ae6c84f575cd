# Installing and packaging the client: the program in the system's paths, its desktop entry, its icon at the
# hicolor sizes (drawn by the client's own art code while the package is built), the AppStream metadata, and a
# Debian package made by CPack (scripts/package builds it; `apt install ./zentaro_*.deb` installs it).
include(GNUInstallDirs)
# Installing builds only what it installs (scripts/package builds those targets), never every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(ZT_APP_ID in.zentaro.Zentaro)
add_executable(zt_write_icon ${CMAKE_SOURCE_DIR}/packaging/WriteIcon.cpp)
target_link_libraries(zt_write_icon PRIVATE zt_art SDL2::SDL2 SDL2_image::SDL2_image)

set(ZT_ICON_FILES "")
foreach(size 16 24 32 48 64 128 256 512)
  set(icon ${CMAKE_BINARY_DIR}/packaging/icons/${size}/${ZT_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}
    COMMAND zt_write_icon ${size} ${icon}
    DEPENDS zt_write_icon
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND ZT_ICON_FILES ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(zt_icons ALL DEPENDS ${ZT_ICON_FILES})

# Debian wants a compressed changelog beside the copyright file.
set(ZT_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${ZT_CHANGELOG}
  COMMAND gzip -n -9 -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${ZT_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(zt_changelog ALL DEPENDS ${ZT_CHANGELOG})

# A game: Debian keeps games' programs in /usr/games, which is on every desktop user's path.
install(TARGETS zentaro RUNTIME DESTINATION games)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${ZT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${ZT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zentaro)
install(FILES ${ZT_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zentaro RENAME changelog.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentaro)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR Zentaro)
set(CPACK_PACKAGE_CONTACT "Zentaro <support@zentaro.in>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://zentaro.in)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The typefaces are found at run time: DejaVu for Latin text, Noto for the Indian scripts. libsecret (the device
# key in the desktop's keyring) and GIO (the desktop portal's file chooser) are opened with dlopen on first use, so
# the shared-library scan does not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-core, libsecret-1-0, libglib2.0-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, xdg-desktop-portal")
# Without a desktop portal the verification pictures are chosen in one of these dialogs.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zenity | kdialog")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ludo and Rummy contests")
set(CPACK_PACKAGE_DESCRIPTION "Zentaro plays Ludo for two or four players and Rummy against other players
in contests, with phone-number login, a lobby, matchmaking and a wallet.")
include(CPack)
