kestel_test(test_data_catalog data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CatalogTest.cpp
  DEPS kestel_data)
