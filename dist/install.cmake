# Install layout (`cmake --install`, `make install PREFIX=...`) and the Debian
# package (`make package`):
#   bin/brickwalk, brickwalk-edit and brickwalk-pack (installed from src/),
#   lib/brickwalk/ (the stage tools brickwalk-pack runs, installed from
#   tools/), share/brickwalk/date/, the desktop entry, the MIME types of packs
#   and stage files, icons, AppStream metainfo, the man pages, the copyright
#   and changelog under share/doc.
include(GNUInstallDirs)

# The desktop entry, the metainfo and the icon are all named after this id;
# the editor's desktop entry and window class after the second.
set(BRICKWALK_APP_ID org.brickwalk.brickwalk)
set(BRICKWALK_EDITOR_ID org.brickwalk.brickwalk_edit)
set(BRICKWALK_DIST ${CMAKE_SOURCE_DIR}/dist)

# The installed data folder and the pack tool's helpers, as the man pages
# name them.
set(BRICKWALK_INSTALL_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/brickwalk/date)
set(BRICKWALK_INSTALL_HELPER_DIR ${CMAKE_INSTALL_PREFIX}/${BRICKWALK_HELPER_DIR})

install(TARGETS brickwalk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The data folder without a developer's save file or its leftovers.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/date/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/brickwalk/date
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE
        PATTERN "save.dat*" EXCLUDE)

# The menu starts the program by its full path: /usr/games, where the Debian
# package puts it, is not on every session's PATH.
# The stage editor has an entry of its own, which opens the same files.
foreach(entry ${BRICKWALK_APP_ID} ${BRICKWALK_EDITOR_ID})
  configure_file(${BRICKWALK_DIST}/${entry}.desktop.in ${CMAKE_BINARY_DIR}/${entry}.desktop @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${entry}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()
install(FILES ${BRICKWALK_DIST}/${BRICKWALK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# pack.txt and brocksN.txt as types of their own, which the desktop entry
# opens (shared-mime-info reads the folder; dpkg's trigger updates its cache).
install(FILES ${BRICKWALK_DIST}/${BRICKWALK_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${BRICKWALK_APP_ID}.xml)
foreach(size 48 256)
  install(FILES ${BRICKWALK_DIST}/icons/brickwalk-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BRICKWALK_APP_ID}.png)
endforeach()

# Man page and changelog compressed as Debian wants them (gzip -n: no name or
# time stamp, so the package is the same on every build).
# The man page names the installed data folder of this prefix.
configure_file(${BRICKWALK_DIST}/brickwalk.6.in ${CMAKE_BINARY_DIR}/brickwalk.6 @ONLY)
configure_file(${BRICKWALK_DIST}/brickwalk-edit.6.in ${CMAKE_BINARY_DIR}/brickwalk-edit.6 @ONLY)
configure_file(${BRICKWALK_DIST}/brickwalk-pack.6.in ${CMAKE_BINARY_DIR}/brickwalk-pack.6 @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BRICKWALK_DIST}/changelog)
foreach(source ${CMAKE_BINARY_DIR}/brickwalk.6 ${CMAKE_BINARY_DIR}/brickwalk-edit.6
               ${CMAKE_BINARY_DIR}/brickwalk-pack.6 ${BRICKWALK_DIST}/changelog)
  get_filename_component(name ${source} NAME)
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${CMAKE_BINARY_DIR}/${name}.gz
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/brickwalk.6.gz ${CMAKE_BINARY_DIR}/brickwalk-edit.6.gz
              ${CMAKE_BINARY_DIR}/brickwalk-pack.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${BRICKWALK_DIST}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brickwalk)
set(CPACK_PACKAGE_VENDOR "the Brickwalk developers")
set(CPACK_PACKAGE_CONTACT "the Brickwalk developers <brickwalk@example.org>"
    CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle-platformer: edit the board to guide a walker")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A small puzzle-platformer in a pixel-art winter. A character walks by\n"
  "itself across a board of 20 by 20 cells; you never steer it. With the\n"
  "mouse you break bricks, place and take back blocks, move blocks and stop\n"
  "the walker, and you flip its gravity to bring it to the goal through\n"
  "twenty stages of keys, doors, springs, warps, colour switches and a\n"
  "rotating board.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the font and the soundfont are
# found at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-vlgothic, timgm6mb-soundfont")
set(CPACK_STRIP_FILES ON)
# The package installs where the program looks for its data; Debian keeps
# games' programs in /usr/games (make package sets both).
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr" OR NOT CMAKE_INSTALL_BINDIR STREQUAL "games")
  message(STATUS "a Debian package wants CMAKE_INSTALL_PREFIX=/usr and CMAKE_INSTALL_BINDIR=games"
                 " (make package)")
endif()
include(CPack)
