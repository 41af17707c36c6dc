# kestel-data check --game: the walk in-process, and the real tool on the test games.
kestel_test(test_tools_check tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameCheckTest.cpp
  DEPS kestel_data_check)
add_dependencies(test_tools_check kestel-data demo_game game_faults)
