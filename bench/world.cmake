kestel_bench(bench_world
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/world/WorldBench.cpp ${CMAKE_CURRENT_LIST_DIR}/world/FieldFrameBench.cpp
          ${CMAKE_CURRENT_LIST_DIR}/support/BoardCopyBench.cpp
  DEPS kestel_engine)
# The test world and the demo game's tiles and sprites, which the build generates.
target_include_directories(bench_world PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_world PRIVATE KESTEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
# demo_game is defined after bench/, so no TARGET check: the dependency resolves at generation.
add_dependencies(bench_world demo_game)
