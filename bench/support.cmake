# Generators that benchmarks share: a big game written into a temp folder (support/BigGame).
add_library(kestel_bench_support STATIC ${CMAKE_CURRENT_LIST_DIR}/support/BigGame.cpp)
target_include_directories(kestel_bench_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kestel_bench_support PUBLIC kestel_data)
