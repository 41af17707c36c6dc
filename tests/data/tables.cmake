kestel_test(test_data_tables data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ActorTablesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BattleTablesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DatabaseTablesTest.cpp
  DEPS kestel_data)
kestel_test(test_data_tables_tool data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataToolTablesTest.cpp
  DEPS kestel_data_json)
