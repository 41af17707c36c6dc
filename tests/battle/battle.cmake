kestel_test(test_battle battle
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BattleActionsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BattleSceneTest.cpp
  DEPS kestel_engine)

# The real program's battle test against every demo troop; building it builds kestel and the demo.
kestel_test(test_battle_run battle
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BattleTestRunTest.cpp
  DEPS kestel_common)
add_dependencies(test_battle_run kestel demo_game)
