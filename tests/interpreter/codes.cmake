kestel_test(test_interpreter_codes interpreter
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EventCodeTest.cpp
  DEPS kestel_codes kestel_data)
# The coverage test reads the built demo game.
add_dependencies(test_interpreter_codes demo_game)
