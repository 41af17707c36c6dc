# Replays of the real program: rows.txt lists the pictures (and sounds) expected after scripted
# input. Building the test builds kestel and the games it plays; the playthrough's saves are
# dumped with kestel-data.
kestel_test(test_replay replay
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReplayTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ReplayRows.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ReplayRowsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PlaythroughSaveTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CopyGameTest.cpp
  DEPS kestel_kit kestel_data_json)
add_dependencies(test_replay kestel kestel-data demo_game game_pictures game_errors)
