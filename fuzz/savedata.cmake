# Save-file loading: header-only and full reads of the sections, and the save of whatever
# loaded must load again into the same bytes.
kestel_fuzz(fuzz_savedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/savedata/SaveDataFuzz.cpp DEPS kestel_data)
# A whole save loaded into the game-state objects (system state, screen, actors, party).
kestel_fuzz(fuzz_savegame SOURCES ${CMAKE_CURRENT_LIST_DIR}/savedata/SaveGameFuzz.cpp DEPS kestel_gamestate)
