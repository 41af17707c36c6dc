kestel_test(test_shell_main shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp ${CMAKE_CURRENT_LIST_DIR}/StartupTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MainLoopTest.cpp
  DEPS kestel_engine)
# The program tests run the real kestel.
add_dependencies(test_shell_main kestel)
