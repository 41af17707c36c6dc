# cmake -DSRC=<src folder> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
# Fails when a unit of src/ includes a header of a layer its own layer does not reach, or when a
# unit matches no layer rule. The rules and the graph are cmake/Layers.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<src folder> -P CheckLayers.cmake")
endif()

foreach(layer ${KESTEL_LAYERS})
  kestel_layer_reach(${layer} reach)
  set(REACH_${layer} ${reach})
endforeach()

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
list(SORT files)
set(faults "")
foreach(file ${files})
  kestel_layer_of(${file} layer)
  if(NOT layer)
    string(APPEND faults "  ${file}: no layer rule matches it (cmake/Layers.cmake)\n")
    continue()
  endif()
  file(STRINGS ${SRC}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    if(NOT EXISTS ${SRC}/${header})
      continue()  # generated headers and the C++ library
    endif()
    kestel_layer_of(${header} target)
    if(NOT target IN_LIST REACH_${layer})
      string(APPEND faults "  ${file} (${layer}) includes ${header} (${target})\n")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(faults)
  message(FATAL_ERROR "Includes the layer graph does not allow:\n${faults}")
endif()
message(STATUS "${count} units of src/ include only what their layers reach")
