kestel_test(test_common common
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ByteReaderTest.cpp
  DEPS kestel_common)
