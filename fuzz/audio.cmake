kestel_fuzz(fuzz_audio_midi SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio/MidiFuzz.cpp DEPS kestel_platform)
kestel_fuzz(fuzz_audio_wave SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio/WaveFuzz.cpp DEPS kestel_platform)
