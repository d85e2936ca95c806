# The hardening of the Linux programs, as Debian builds its own: position-independent programs
# (PIE), the stack protector, the C library's checked string and memory functions
# (_FORTIFY_SOURCE=2, which works only with the optimiser, so not in a Debug build), and a
# relocation table that the loader makes read-only after binding every symbol at the start
# (RELRO with BIND_NOW). Every target of the build gets them, the tests too, so that the tests
# run what the package ships.
#
# ELF only: the Windows build (MinGW-w64) has neither the flags of the GNU linker for ELF nor the
# checked functions of glibc. The sanitizer builds turn it off (TORVENA_HARDENING=OFF in the asan
# and fuzz presets): the checked functions stand between AddressSanitizer's interceptors and the
# calls it should see.
option(TORVENA_HARDENING "Build the Linux programs hardened (PIE, stack protector, _FORTIFY_SOURCE=2, RELRO, BIND_NOW)" ON)

if(TORVENA_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # A compiler that defines _FORTIFY_SOURCE itself (Ubuntu's) would warn of the second definition.
  add_compile_options(-fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  message(STATUS "Torvena: hardened ELF programs (PIE, stack protector, _FORTIFY_SOURCE=2, RELRO, BIND_NOW)")
endif()
