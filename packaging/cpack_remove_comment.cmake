# Run by CPack on the staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS): the programs
# lose the .comment section, the compilers' version strings, which a program needs no more than
# its debug information, as Debian's own packages are stripped.
file(GLOB_RECURSE torvena_staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/bin/*")
if(NOT torvena_staged)
  message(FATAL_ERROR "no programs staged under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program IN LISTS torvena_staged)
  execute_process(COMMAND "${CPACK_TORVENA_OBJCOPY}" --remove-section=.comment "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
