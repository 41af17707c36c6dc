kestel_bench(bench_common_codepage
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/common/CodePageBench.cpp
  DEPS kestel_common)
