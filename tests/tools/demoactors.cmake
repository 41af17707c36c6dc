kestel_test(test_tools_demo_actors tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DemoActorsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DemoMonstersTest.cpp
  DEPS kestel_demo_gen kestel_engine)
