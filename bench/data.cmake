kestel_bench(bench_data_parse SOURCES ${CMAKE_CURRENT_LIST_DIR}/data/DataParseBench.cpp DEPS kestel_data)
kestel_bench(bench_data_codepage
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data/CodePageDetectBench.cpp
  DEPS kestel_data kestel_bench_support)
