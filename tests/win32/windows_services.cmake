# The recording MAPI32.DLL (tests/win32/recording_mapi32/recording_mapi32.cpp), alone in
# <build>/mapi-recorder/, goes where a system's Simple MAPI lives: the test prefix's system folder
# (tests/win32/install_system_mapi32.sh, the fixture win32.system_mapi32), the one folder the
# program loads MAPI32.DLL from. Wine has a MAPI32 of its own, which it loads in place of a DLL
# there unless told otherwise: a test runs the program with WINEDLLOVERRIDES=mapi32=n,b (the DLL
# file first, as Windows does), and simulates a system without Simple MAPI with
# WINEDLLOVERRIDES=mapi32= (no MAPI32.DLL loads at all). Beside the tests' program lies a planted
# MAPI32.DLL (planted_mapi32.cpp), which writes down that it was loaded if it ever is.
function(torvena_recording_mapi_dll target source def output_name folder)
  add_library(${target} SHARED ${CMAKE_CURRENT_LIST_DIR}/recording_mapi32/${source}
    ${CMAKE_CURRENT_LIST_DIR}/recording_mapi32/${def})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${output_name}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${folder}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${folder}/import)
  # One file that runs beside any program: the C++ runtime inside it.
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  target_link_libraries(${target} PRIVATE torvena_warnings)
endfunction()
torvena_recording_mapi_dll(torvena_recording_mapi32 recording_mapi32.cpp mapi32.def MAPI32 mapi-recorder)
# The same recorder without MAPISendMail, under a name of its own.
torvena_recording_mapi_dll(torvena_recording_mapi_without_send recording_mapi32.cpp mapi_without_send.def
  TorvenaMapiWithoutSend mapi-recorder-without-send)
torvena_recording_mapi_dll(torvena_planted_mapi32 planted_mapi32.cpp planted_mapi32.def MAPI32 mapi-planted)
set(TORVENA_RECORDING_MAPI_DLL ${CMAKE_BINARY_DIR}/mapi-recorder/MAPI32.dll)

# Both recorders into the system folder of the prefix the tests run in, before any test that
# loads one.
add_test(NAME win32.system_mapi32 COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_system_mapi32.sh
  $<TARGET_FILE:torvena_recording_mapi32> $<TARGET_FILE:torvena_recording_mapi_without_send>)
set_tests_properties(win32.system_mapi32 PROPERTIES FIXTURES_SETUP windows_system_mapi32 TIMEOUT 180)

# One program for all four services, in a folder of its own with the planted MAPI32.DLL beside it.
set(TORVENA_SERVICES_DIR ${CMAKE_BINARY_DIR}/win32-services)
add_executable(win32_services_tests
  ${CMAKE_CURRENT_LIST_DIR}/win32_registry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_mapi_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_shell_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_dialogs_test.cpp)
set_target_properties(win32_services_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TORVENA_SERVICES_DIR})
target_compile_definitions(win32_services_tests PRIVATE NOMINMAX)
# Its own main: the program is also the one the shell test's file type opens.
target_link_libraries(win32_services_tests PRIVATE torvena_platform_win32 torvena_output torvena_mail
  torvena_test_support GTest::gtest torvena_warnings)
add_dependencies(win32_services_tests torvena_recording_mapi32 torvena_recording_mapi_without_send
  torvena_planted_mapi32)
add_custom_command(TARGET win32_services_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:torvena_planted_mapi32> ${TORVENA_SERVICES_DIR})

set(TORVENA_SERVICES_EXE ${TORVENA_SERVICES_DIR}/win32_services_tests.exe)
# The message boxes need a display; the cases of a system without MAPI32.DLL run on their own.
# The search for DLLs, once restricted, stays so for the process: its case runs on its own too.
set(TORVENA_SERVICES_APART "Win32Dialogs.*:Win32MapiDisabled.*:Win32DllSearch.*")
add_test(NAME win32.win32_services COMMAND wine ${TORVENA_SERVICES_EXE} --gtest_filter=-${TORVENA_SERVICES_APART})
# The same sends where the ANSI code page is Windows-1250, as on the systems the program serves:
# Wine takes it from the locale.
add_test(NAME win32.win32_services.ansi_1250 COMMAND wine ${TORVENA_SERVICES_EXE} --gtest_filter=Win32MapiSend.*)
add_test(NAME win32.win32_services.without_mapi32 COMMAND wine ${TORVENA_SERVICES_EXE}
  --gtest_filter=Win32MapiDisabled.*)
add_test(NAME win32.win32_services.dll_search COMMAND wine ${TORVENA_SERVICES_EXE} --gtest_filter=Win32DllSearch.*)
# The boxes need a display: the one every Windows test shares under `make test-windows`, or else
# one of their own (tests/support/with_x_session.sh, in a private desktop; the prefix stays the
# caller's). All Wine programs of a prefix draw through the desktop that the first of them opened,
# on its display or on none, and it stays until the prefix's wineserver ends, a few seconds after
# its last program: so without a shared display this test waits for that end, and runs alone.
add_test(NAME win32.win32_services.dialogs COMMAND sh -c
  "if [ -n \"$DISPLAY\" ]; then exec \"$@\"; fi; wineserver -w; export WINEPREFIX=\"\${WINEPREFIX:-$HOME/.wine}\"; X_SESSION_SCREEN=1280x1024x24 exec bash ${PROJECT_SOURCE_DIR}/tests/support/with_x_session.sh \"$@\""
  dialogs wine ${TORVENA_SERVICES_EXE} --gtest_filter=Win32Dialogs.*)
set_tests_properties(win32.win32_services.dialogs PROPERTIES RUN_SERIAL TRUE)
set_tests_properties(win32.win32_services win32.win32_services.dialogs win32.win32_services.dll_search
  PROPERTIES ENVIRONMENT "WINEDEBUG=-all;WINEDLLOVERRIDES=mapi32=n,b")
set_tests_properties(win32.win32_services.ansi_1250 PROPERTIES ENVIRONMENT
  "WINEDEBUG=-all;WINEDLLOVERRIDES=mapi32=n,b;LC_ALL=sk_SK.UTF-8;TORVENA_TEST_ANSI_CODE_PAGE=1250")
set_tests_properties(win32.win32_services.without_mapi32 PROPERTIES ENVIRONMENT
  "WINEDEBUG=-all;WINEDLLOVERRIDES=mapi32=")
set_tests_properties(win32.win32_services win32.win32_services.ansi_1250 win32.win32_services.without_mapi32
  win32.win32_services.dialogs win32.win32_services.dll_search PROPERTIES TIMEOUT 180)
set_tests_properties(win32.win32_services win32.win32_services.ansi_1250 win32.win32_services.without_mapi32
  win32.win32_services.dll_search PROPERTIES FIXTURES_REQUIRED windows_system_mapi32)
# Its windows take the keyboard focus, which the window's and the grid's suites need too.
set_tests_properties(win32.win32_services PROPERTIES RESOURCE_LOCK wine_keyboard_focus)
