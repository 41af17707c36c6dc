kestel_test(test_shell_main shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp ${CMAKE_CURRENT_LIST_DIR}/StartupTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MainLoopTest.cpp ${CMAKE_CURRENT_LIST_DIR}/InputRecorderTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MonkeyInputTest.cpp
  DEPS kestel_engine)
# The program's own tests run the real binaries and play the demo game.
add_dependencies(test_shell_main kestel demo_game)
