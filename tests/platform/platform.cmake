kestel_test(test_platform_screen platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScreenFitTest.cpp
  DEPS kestel_platform)
kestel_test(test_platform_movie platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MovieTest.cpp
  DEPS kestel_platform kestel_ffmpeg)
kestel_test(test_platform_warning platform
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WarningTest.cpp
  DEPS kestel_platform)
