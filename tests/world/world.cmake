kestel_test(test_world world
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MapRuntimeTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CharacterTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MoveRouteTest.cpp ${CMAKE_CURRENT_LIST_DIR}/EventTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FieldDrawTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PartyTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/VehicleTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FieldSaveTest.cpp ${CMAKE_CURRENT_LIST_DIR}/TeleportTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PanoramaMapTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DemoPanoramaTest.cpp
  DEPS kestel_engine)
add_dependencies(test_world demo_game game_pictures)
