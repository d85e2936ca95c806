# The Windows window's tests: the window itself, with its controls, over files in memory; and the
# smoke test, the real Torvena.exe under Wine in a real X window with a window manager, driven by
# real key events (tests/smoke_windows/run_in_wine.sh).
torvena_windows_tests(win32_window_tests ${PROJECT_SOURCE_DIR}/tests/win32/main_window_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/win32/mapi_reports_test.cpp)
target_include_directories(win32_window_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(win32_window_tests PRIVATE torvena_win32_window torvena_fuzz_support torvena_mapi_recorder)
# The window tests need the keyboard focus, which one window of the X display has at a time: the
# suites whose windows take it (this one, the grid's, the services') run one after another, beside
# the suites that open no window.
set_tests_properties(windows.win32_window_tests windows.win32_services PROPERTIES RESOURCE_LOCK wine_keyboard_focus)

# The stand-in for the programs the shell opens: it writes down what it was asked to open.
add_executable(record_open ${PROJECT_SOURCE_DIR}/tests/smoke_windows/record_open.cpp)
# A window program, as a word processor is: a console program would get a console window of its
# own, which takes the focus.
target_link_options(record_open PRIVATE -municode -mwindows)
target_link_libraries(record_open PRIVATE torvena_warnings)

set(TORVENA_LINUX_PROGRAM "" CACHE FILEPATH
  "The Linux build's program: the smoke test gives it the same keys and compares the entries files")
if(NOT TARGET torvena-sample)
  return()
endif()
# One prefix for every scenario: making a Wine prefix is the slowest step.
add_test(NAME windows.smoke
  COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash ${PROJECT_SOURCE_DIR}/tests/smoke_windows/run_in_wine.sh
    ${CMAKE_BINARY_DIR}/smoke journey no-header read-only no-mapi)
set_tests_properties(windows.smoke PROPERTIES TIMEOUT 400 ENVIRONMENT
  "TORVENA_EXE=$<TARGET_FILE:Torvena>;TORVENA_SAMPLE_EXE=$<TARGET_FILE:torvena-sample>;TORVENA_OPEN_RECORDER=$<TARGET_FILE:record_open>;TORVENA_MAPI_DLL=${TORVENA_RECORDING_MAPI_DLL};TORVENA_LINUX_PROGRAM=${TORVENA_LINUX_PROGRAM}")
