kestel_test(test_shell_travel shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FieldTravelTest.cpp
  DEPS kestel_engine)
