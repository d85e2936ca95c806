# The Windows package, included by the top-level CMakeLists.txt once the targets exist:
#
#   the programs' resources   Torvena.exe's and torvena-data.exe's: the icon (IDI_TORVENA,
#                             packaging/windows/resource_ids.h), the application manifest and the
#                             version information (torvena.rc, torvena-data.rc, version_info.rc)
#   the installer's pictures  the wizard's bitmaps, drawn from the icon
#   make package-windows      build-windows/torvena-<version>-win64.zip and
#                             build-windows/torvena-<version>-setup.exe (NSIS, per user)
#   the test packaging.windows_package  the zip's files, the resources, and the installer run under Wine
enable_language(RC)

set(TORVENA_WINDOWS_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/windows)
set(TORVENA_WINDOWS_GENERATED ${CMAKE_BINARY_DIR}/packaging/windows)
file(MAKE_DIRECTORY ${TORVENA_WINDOWS_GENERATED})

# --- the icon, drawn from the same pictures as the Linux icons (packaging/render-icons.sh) --------
find_program(TORVENA_RSVG_CONVERT rsvg-convert REQUIRED) # librsvg2-bin
find_program(TORVENA_IMAGEMAGICK_CONVERT convert REQUIRED) # imagemagick
set(TORVENA_WINDOWS_ICON ${TORVENA_WINDOWS_GENERATED}/torvena.ico)
set(torvena_icon_commands)
set(torvena_icon_pictures)
# The sizes Windows asks for: small icons and lists (16, 24), the desktop and Alt+Tab (32, 48),
# large icon views (64, 256). ImageMagick stores 256 as PNG and the others as 32-bit bitmaps, which
# every Windows from 7 on reads.
foreach(size 16 24 32 48 64 256)
  set(drawing ${PROJECT_SOURCE_DIR}/packaging/torvena.svg)
  if(size EQUAL 16)
    set(drawing ${PROJECT_SOURCE_DIR}/packaging/torvena-16.svg)
  endif()
  set(picture ${TORVENA_WINDOWS_GENERATED}/torvena-${size}.png)
  list(APPEND torvena_icon_commands
    COMMAND ${TORVENA_RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${picture} ${drawing})
  list(APPEND torvena_icon_pictures ${picture})
endforeach()
add_custom_command(OUTPUT ${TORVENA_WINDOWS_ICON}
  ${torvena_icon_commands}
  COMMAND ${TORVENA_IMAGEMAGICK_CONVERT} ${torvena_icon_pictures} ${TORVENA_WINDOWS_ICON}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/torvena.svg ${PROJECT_SOURCE_DIR}/packaging/torvena-16.svg
  COMMENT "Drawing torvena.ico"
  VERBATIM)
# Torvena lives in src/win32; a custom command's output reaches a target of another folder only
# through a target of this one.
add_custom_target(torvena_windows_icon DEPENDS ${TORVENA_WINDOWS_ICON})

# --- the installer's pictures, drawn from the icon: the welcome and finish pages' side picture
# (164x314) and the other pages' header picture (150x57), both uncompressed 24-bit bitmaps, which
# is what the wizard reads ------------------------------------------------------------------------
set(TORVENA_WIZARD_BITMAP ${TORVENA_WINDOWS_GENERATED}/torvena-wizard.bmp)
set(TORVENA_HEADER_BITMAP ${TORVENA_WINDOWS_GENERATED}/torvena-header.bmp)
set(torvena_wizard_icon ${TORVENA_WINDOWS_GENERATED}/torvena-wizard-128.png)
set(torvena_header_icon ${TORVENA_WINDOWS_GENERATED}/torvena-header-48.png)
add_custom_command(OUTPUT ${TORVENA_WIZARD_BITMAP} ${TORVENA_HEADER_BITMAP}
  COMMAND ${TORVENA_RSVG_CONVERT} --width 128 --height 128 --format png --output ${torvena_wizard_icon}
    ${PROJECT_SOURCE_DIR}/packaging/torvena.svg
  COMMAND ${TORVENA_RSVG_CONVERT} --width 48 --height 48 --format png --output ${torvena_header_icon}
    ${PROJECT_SOURCE_DIR}/packaging/torvena.svg
  # The side picture: the icon on the dark blue of the starting number's figure, in its upper part
  # (the page's texts stand beside it).
  COMMAND ${TORVENA_IMAGEMAGICK_CONVERT} -size 164x314 "xc:#1d2b38" ${torvena_wizard_icon} -geometry +18+56
    -composite -alpha off -type TrueColor BMP3:${TORVENA_WIZARD_BITMAP}
  # The header picture: the icon at its right end on the header's white.
  COMMAND ${TORVENA_IMAGEMAGICK_CONVERT} -size 150x57 xc:white ${torvena_header_icon} -geometry +96+4
    -composite -alpha off -type TrueColor BMP3:${TORVENA_HEADER_BITMAP}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/torvena.svg
  COMMENT "Drawing the installer's pictures"
  VERBATIM)

# --- the programs' resources: Torvena.exe's and torvena-data.exe's, each its icon, manifest and
# version information, the version block shared (version_info.rc) ---------------------------------
foreach(program Torvena torvena-data)
  if(program STREQUAL "Torvena")
    set(rc ${TORVENA_WINDOWS_PACKAGING}/torvena.rc)
    set(manifest ${TORVENA_WINDOWS_PACKAGING}/torvena.manifest)
  else()
    set(rc ${TORVENA_WINDOWS_PACKAGING}/torvena-data.rc)
    set(manifest ${TORVENA_WINDOWS_PACKAGING}/torvena-data.manifest)
  endif()
  target_sources(${program} PRIVATE ${rc})
  set_source_files_properties(${rc} TARGET_DIRECTORY ${program} PROPERTIES
    INCLUDE_DIRECTORIES "${TORVENA_WINDOWS_GENERATED};${TORVENA_WINDOWS_PACKAGING}"
    COMPILE_DEFINITIONS "TORVENA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR};TORVENA_VERSION_MINOR=${PROJECT_VERSION_MINOR}"
    OBJECT_DEPENDS "${TORVENA_WINDOWS_ICON};${manifest};${TORVENA_WINDOWS_PACKAGING}/version_info.rc")
  add_dependencies(${program} torvena_windows_icon)
endforeach()
# The window loads its icon by IDI_TORVENA: #include "resource_ids.h".
target_include_directories(Torvena PRIVATE ${TORVENA_WINDOWS_PACKAGING})

# --- the texts of the package: CRLF for Notepad, README.txt with a UTF-8 byte order mark so that
# Notepad before Windows 10 does not take its Slovak letters for the system's code page -----------
string(ASCII 239 187 191 torvena_utf8_bom)
set(TORVENA_VERSION ${PROJECT_VERSION})
file(READ ${TORVENA_WINDOWS_PACKAGING}/README.txt torvena_readme)
string(CONFIGURE "${torvena_readme}" torvena_readme @ONLY)
file(CONFIGURE OUTPUT ${TORVENA_WINDOWS_GENERATED}/README.txt CONTENT "${torvena_utf8_bom}${torvena_readme}"
  @ONLY NEWLINE_STYLE CRLF)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE torvena_license)
file(CONFIGURE OUTPUT ${TORVENA_WINDOWS_GENERATED}/LICENSE.txt CONTENT "${torvena_license}" @ONLY NEWLINE_STYLE CRLF)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${TORVENA_WINDOWS_PACKAGING}/README.txt ${PROJECT_SOURCE_DIR}/LICENSE)

# --- make package-windows ------------------------------------------------------------------------
# The zip and the installer hold the same four files, staged in package-windows/: the two programs
# without their debug information (the build is RelWithDebInfo), README.txt and LICENSE.txt.
set(TORVENA_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/torvena-${PROJECT_VERSION}-win64.zip)
set(TORVENA_WINDOWS_SETUP ${CMAKE_BINARY_DIR}/torvena-${PROJECT_VERSION}-setup.exe)
set(torvena_stage ${CMAKE_BINARY_DIR}/package-windows)
find_program(TORVENA_MAKENSIS makensis) # nsis

# Either program may still be missing; then the package is not made, and its build says why.
set(torvena_missing)
if(NOT TORVENA_MAKENSIS)
  list(APPEND torvena_missing
    COMMAND ${CMAKE_COMMAND} -E echo "package-windows: makensis is not installed (Debian package nsis; make setup)")
endif()
set(torvena_data_exe $<TARGET_FILE:torvena-data>)

if(torvena_missing)
  add_custom_target(package-windows ${torvena_missing} COMMAND ${CMAKE_COMMAND} -E false VERBATIM)
else()
  add_custom_command(OUTPUT ${TORVENA_WINDOWS_ZIP} ${TORVENA_WINDOWS_SETUP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${torvena_stage} ${TORVENA_WINDOWS_ZIP} ${TORVENA_WINDOWS_SETUP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${torvena_stage}
    COMMAND ${CMAKE_STRIP} --strip-all -o ${torvena_stage}/Torvena.exe $<TARGET_FILE:Torvena>
    COMMAND ${CMAKE_STRIP} --strip-all -o ${torvena_stage}/torvena-data.exe ${torvena_data_exe}
    COMMAND ${CMAKE_COMMAND} -E copy ${TORVENA_WINDOWS_GENERATED}/README.txt ${TORVENA_WINDOWS_GENERATED}/LICENSE.txt
      ${torvena_stage}
    COMMAND ${CMAKE_COMMAND} -E chdir ${torvena_stage}
      ${CMAKE_COMMAND} -E tar cf ${TORVENA_WINDOWS_ZIP} --format=zip Torvena.exe torvena-data.exe README.txt LICENSE.txt
    COMMAND ${TORVENA_MAKENSIS} -V2 -WX -INPUTCHARSET UTF8
      -DVERSION=${PROJECT_VERSION} -DFILE_VERSION=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0
      -DSTAGE=${torvena_stage} -DICON=${TORVENA_WINDOWS_ICON} -DOUTFILE=${TORVENA_WINDOWS_SETUP}
      -DWIZARD_BITMAP=${TORVENA_WIZARD_BITMAP} -DHEADER_BITMAP=${TORVENA_HEADER_BITMAP}
      ${TORVENA_WINDOWS_PACKAGING}/torvena.nsi
    DEPENDS Torvena torvena-data ${TORVENA_WINDOWS_ICON} ${TORVENA_WIZARD_BITMAP} ${TORVENA_HEADER_BITMAP}
      ${TORVENA_WINDOWS_PACKAGING}/torvena.nsi
      ${TORVENA_WINDOWS_GENERATED}/README.txt ${TORVENA_WINDOWS_GENERATED}/LICENSE.txt
    COMMENT "Packing torvena-${PROJECT_VERSION}-win64.zip and torvena-${PROJECT_VERSION}-setup.exe"
    VERBATIM)
  add_custom_target(package-windows DEPENDS ${TORVENA_WINDOWS_ZIP} ${TORVENA_WINDOWS_SETUP})
endif()

# --- the test ------------------------------------------------------------------------------------
# It checks the package as built; its fixture brings the package up to date first (about two
# seconds, most of them makensis), so that `make windows` itself needs neither nsis nor the data
# tool, and a package that cannot be made fails the fixture with its reason.
find_program(TORVENA_PYTHON3 python3 REQUIRED)
add_test(NAME packaging.windows_package_build COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target package-windows)
set_tests_properties(packaging.windows_package_build PROPERTIES FIXTURES_SETUP torvena_windows_package TIMEOUT 300)
add_test(NAME packaging.windows_package
  COMMAND ${TORVENA_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/packaging/windows_package_test.py
    --zip ${TORVENA_WINDOWS_ZIP} --setup ${TORVENA_WINDOWS_SETUP} --version ${PROJECT_VERSION}
    --readme ${TORVENA_WINDOWS_PACKAGING}/README.txt --license ${PROJECT_SOURCE_DIR}/LICENSE
    --wizard-bitmap ${TORVENA_WIZARD_BITMAP} --header-bitmap ${TORVENA_HEADER_BITMAP}
    --makensis ${TORVENA_MAKENSIS})
# It runs alone: beside the other suites' Wine programs its silent installation was seen to end at
# once with code 1 and nothing said, and alone it takes twenty seconds.
set_tests_properties(packaging.windows_package PROPERTIES FIXTURES_REQUIRED torvena_windows_package TIMEOUT 300
  RUN_SERIAL TRUE)
