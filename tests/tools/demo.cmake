kestel_test(test_tools_demo tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DemoGenTest.cpp
  DEPS kestel_demo_gen kestel_data_json)
