kestel_bench(bench_presentation_picture
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/presentation/PictureBench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/BoardCopyBench.cpp
  DEPS kestel_engine)
kestel_bench(bench_kit_movie
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kit/MovieBench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/BoardCopyBench.cpp
  DEPS kestel_kit kestel_ffmpeg)
