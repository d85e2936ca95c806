# Included by the top-level CMakeLists.txt when cross-building for Windows (cmake/mingw-w64.cmake):
# the toolkit-free core and the test suites that need nothing of the desktop, as .exe files that
# run under Wine. GoogleTest is built from Debian's sources (googletest) with the same compiler.
enable_testing()
set(TORVENA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for Windows")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${TORVENA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_subdirectory(src/data)
add_subdirectory(src/sort)
add_subdirectory(src/platform)
add_subdirectory(src/ui)
add_subdirectory(src/mail)
add_subdirectory(src/editing)
add_subdirectory(src/output)
add_subdirectory(src/form)
# The Windows skin: the native window, Torvena.exe.
add_subdirectory(src/win32)

# The suites that run on Windows as they stand.
add_library(torvena_test_support STATIC
  tests/support/temp_folder.cpp
  tests/support/file_bytes.cpp
  tests/support/faulty_file_api.cpp
  tests/support/record_bytes.cpp
  tests/support/memory_registry.cpp
  tests/support/mailto_fields.cpp)
target_include_directories(torvena_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(torvena_test_support PUBLIC torvena_data torvena_platform_api PRIVATE torvena_warnings)

add_library(torvena_fuzz_support STATIC
  tests/fuzz/support/memory_file_api.cpp
  tests/fuzz/support/memory_controls.cpp
  tests/fuzz/support/grid_rig.cpp)
target_include_directories(torvena_fuzz_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(torvena_fuzz_support PUBLIC torvena_controls torvena_editing torvena_output torvena_data
  torvena_sort torvena_test_support PRIVATE torvena_warnings)

add_library(torvena_mapi_recorder STATIC tests/mail/recording_mapi.cpp)
target_include_directories(torvena_mapi_recorder PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(torvena_mapi_recorder PUBLIC torvena_platform_api PRIVATE torvena_warnings)

function(torvena_windows_tests name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE torvena_test_support GTest::gtest_main torvena_warnings)
  add_test(NAME windows.${name} COMMAND wine ${CMAKE_BINARY_DIR}/${name}.exe ${TORVENA_WINDOWS_ARGS_${name}})
endfunction()

file(GLOB TORVENA_SORT_TESTS ${PROJECT_SOURCE_DIR}/tests/sort/*.cpp)
torvena_windows_tests(sort_tests ${TORVENA_SORT_TESTS})
target_link_libraries(sort_tests PRIVATE torvena_sort)

torvena_windows_tests(controls_tests tests/ui/sorted_lines_test.cpp tests/ui/form_layout_test.cpp)
target_link_libraries(controls_tests PRIVATE torvena_controls)

torvena_windows_tests(mail_tests
  tests/mail/error_text_test.cpp tests/mail/default_profile_test.cpp tests/mail/send_test.cpp tests/mail/message_test.cpp)
target_link_libraries(mail_tests PRIVATE torvena_mail torvena_mapi_recorder)

torvena_windows_tests(form_logic_tests tests/form/form_logic_tests.cpp)
target_link_libraries(form_logic_tests PRIVATE torvena_form torvena_fuzz_support torvena_mapi_recorder)

torvena_windows_tests(editing_tests tests/editing/line_layouts_test.cpp)
target_link_libraries(editing_tests PRIVATE torvena_editing)

torvena_windows_tests(platform_win32_tests tests/platform/win32_code_page_test.cpp)
target_link_libraries(platform_win32_tests PRIVATE torvena_platform_win32)

torvena_windows_tests(output_tests tests/output/listing_test.cpp tests/output/text_file_test.cpp
  tests/output/rtf_text_test.cpp tests/output/output_fixtures.cpp)
target_link_libraries(output_tests PRIVATE torvena_output torvena_controls)

# The data suite but for the parts about POSIX itself (errno codes, fork, the system's lock table),
# and two cases of POSIX file systems that Windows does not have: a folder whose permission bits
# forbid new files, and names that differ in letter case only (Windows finds "VD00.DAT" itself).
set(TORVENA_WINDOWS_ARGS_data_tests
  "--gtest_filter=-EntriesFileTest.CannotCreateInAFolderWithoutWriteBits:OrganiserFileNames.AMissingExactNameIsFoundAsTheOneNameThatDiffersInLetterCaseOnly")
torvena_windows_tests(data_tests tests/data/records_test.cpp tests/data/record_file_test.cpp
  tests/data/organiser_files_test.cpp tests/data/entries_file_test.cpp tests/data/text_fields_test.cpp
  tests/data/entries_lock_test.cpp)
target_link_libraries(data_tests PRIVATE torvena_data)

# The Windows services' tests (MessageBoxW, the registry, ShellExecuteW, MAPI32.DLL), the data tool
# for Windows, and the package.
include(tests/platform/windows_services.cmake OPTIONAL)
include(tools/windows.cmake OPTIONAL)
include(cmake/windows_package.cmake OPTIONAL)
include(tests/win32/windows_tests.cmake)
