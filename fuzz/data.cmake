# Fuzz targets of the data files. The data sources are compiled again with coverage
# instrumentation so libFuzzer can steer into the parsers.
file(GLOB KESTEL_FUZZ_DATA_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/data/*.cpp)
set(KESTEL_FUZZ_JSON_DIR ${PROJECT_SOURCE_DIR}/tools/kestel-data)
add_library(kestel_fuzz_data STATIC ${KESTEL_FUZZ_DATA_SOURCES}
  ${KESTEL_FUZZ_JSON_DIR}/Json.cpp ${KESTEL_FUZZ_JSON_DIR}/CodePage.cpp ${KESTEL_FUZZ_JSON_DIR}/DataJson.cpp)
target_compile_options(kestel_fuzz_data PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
target_include_directories(kestel_fuzz_data PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated
  ${KESTEL_FUZZ_JSON_DIR})
target_link_libraries(kestel_fuzz_data PUBLIC kestel_common)

foreach(target record database maptree map script route json)
  kestel_fuzz(fuzz_data_${target} SOURCES ${CMAKE_CURRENT_LIST_DIR}/data/Fuzz_${target}.cpp DEPS kestel_fuzz_data)
endforeach()
