# packaging.cmake: where an installed drennik lives, its desktop files, and the Debian package.
#
# The game looks for its data in "/usr/local/share/drennik/" and "/usr/share/drennik/", so the data set
# goes to <prefix>/share/drennik/ and an install with prefix /usr/local or /usr works from any directory.
include(GNUInstallDirs)

set(drennik_dist ${PROJECT_SOURCE_DIR}/dist)

# The game and, when it is built, the level editor: in bin/ for a plain install, and in games/ for the
# Debian package (Debian keeps games there). The package's own files are part only of the package.
install(TARGETS drennik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install(TARGETS drennik-edit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs OPTIONAL)
install(TARGETS drennik RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(TARGETS drennik-edit RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL OPTIONAL)
set(drennik_debian_dir ${PROJECT_BINARY_DIR}/debian)
add_custom_command(
  OUTPUT ${drennik_debian_dir}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${drennik_debian_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${drennik_dist}/changelog ${drennik_debian_dir}/changelog.Debian
  COMMAND gzip -9nf ${drennik_debian_dir}/changelog.Debian
  DEPENDS ${drennik_dist}/changelog
  VERBATIM)
add_custom_target(drennik_debian_changelog ALL DEPENDS ${drennik_debian_dir}/changelog.Debian.gz)
install(FILES ${drennik_debian_dir}/changelog.Debian.gz ${drennik_dist}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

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

# The README, for the manual page's pointer to it, with the pages and pictures it links
# to where its links expect them.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)
file(GLOB drennik_doc_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${drennik_doc_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# The Debian package: cpack -G DEB in the build directory, after a build. Packaging takes what was
# built, like cmake --install, instead of building the whole tree (tests included) once more first.
# It holds everything a plain install puts down except bin/, and the programs in games/ instead.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
# A build tree configured before keeps the old default, an address at localhost, in its cache.
if(DRENNIK_PACKAGE_MAINTAINER MATCHES "@localhost>$")
  unset(DRENNIK_PACKAGE_MAINTAINER CACHE)
endif()
set(DRENNIK_PACKAGE_MAINTAINER "drennik developers <maintainers@users.noreply.c-seed-91c97813.example>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drennik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "drennik developers")
set(CPACK_PACKAGE_CONTACT ${DRENNIK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person maze game with invisible walls")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Debian revision of this packaging, kept in step with the top entry of dist/changelog.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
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
# dpkg-shlibdeps names the packages of every library the binaries link, with the versions their
# symbols need. libgl1 is named by hand: no tool can see it in the binary, SDL opens libGL.so.1
# itself when it makes the GL context. The package test checks that every library the binaries need
# comes from a package named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
include(CPack)
