kestel_test(test_presentation_windows presentation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowsTest.cpp
  DEPS kestel_engine)

kestel_test(test_presentation_message presentation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MessageWindowTest.cpp
  DEPS kestel_engine)
