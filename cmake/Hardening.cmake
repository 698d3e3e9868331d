# Debian's hardening flags (what dpkg-buildflags gives with hardening=+all) for the optimised
# builds of ELF targets: fortified libc calls, stack protector, stack clash and control-flow
# protection, PIE executables, read-only relocations bound at start. Off under the sanitizers and
# the fuzzers, whose interceptors stand in for the fortified calls, and for Windows builds.
include(CheckCCompilerFlag)
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(TONARO_SANITIZE OR TONARO_BUILD_FUZZ OR WIN32)
  set(harden_default OFF)
else()
  set(harden_default ON)
endif()
option(TONARO_HARDEN "Build with Debian's hardening flags (fortify, stack protector, PIE, relro, now)" ${harden_default})
if(NOT TONARO_HARDEN)
  return()
endif()

# Fortification needs the optimiser; a Debug build would warn, and warnings are errors.
add_compile_definitions("$<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>")
foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "have${flag}" have_flag)
  check_c_compiler_flag(${flag} ${have_flag}_c)
  check_cxx_compiler_flag(${flag} ${have_flag}_cxx)
  if(${have_flag}_c AND ${have_flag}_cxx)
    add_compile_options(${flag})
  endif()
endforeach()
# CMAKE_POSITION_INDEPENDENT_CODE then links executables as PIE too, not only compiles them so.
check_pie_supported(LANGUAGES C CXX)
add_link_options("LINKER:-z,relro" "LINKER:-z,now")
