kestel_test(test_presentation_text presentation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SystemGraphicTest.cpp ${CMAKE_CURRENT_LIST_DIR}/TextTest.cpp
  DEPS kestel_engine)
