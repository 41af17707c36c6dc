kestel_bench(bench_presentation_text
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/presentation/TextBench.cpp
  DEPS kestel_engine)
