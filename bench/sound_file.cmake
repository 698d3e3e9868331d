# Sound files in: loading a long MP3 as an entry against ffmpeg decoding and resampling it.
add_executable(sound_file_bench ${CMAKE_CURRENT_LIST_DIR}/sound_file_bench.cpp)
target_link_libraries(sound_file_bench PRIVATE tonaro::palm)
