kestel_test(test_shell_transitions shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TransitionsTest.cpp
  DEPS kestel_engine)
