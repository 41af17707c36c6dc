kestel_test(test_data_tables data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ActorTablesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BattleTablesTest.cpp
  DEPS kestel_data)
