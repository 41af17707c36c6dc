kestel_test(test_presentation_tiles presentation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChipSetGraphicTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CharSetGraphicTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MapPictureTest.cpp
  DEPS kestel_engine)
# The map picture tests run kestel-data and draw the demo game's maps.
add_dependencies(test_presentation_tiles kestel-data demo_game)
