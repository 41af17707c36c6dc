kestel_bench(bench_presentation_screen
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/presentation/ScreenBench.cpp
  DEPS kestel_engine)
# Draws the demo game's animations, which the build generates.
target_compile_definitions(bench_presentation_screen PRIVATE KESTEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
if(TARGET demo_game)
  add_dependencies(bench_presentation_screen demo_game)
endif()
