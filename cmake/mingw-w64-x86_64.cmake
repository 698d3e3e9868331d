# 64-bit Windows (package g++-mingw-w64-x86-64-posix).
set(TONARO_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
# The 64-bit Windows convention aligns the stack to 16 bytes only, and GCC does not realign it for
# 32- and 64-byte vectors of the AVX2 and AVX-512 paths that it may spill there: the assembler
# writes unaligned moves, which are as fast on aligned data.
set(CMAKE_CXX_FLAGS_INIT -Wa,-muse-unaligned-vector-move)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
