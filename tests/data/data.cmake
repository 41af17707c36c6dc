kestel_test(test_data_catalog data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CatalogTest.cpp
  DEPS kestel_data)
kestel_test(test_data_database data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DatabaseTest.cpp ${CMAKE_CURRENT_LIST_DIR}/EventTest.cpp
  DEPS kestel_data)
kestel_test(test_data_maps data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MapTest.cpp
  DEPS kestel_data)
kestel_test(test_data_tool data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataToolTest.cpp
  DEPS kestel_data_json)
add_dependencies(test_data_tool kestel-data)
kestel_test(test_data_texts data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameTextsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CodePageCacheTest.cpp
  DEPS kestel_data)
# The real kestel on damaged copies of the demo's files.
kestel_test(test_data_damaged data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DamagedDataTest.cpp
  DEPS kestel_common)
add_dependencies(test_data_damaged kestel demo_game)
