kestel_test(test_shell_scenecalls shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneCallsTest.cpp
  DEPS kestel_engine)
