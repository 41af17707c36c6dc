kestel_test(test_kit_draw kit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/VeliskDrawTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MultiInputTest.cpp
  DEPS kestel_kit)
kestel_test(test_kit_movie kit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/VeliskMovieTest.cpp
  DEPS kestel_kit kestel_ffmpeg)
