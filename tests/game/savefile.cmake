kestel_test(test_game_savefile game
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SaveFileTest.cpp
  DEPS kestel_engine)
