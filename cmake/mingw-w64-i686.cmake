# 32-bit Windows (package g++-mingw-w64-i686-posix).
set(TONARO_MINGW_TARGET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR X86)
# SSE2 arithmetic rounds every double as the 64-bit builds do, where the x87 unit would keep more
# precision: the start-up tables and the pitches come out as on 64-bit.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
