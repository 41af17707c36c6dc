kestel_test(test_presentation_animation presentation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnimationGraphicTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ScreenTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AnimationSheetTest.cpp
  DEPS kestel_engine)

kestel_test(test_presentation_picture presentation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PanoramaTest.cpp
  DEPS kestel_engine)
if(TARGET kestel-data)
  add_dependencies(test_presentation_animation kestel-data)
endif()
