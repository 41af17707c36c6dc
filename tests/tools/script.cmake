kestel_test(test_tools_script tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScriptCommandTest.cpp
  DEPS kestel_data kestel_codes)
add_dependencies(test_tools_script kestel-data)
