kestel_bench(bench_audio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio/AudioBench.cpp
  DEPS kestel_platform)
