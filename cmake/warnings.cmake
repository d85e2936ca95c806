# The compiler warnings of the project, carried by one interface target that every target of ours
# links: torvena_warnings. With TORVENA_WERROR on (the Makefile's builds and every preset of
# CMakePresets.json) a warning fails the build.
option(TORVENA_WERROR "Fail the build on any compiler warning" OFF)

add_library(torvena_warnings INTERFACE)
target_compile_options(torvena_warnings INTERFACE -Wall -Wextra -Wpedantic $<$<BOOL:${TORVENA_WERROR}>:-Werror>)

function(torvena_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    torvena_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once every target exists: a library or program that does not link torvena_warnings fails
# the configuration, so that no new target is built without the warnings.
function(torvena_check_warnings)
  torvena_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(source ${target} SOURCE_DIR)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    # A library built from sources outside the project (GoogleTest for Windows) keeps its own.
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source}" ours)
    if(NOT ours)
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT torvena_warnings IN_LIST links)
      message(FATAL_ERROR "${target} does not link torvena_warnings (target_link_libraries(${target} PRIVATE torvena_warnings))")
    endif()
  endforeach()
endfunction()
