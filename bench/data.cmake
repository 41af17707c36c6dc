kestel_bench(bench_data_parse SOURCES ${CMAKE_CURRENT_LIST_DIR}/data/DataParseBench.cpp DEPS kestel_data)
