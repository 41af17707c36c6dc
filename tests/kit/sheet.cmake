kestel_test(test_kit_sheet kit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/VeliskSheetTest.cpp ${CMAKE_CURRENT_LIST_DIR}/VeliskPngTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/VeliskXyzTest.cpp ${CMAKE_CURRENT_LIST_DIR}/VeliskBmpTest.cpp
  DEPS kestel_kit ZLIB::ZLIB)
