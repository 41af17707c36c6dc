kestel_test(test_world_codes world
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MoveCodeTest.cpp
  DEPS kestel_codes kestel_data)
# The coverage test reads the built demo game.
add_dependencies(test_world_codes demo_game)
