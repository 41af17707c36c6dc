kestel_bench(bench_battle SOURCES ${CMAKE_CURRENT_LIST_DIR}/battle/BattleTurnBench.cpp DEPS kestel_engine GTest::gtest)
# The battle tests' world.
target_include_directories(bench_battle PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_battle PRIVATE
  KESTEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KESTEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
