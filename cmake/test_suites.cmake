# One way to make and register a GoogleTest suite, on every system:
#
#   torvena_test_suite(<target> PREFIX <prefix>
#     SOURCES <file>...            its sources, relative to the calling folder or absolute
#     LIBRARIES <target>...        what it links
#     [ON <linux|windows>...]      the systems it is built for; linux alone unless said
#     [OWN_MAIN]                   its sources hold main(); else GoogleTest's main is linked
#     [OFFSCREEN]                  its Qt widgets draw on the offscreen platform
#     [ENVIRONMENT <var=value>...] for every test of it
#     [WINDOWS_FILTER <filter>]    under Wine only the cases of this --gtest_filter run
#     [WINDOWS_LAUNCHER <cmd>...]  under Wine the suite's program is run by this command (wine);
#                                  no ";" in it: CMake reads one as a list's separator
#     [PROPERTIES <name> <value>...] further properties of every test of it
#     [VARIANTS <name>|<var=value>[|<var=value>...]...]
#                                  Linux: the suite again under each variant's environment,
#                                  its cases named <prefix>.<name>.<Suite>.<Case>; none of its
#                                  cases then runs without a variant
#   )
#
# On Linux each case is a test of its own, named <prefix>.<Suite>.<Case>, so that
# `ctest -R '^<prefix>\.'` finds the suite. Under Wine the suite is one test, <prefix>.<target>,
# run by `wine`: one Wine program start is slow, one per case would be slower still.
include(GoogleTest)

function(torvena_test_suite target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OWN_MAIN;OFFSCREEN" "PREFIX;WINDOWS_FILTER"
    "SOURCES;LIBRARIES;ON;ENVIRONMENT;WINDOWS_LAUNCHER;PROPERTIES;VARIANTS")
  if(NOT arg_PREFIX OR NOT arg_SOURCES)
    message(FATAL_ERROR "torvena_test_suite(${target}): PREFIX and SOURCES are required")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "torvena_test_suite(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_ON)
    set(arg_ON linux)
  endif()
  foreach(system IN LISTS arg_ON)
    if(NOT system MATCHES "^(linux|windows)$")
      message(FATAL_ERROR "torvena_test_suite(${target}): ON names linux or windows, not ${system}")
    endif()
  endforeach()
  if(TORVENA_SKIN STREQUAL "qt")
    set(system linux)
  elseif(TORVENA_SKIN STREQUAL "win32")
    set(system windows)
  else()
    message(FATAL_ERROR "torvena_test_suite(${target}): the ${TORVENA_SKIN} build makes no test suites")
  endif()
  if(NOT system IN_LIST arg_ON)
    return()
  endif()

  add_executable(${target} ${arg_SOURCES})
  if(arg_OWN_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} torvena_warnings)

  set(environment ${arg_ENVIRONMENT})
  if(arg_OFFSCREEN)
    list(APPEND environment QT_QPA_PLATFORM=offscreen)
  endif()
  if(system STREQUAL "linux")
    if(NOT arg_VARIANTS)
      set(arg_VARIANTS "|")
    endif()
    foreach(variant IN LISTS arg_VARIANTS)
      string(REPLACE "|" ";" variant_parts "${variant}")
      list(POP_FRONT variant_parts variant_name)
      set(prefix "${arg_PREFIX}.")
      if(variant_name)
        set(prefix "${arg_PREFIX}.${variant_name}.")
      endif()
      set(variant_environment ${environment} ${variant_parts})
      set(properties ${arg_PROPERTIES})
      if(variant_environment)
        string(REPLACE ";" "\\;" variant_environment "${variant_environment}")
        list(APPEND properties ENVIRONMENT "${variant_environment}")
      endif()
      if(properties)
        gtest_discover_tests(${target} TEST_PREFIX "${prefix}" DISCOVERY_TIMEOUT 30 PROPERTIES ${properties})
      else()
        gtest_discover_tests(${target} TEST_PREFIX "${prefix}" DISCOVERY_TIMEOUT 30)
      endif()
    endforeach()
  else()
    set(launcher wine)
    if(arg_WINDOWS_LAUNCHER)
      set(launcher ${arg_WINDOWS_LAUNCHER})
    endif()
    set(filter)
    if(arg_WINDOWS_FILTER)
      set(filter --gtest_filter=${arg_WINDOWS_FILTER})
    endif()
    add_test(NAME ${arg_PREFIX}.${target} COMMAND ${launcher} $<TARGET_FILE:${target}> ${filter})
    set_tests_properties(${arg_PREFIX}.${target} PROPERTIES ENVIRONMENT "WINEDEBUG=-all;${environment}" ${arg_PROPERTIES})
  endif()
endfunction()
