kestel_test(test_kit_audio kit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AudioMidiTest.cpp ${CMAKE_CURRENT_LIST_DIR}/AudioMixerTest.cpp
  DEPS kestel_platform)
kestel_test(test_kit_melvane kit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MelvaneTest.cpp
  DEPS kestel_kit)
