kestel_test(test_presentation_animation presentation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnimationGraphicTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ScreenTest.cpp
  DEPS kestel_engine)
