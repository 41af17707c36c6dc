kestel_test(test_game_savedata game
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SaveDataTest.cpp
  DEPS kestel_engine)
# The save round trip runs kestel-data.
add_dependencies(test_game_savedata kestel-data)
