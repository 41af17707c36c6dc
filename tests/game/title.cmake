kestel_test(test_game_title game
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TitleTest.cpp
  DEPS kestel_engine)
