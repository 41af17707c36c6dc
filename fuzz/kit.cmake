kestel_fuzz(fuzz_kit_png SOURCES ${CMAKE_CURRENT_LIST_DIR}/kit/PngFuzz.cpp DEPS kestel_kit)
kestel_fuzz(fuzz_kit_xyz SOURCES ${CMAKE_CURRENT_LIST_DIR}/kit/XyzFuzz.cpp DEPS kestel_kit)
kestel_fuzz(fuzz_kit_bmp SOURCES ${CMAKE_CURRENT_LIST_DIR}/kit/BmpFuzz.cpp DEPS kestel_kit)
