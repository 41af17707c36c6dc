kestel_test(test_game_system game
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SystemStateTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RootWiringTest.cpp
  DEPS kestel_engine)
