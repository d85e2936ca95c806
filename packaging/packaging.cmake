# Installing and packaging the program.
#
#   cmake --install build [--prefix DIR]    bin/torvena, bin/torvena-data, the desktop entry, the race header's file type, the icons,
#                                           the manual pages, the AppStream metadata, the copyright and the changelog
#   make package                            build/torvena_<version>_<arch>.deb, made by CPack
#
# Included from the top CMakeLists.txt after the targets exist.
include(GNUInstallDirs)

set(TORVENA_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TORVENA_ICON_SIZES 16 32 48 64 128 256)

install(TARGETS torvena torvena-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TORVENA_PACKAGING_DIR}/torvena.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The race header's file type; the system's shared-mime-info updates its database from it.
install(FILES ${TORVENA_PACKAGING_DIR}/torvena-race.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME torvena.xml)
# The manual pages, compressed as Debian keeps them (no name or time in the gzip header).
find_program(TORVENA_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/torvena.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${TORVENA_GZIP} -9n -c ${TORVENA_PACKAGING_DIR}/torvena.1 > ${CMAKE_BINARY_DIR}/man/torvena.1.gz
  DEPENDS ${TORVENA_PACKAGING_DIR}/torvena.1
  COMMENT "Compressing the manual page torvena(1)")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/torvena-data.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${TORVENA_GZIP} -9n -c ${TORVENA_PACKAGING_DIR}/torvena-data.1 > ${CMAKE_BINARY_DIR}/man/torvena-data.1.gz
  DEPENDS ${TORVENA_PACKAGING_DIR}/torvena-data.1
  COMMENT "Compressing the manual page torvena-data(1)")
add_custom_target(torvena_manual_pages ALL
  DEPENDS ${CMAKE_BINARY_DIR}/man/torvena.1.gz ${CMAKE_BINARY_DIR}/man/torvena-data.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/man/torvena.1.gz ${CMAKE_BINARY_DIR}/man/torvena-data.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TORVENA_PACKAGING_DIR}/torvena.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS TORVENA_ICON_SIZES)
  install(FILES ${TORVENA_PACKAGING_DIR}/icons/torvena-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME torvena.png)
endforeach()
set(TORVENA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/torvena)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${TORVENA_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/tools/README.md DESTINATION ${TORVENA_DOC_DIR} RENAME torvena-data.md)

set(TORVENA_PACKAGE_MAINTAINER "Torvena maintainers <maintainers@users.noreply.c-seed-67a1e059.example>"
    CACHE STRING "The Maintainer field of the Debian package")
# The project's repository: the Homepage of the package, the Source of its copyright file, and
# where software centres find the screenshot of the release.
set(TORVENA_HOMEPAGE "https://c-seed-67a1e059.example/torvena/torvena"
    CACHE STRING "The project's home page, its repository")

# The copyright file, in Debian's machine-readable form: the notice and the licence of LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE torvena_license)
if(NOT torvena_license MATCHES "Copyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE has no line 'Copyright (c) YEAR HOLDER'")
endif()
set(TORVENA_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${torvena_license}" "Permission is hereby granted" torvena_terms)
if(torvena_terms LESS 0)
  message(FATAL_ERROR "LICENSE does not hold the MIT licence's terms")
endif()
string(SUBSTRING "${torvena_license}" ${torvena_terms} -1 torvena_terms)
string(STRIP "${torvena_terms}" torvena_terms)
# Each line of the text indented by one space, an empty line as " .".
string(REPLACE "\n\n" "\n.\n" torvena_terms "${torvena_terms}")
string(REPLACE "\n" "\n " TORVENA_LICENSE_TEXT " ${torvena_terms}")
configure_file(${TORVENA_PACKAGING_DIR}/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright DESTINATION ${TORVENA_DOC_DIR})

# The changelog of the release, in Debian's form, compressed as the manual page is. The date is the
# release's (TORVENA_RELEASE_DATE, beside the project's version).
execute_process(COMMAND date -u -R -d "${TORVENA_RELEASE_DATE} 00:00:00 UTC"
  OUTPUT_VARIABLE TORVENA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${TORVENA_PACKAGING_DIR}/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${TORVENA_GZIP} -9n -c ${CMAKE_BINARY_DIR}/doc/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog
  COMMENT "Compressing the changelog")
add_custom_target(torvena_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${TORVENA_DOC_DIR})

# The AppStream metadata, which software centres read; its screenshot is the README's picture of
# entry editing, taken from the repository at the release's tag, where it no longer changes.
set(TORVENA_APPSTREAM_ID example.c_seed_67a1e059.torvena)
set(TORVENA_SCREENSHOT ${PROJECT_SOURCE_DIR}/docs/entry-editing.png)
set(TORVENA_SCREENSHOT_URL ${TORVENA_HOMEPAGE}/raw/v${PROJECT_VERSION}/docs/entry-editing.png)
# The picture's width and height, from its PNG header.
file(READ ${TORVENA_SCREENSHOT} torvena_png_size OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING ${torvena_png_size} 0 8 torvena_png_width)
string(SUBSTRING ${torvena_png_size} 8 8 torvena_png_height)
math(EXPR TORVENA_SCREENSHOT_WIDTH "0x${torvena_png_width}")
math(EXPR TORVENA_SCREENSHOT_HEIGHT "0x${torvena_png_height}")
configure_file(${TORVENA_PACKAGING_DIR}/torvena.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/metainfo/${TORVENA_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/metainfo/${TORVENA_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian package. Its dependencies are the run-time libraries the two programs link against,
# the Qt platform plugins (without them no window opens), xdg-open and xdg-email for the listing
# and the mail hand-off, and the faces the window's layout is measured with: Liberation Sans and
# Liberation Mono (src/qt/fonts.cpp asks for them first), which fonts-liberation holds. With any
# other face apt could pick instead, captions could be cut.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvena)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Torvena")
set(CPACK_PACKAGE_CONTACT ${TORVENA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prepares a sports club's entries for a race")
# One string: a list of several would be joined with ";".
set(CPACK_PACKAGE_DESCRIPTION "\
Torvena reads the organiser's data files of a race (race header,
disciplines, clubs and athletes) from a folder, lets a club enter its
athletes into disciplines, keeps the entries in odd_torvena.dat beside
them, writes a listing and hands the entries file to the mail client.
The user interface is Slovak; the data files use Windows-1250.

torvena-data prints any of the data files as text or CSV and checks a
race folder for what would trouble the program or the organiser.")
set(CPACK_STRIP_FILES ON)
set(CPACK_TORVENA_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${TORVENA_PACKAGING_DIR}/cpack_remove_comment.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TORVENA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TORVENA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), qt6-qpa-plugins, libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, xdg-utils, fonts-liberation")
# qt6-translations-l10n: the folder chooser of the menu start in Slovak.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, qt6-translations-l10n")
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
