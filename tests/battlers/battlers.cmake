kestel_test(test_battlers battlers
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UnitTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PlayerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PartyInfoTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SaveRoundTripTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MonsterTest.cpp
  DEPS kestel_engine)
