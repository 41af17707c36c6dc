kestel_bench(bench_kit_sheet
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kit/SheetBench.cpp
  DEPS kestel_kit)
