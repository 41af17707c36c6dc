# kestel_library(NAME SOURCES... DEPS ...): one static library per layer (cmake/Layers.cmake).
function(kestel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)  # a layer whose units are not written yet
    set(ARG_SOURCES ${CMAKE_BINARY_DIR}/generated/empty.cpp)
    if(NOT EXISTS ${ARG_SOURCES})
      file(WRITE ${ARG_SOURCES} "")
    endif()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# kestel_test(NAME LABEL SOURCES... DEPS ...): a GoogleTest executable whose tests carry LABEL.
function(kestel_test name label)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    KESTEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KESTEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The code pages the player detects are cached per game: tests keep theirs in the build tree,
  # never in the user's own cache folder.
  gtest_discover_tests(${name} PROPERTIES LABELS ${label}
    ENVIRONMENT "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/tests/cache" DISCOVERY_TIMEOUT 60)
endfunction()
