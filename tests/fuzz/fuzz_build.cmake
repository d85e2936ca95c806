# Included by the top-level CMakeLists.txt when TORVENA_FUZZ is on. Everything is compiled with
# coverage for libFuzzer and with AddressSanitizer and UndefinedBehaviorSanitizer, which stop at
# the first report; the data, sort, platform-interface, mail, editing, output and form-logic
# layers need no Qt, so neither does this build.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TORVENA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++-14")
endif()

set(TORVENA_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${TORVENA_SANITIZERS} -fsanitize=fuzzer-no-link)
add_link_options(${TORVENA_SANITIZERS})

# Every toolkit-free library is built here, so this build fails whenever one of them reaches for Qt.
add_subdirectory(src/data)
add_subdirectory(src/sort)
add_subdirectory(src/platform) # its toolkit-free face only
add_subdirectory(src/ui) # the toolkit-free part of the controls only
add_subdirectory(src/mail)
add_subdirectory(src/editing)
add_subdirectory(src/output)
add_subdirectory(src/form)
add_subdirectory(tests/support)
add_subdirectory(tests/fuzz)
