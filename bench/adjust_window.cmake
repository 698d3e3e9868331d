# The rate click in the real Adjust Sampling Rate dialog (offscreen), with the strip's repaint,
# against the same click on the core alone.
if(TARGET tonaro_app)
  add_executable(adjust_window_bench ${CMAKE_CURRENT_LIST_DIR}/adjust_window_bench.cpp)
  target_link_libraries(adjust_window_bench PRIVATE tonaro_app)
endif()
