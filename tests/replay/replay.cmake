# Replays of the real program: rows.txt lists the pictures (and sounds) expected after scripted
# input. Building the test builds kestel and the demo game it plays.
kestel_test(test_replay replay
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReplayTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ReplayRows.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ReplayRowsTest.cpp
  DEPS kestel_kit)
add_dependencies(test_replay kestel demo_game)
