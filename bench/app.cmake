# The program's window: adding files through the real window against the command line.
if(TARGET tonaro_app)
  add_executable(app_add_bench ${CMAKE_CURRENT_LIST_DIR}/app_add_bench.cpp)
  target_link_libraries(app_add_bench PRIVATE tonaro_app)
  add_dependencies(app_add_bench tonaro2-cli)
  target_compile_definitions(app_add_bench PRIVATE TONARO_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endif()
