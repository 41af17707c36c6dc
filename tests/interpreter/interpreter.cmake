kestel_test(test_interpreter interpreter
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScripterTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageCommandsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SceneCommandsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StateCommandsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ActorCommandsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FieldOutcomeTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/BattleCommandsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MoveCommandsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ScreenCommandsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ScriptPlaceTest.cpp
  DEPS kestel_engine kestel_ffmpeg)
