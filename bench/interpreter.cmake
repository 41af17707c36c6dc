kestel_bench(bench_interpreter SOURCES ${CMAKE_CURRENT_LIST_DIR}/interpreter/InterpreterBench.cpp DEPS kestel_engine)
# The interpreter's test world.
target_include_directories(bench_interpreter PRIVATE ${PROJECT_SOURCE_DIR}/tests)
