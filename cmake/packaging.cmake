# packaging.cmake: where an installed drennik lives, its desktop files, and the Debian package.
#
# The game looks for its data in "/usr/local/share/drennik/" and "/usr/share/drennik/", so the data set
# goes to <prefix>/share/drennik/ and an install with prefix /usr/local or /usr works from any directory.
include(GNUInstallDirs)

set(drennik_dist ${PROJECT_SOURCE_DIR}/dist)

# The game and, when it is built, the level editor.
install(TARGETS drennik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS drennik-edit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} OPTIONAL)

# The data set: the six levels, the sandbox level "save" and the four samples. Named one by one so that
# level sources, scratch files or editor backups lying in data/ never reach a player's disk.
set(drennik_data_files
    level_easy1 level_easy2 level_stair level_atrium level_rooms level_so save
    drennik_title8.ogg failed.ogg passed.ogg collision2.ogg)
list(TRANSFORM drennik_data_files PREPEND ${PROJECT_SOURCE_DIR}/data/)
install(FILES ${drennik_data_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/drennik)

# Desktop entry, AppStream metadata and icons.
install(FILES ${drennik_dist}/drennik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${drennik_dist}/io.github.drennik.Drennik.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${drennik_dist}/icons/drennik-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME drennik.png OPTIONAL)
endforeach()

# Manual pages, compressed as Debian ships them; drennik-edit's page points at the game's.
set(drennik_man_dir ${PROJECT_BINARY_DIR}/man)
set(drennik_man_pages)
foreach(page drennik.6 drennik-edit.6)
  add_custom_command(
    OUTPUT ${drennik_man_dir}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${drennik_man_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${drennik_dist}/${page} ${drennik_man_dir}/${page}
    COMMAND gzip -9nf ${drennik_man_dir}/${page}
    DEPENDS ${drennik_dist}/${page}
    VERBATIM)
  list(APPEND drennik_man_pages ${drennik_man_dir}/${page}.gz)
endforeach()
add_custom_target(drennik_man ALL DEPENDS ${drennik_man_pages})
install(FILES ${drennik_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The README, for the manual page's pointer to it, with the screenshot where its link expects it.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)
install(FILES ${PROJECT_SOURCE_DIR}/docs/screenshot.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs OPTIONAL)

# The Debian package: cpack -G DEB in the build directory, after a build. Packaging takes what was
# built, like cmake --install, instead of building the whole tree (tests included) once more first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(DRENNIK_PACKAGE_MAINTAINER "drennik developers <drennik@localhost>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drennik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "drennik developers")
set(CPACK_PACKAGE_CONTACT ${DRENNIK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person maze game with invisible walls")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DRENNIK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary above is the description's first line; this is the rest of it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "You steer a damaged probe through a maze whose walls are drawn flat black.
Only short-lived glowing particles, dropped by a detector onto the faces of
the blocks, show where the walls are. Get out of the cube before the 90
seconds or the probe's health run out; every bump costs health. Six levels,
and a level editor, drennik-edit.")
# The runtime packages of what the game links: classic SDL 1.2, SDL_mixer 1.2 with Ogg Vorbis, GLU,
# libOpenGL (the GL entry points CMake links), the C and C++ runtime; and libgl1, which no tool can see
# in the binary: SDL opens libGL.so.1 itself when it makes the GL context. The package test checks
# that every library the binaries need comes from a package named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl1.2debian (>= 1.2.15), libsdl-mixer1.2 (>= 1.2.12), libgl1, libglu1-mesa | libglu1, libopengl0, libc6, libstdc++6, libgcc-s1")
# A sanitizer build needs the sanitizer runtimes as well; let dpkg-shlibdeps name them.
if(DRENNIK_SANITIZE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
