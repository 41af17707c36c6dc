# The monkey soak: the real kestel plays the demo with random input.
kestel_test(test_shell_soak shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SoakTest.cpp
  DEPS kestel_engine)
add_dependencies(test_shell_soak kestel demo_game)
