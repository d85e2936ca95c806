# The data tool, the sample tool and their libraries, for Linux and for Windows (included by
# CMakeLists.txt here in every build but the fuzz build).
if(WIN32)
  set(TORVENA_TOOLS_SYSTEM win32)
else()
  set(TORVENA_TOOLS_SYSTEM posix)
endif()

# The system's Windows-1250 conversion, which the programs and the tests hand to the libraries:
# the table behind the Qt skin's texts on Linux, the Windows code page functions on Windows.
if(WIN32)
  add_library(torvena_tools_code_page STATIC system_code_page_win32.cpp)
  target_link_libraries(torvena_tools_code_page PUBLIC torvena_platform_win32 PRIVATE torvena_warnings)
else()
  add_library(torvena_tools_code_page STATIC system_code_page_linux.cpp)
  target_link_libraries(torvena_tools_code_page PUBLIC torvena_qt_services PRIVATE torvena_warnings)
endif()
target_include_directories(torvena_tools_code_page PUBLIC ${PROJECT_SOURCE_DIR}/tools ${PROJECT_SOURCE_DIR}/src)

# Builds the organiser's four data files from a readable description (JSON, read by our own
# reader). writeRaceFolder without a code page uses the system's.
add_library(torvena_race_writer STATIC
  race_writer.cpp
  json_reader.cpp
  utf8_text.cpp
)
target_include_directories(torvena_race_writer PUBLIC ${PROJECT_SOURCE_DIR}/tools ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(torvena_race_writer PUBLIC torvena_data torvena_system_files torvena_platform_api
  torvena_tools_code_page PRIVATE torvena_warnings)

# Reading, printing and checking the data files, printing the listing's text, the sample command
# both tools share, and the command line and standard streams of the system.
add_library(torvena_data_tools STATIC
  read_only_file_api_${TORVENA_TOOLS_SYSTEM}.cpp
  console_${TORVENA_TOOLS_SYSTEM}.cpp
  data_files.cpp
  data_text.cpp
  data_dump.cpp
  data_check.cpp
  listing_dump.cpp
  sample_command.cpp
)
target_link_libraries(torvena_data_tools PUBLIC torvena_race_writer torvena_rtf_reader torvena_output torvena_controls
  torvena_system_files PRIVATE torvena_warnings)
if(WIN32)
  # CommandLineToArgvW
  target_link_libraries(torvena_data_tools PRIVATE shell32)
endif()

# torvena-data dump [--csv[=excel|plain]] [--kind KIND] FILE | check FOLDER | sample FOLDER | --help | --version
add_executable(torvena-data torvena_data_main.cpp)
target_link_libraries(torvena-data PRIVATE torvena_data_tools torvena_warnings)
# --version names the project's version.
target_compile_definitions(torvena-data PRIVATE TORVENA_VERSION="${PROJECT_VERSION}")

# torvena-sample FOLDER | --from DESCRIPTION.json FOLDER | --print-sample
add_executable(torvena-sample torvena_sample_main.cpp)
target_link_libraries(torvena-sample PRIVATE torvena_data_tools torvena_warnings)

# torvena-code-tables: the Windows-1250 characters and the roster's order as weights per byte,
# read from the system's ICU (the tables in src/platform/cp1250_table.h, src/sort/roster_order_table.h).
# Built on request only, where ICU's headers are installed (libicu-dev).
if(NOT WIN32)
  find_package(ICU COMPONENTS uc i18n)
  if(ICU_FOUND)
    add_executable(torvena-code-tables EXCLUDE_FROM_ALL code_tables.cpp)
    target_link_libraries(torvena-code-tables PRIVATE ICU::uc ICU::i18n torvena_warnings)
  else()
    message(STATUS "Torvena: ICU's headers (libicu-dev) are not installed; torvena-code-tables is not built")
  endif()
endif()
