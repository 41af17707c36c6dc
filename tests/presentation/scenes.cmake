kestel_test(test_presentation_scenes presentation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/NameSceneTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DebugSceneTest.cpp
  DEPS kestel_engine)
