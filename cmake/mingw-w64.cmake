# Cross-building for Windows with Debian's mingw-w64 compilers of the posix thread model. The
# toolchain files mingw-w64-x86_64.cmake and mingw-w64-i686.cmake name the target and include this.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TONARO_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TONARO_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${TONARO_MINGW_TARGET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TONARO_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Optimised as the Linux library is (at -O3 GCC 12 warns falsely of bounds in the standard library).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of the Release build")

# The compiler's runtime (libgcc, libstdc++, winpthread) is linked in, so what is built here needs
# nothing beyond the system's own DLLs; symbols are stripped.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -s")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s")

# Tests run the programs built here under wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
