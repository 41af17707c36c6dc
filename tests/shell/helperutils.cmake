kestel_test(test_shell_helperutils shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HelperUtilsTest.cpp
  DEPS kestel_engine)
