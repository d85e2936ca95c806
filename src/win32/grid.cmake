# The form's string grid: a window class of our own behind the toolkit-free grid face.
add_library(torvena_win32_grid STATIC ${CMAKE_CURRENT_LIST_DIR}/string_grid.cpp)
target_include_directories(torvena_win32_grid PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(torvena_win32_grid PUBLIC UNICODE _UNICODE NOMINMAX)
target_link_libraries(torvena_win32_grid PUBLIC torvena_controls torvena_win32_text user32 gdi32 PRIVATE torvena_warnings)

# Its tests work a real window, so they need a display: the one of the session when there is one,
# else a virtual one of their own.
add_executable(win32_grid_tests ${PROJECT_SOURCE_DIR}/tests/win32/string_grid_test.cpp)
target_link_libraries(win32_grid_tests PRIVATE torvena_win32_grid GTest::gtest_main torvena_warnings)
add_test(NAME windows.win32_grid_tests
  COMMAND sh -c "if [ -n \"$DISPLAY\" ]; then exec wine \"$0\"; else exec xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' wine \"$0\"; fi"
    $<TARGET_FILE:win32_grid_tests>)
# The keyboard focus belongs to one window of the display at a time: the tests that need it take
# turns (tests/win32/windows_tests.cmake).
set_tests_properties(windows.win32_grid_tests PROPERTIES RESOURCE_LOCK wine_keyboard_focus)
