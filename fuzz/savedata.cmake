# Save-file loading: header-only and full reads of the sections, and the save of whatever
# loaded must load again into the same bytes.
kestel_fuzz(fuzz_savedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/savedata/SaveDataFuzz.cpp DEPS kestel_data)
