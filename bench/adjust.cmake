# The rate click and loading of a 17 s 44.1 kHz stereo entry: a whole encoding cut afterwards
# against encoding only what fits, with the waveform strip.
add_executable(adjust_bench ${CMAKE_CURRENT_LIST_DIR}/adjust_bench.cpp)
target_link_libraries(adjust_bench PRIVATE tonaro::palm)
