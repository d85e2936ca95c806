# What this build makes, from the target system and TORVENA_FUZZ: TORVENA_SKIN is qt (Linux),
# win32 (Windows) or none (the fuzz build); and what each kind needs found before the targets.

# The toolkit-free core of src/, lowest layer first: every build makes it.
set(TORVENA_CORE_FOLDERS data sort platform mail ui editing output form)
if(TORVENA_FUZZ)
  set(TORVENA_SKIN none)
  # Everything is compiled with coverage for libFuzzer and with AddressSanitizer and
  # UndefinedBehaviorSanitizer, which stop at the first report. The core needs no Qt, so neither
  # does this build: a Qt include there does not compile.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TORVENA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++-14 (the fuzz preset)")
  endif()
  set(TORVENA_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${TORVENA_SANITIZERS} -fsanitize=fuzzer-no-link)
  add_link_options(${TORVENA_SANITIZERS})
elseif(WIN32)
  set(TORVENA_SKIN win32)
  # GoogleTest from Debian's sources (googletest), built with the same compiler.
  set(TORVENA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for Windows")
  if(NOT EXISTS ${TORVENA_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not in ${TORVENA_GTEST_SOURCE} (Debian package googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TORVENA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  set(TORVENA_SKIN qt)
  # moc runs only for the targets with Q_OBJECT classes: each turns AUTOMOC on.
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Test)
  find_package(GTest REQUIRED)
  # The benchmark (make bench), which make test does not run: built where Google Benchmark is
  # installed (make bench installs it).
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    message(STATUS "Torvena: Google Benchmark (libbenchmark-dev) is not installed; the benchmark is not built")
  endif()
endif()
message(STATUS "Torvena: the ${TORVENA_SKIN} build")
