# Save-file loading: header-only and full reads of the sections, and the save of whatever
# loaded must load again into the same bytes. Built on the instrumented data library of
# data.cmake (the engine does not build with clang-14 yet, so the system state stays kept bytes).
kestel_fuzz(fuzz_savedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/savedata/SaveDataFuzz.cpp DEPS kestel_fuzz_data)
