kestel_test(test_game_system game
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SystemStateTest.cpp
  DEPS kestel_engine)
