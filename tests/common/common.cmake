kestel_test(test_common common
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ByteReaderTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CodePageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CodePageGuessTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FileUtilsTest.cpp
  DEPS kestel_common)
