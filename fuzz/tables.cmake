# The content tables of the database: round trip and re-read of a whole database.
kestel_fuzz(fuzz_data_tables SOURCES ${CMAKE_CURRENT_LIST_DIR}/tables/TablesFuzz.cpp DEPS kestel_data)
