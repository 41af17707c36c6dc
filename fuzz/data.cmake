# Fuzz targets of the data files, over the coverage-instrumented data library and the JSON
# codec of kestel-data.
foreach(target record database maptree map script route json codepage)
  kestel_fuzz(fuzz_data_${target} SOURCES ${CMAKE_CURRENT_LIST_DIR}/data/Fuzz_${target}.cpp
              DEPS kestel_data kestel_data_json)
endforeach()
