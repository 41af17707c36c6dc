# The sweep: the real kestel plays every map of the demo and of the faults test game.
kestel_test(test_shell_sweep shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SweepTest.cpp
  DEPS kestel_engine)
add_dependencies(test_shell_sweep kestel demo_game game_faults)
