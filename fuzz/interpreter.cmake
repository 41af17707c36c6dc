# Arbitrary event-script bytes run by the interpreter on a small map for a bounded number of
# frames, with a message window answering scripted keys.
kestel_fuzz(fuzz_interpreter SOURCES ${CMAKE_CURRENT_LIST_DIR}/interpreter/InterpreterFuzz.cpp DEPS kestel_world)
