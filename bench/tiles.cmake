kestel_bench(bench_tiles
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tiles/TilesBench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/BoardCopyBench.cpp
  DEPS kestel_engine)
# Draws the demo game's maps, which the build generates.
target_compile_definitions(bench_tiles PRIVATE KESTEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
# demo_game is defined after bench/, so no TARGET check: the dependency resolves at generation.
add_dependencies(bench_tiles demo_game)
