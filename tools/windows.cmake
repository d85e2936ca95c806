# Included by cmake/windows_build.cmake once the core and the test helpers exist: torvena-data.exe
# and torvena-sample.exe, built from the same sources as on Linux with the Windows code page
# functions in place of Qt's converter, and the tools' suite, which runs them under Wine.
add_subdirectory(tools)

# Three cases are about POSIX itself and stay out:
# - a folder without write bits, which keeps the program from making the entries file: on Windows
#   a folder's read-only attribute keeps no file out, so the check has nothing to report there;
# - organiser files named in other letter case beside each other ("VD04.DAT" and "Vd04.dat"),
#   which a Windows folder cannot hold (the data suite leaves out its case of this too);
# - a folder named by bytes that are no UTF-8: Windows names are UTF-16 text.
set(TORVENA_WINDOWS_ARGS_tools_tests
  "--gtest_filter=-Folder/CheckTrouble.GivesExactlyItsOneFinding/a_missing_entries_file_in_a_folder_the_program_cannot_write_to:CheckFolder.FindsOrganiserFilesNamedInOtherLetterCaseAsTheProgramDoes:SampleTool.WritesIntoTheFolderNamedByBytesThatAreNoUtf8")
torvena_windows_tests(tools_tests
  tests/tools/json_reader_test.cpp
  tests/tools/race_writer_test.cpp
  tests/tools/sample_race_test.cpp
  tests/tools/sample_tool_test.cpp
  tests/tools/data_dump_test.cpp
  tests/tools/data_check_test.cpp
  tests/tools/data_tool_test.cpp
  tests/tools/tool_run_win32.cpp)
target_link_libraries(tools_tests PRIVATE torvena_data_tools)
# The command-line tests run the real tools, found beside the suite's own program.
add_dependencies(tools_tests torvena-sample torvena-data)
target_compile_definitions(tools_tests PRIVATE
  TORVENA_SAMPLE_PATH="$<TARGET_FILE_NAME:torvena-sample>"
  TORVENA_DATA_PATH="$<TARGET_FILE_NAME:torvena-data>")
