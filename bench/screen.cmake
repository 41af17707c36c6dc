kestel_bench(bench_presentation_screen
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/presentation/ScreenBench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/BoardCopyBench.cpp
  DEPS kestel_engine)
# Draws the demo game's animations, which the build generates.
target_compile_definitions(bench_presentation_screen PRIVATE KESTEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
# demo_game is defined after bench/, so no TARGET check: the dependency resolves at generation.
add_dependencies(bench_presentation_screen demo_game)
