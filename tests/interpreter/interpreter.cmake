kestel_test(test_interpreter interpreter
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScripterTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageCommandsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ScreenCommandsTest.cpp
  DEPS kestel_engine)
