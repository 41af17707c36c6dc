# The include graph of src/ against cmake/Layers.cmake, and the check itself on a fixture that
# breaks it.
add_test(NAME layers_src
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/src -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
add_test(NAME layers_check_refuses_an_upward_include
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_CURRENT_LIST_DIR}/fixture -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
set_tests_properties(layers_src layers_check_refuses_an_upward_include PROPERTIES LABELS layers)
set_tests_properties(layers_check_refuses_an_upward_include PROPERTIES
  PASS_REGULAR_EXPRESSION "data/Reader.cpp \\(kestel_data\\) includes shell/Root.h \\(kestel_engine\\)")
# The player leaves FFmpeg and FluidSynth to its modules (src/platform/SharedModule.h).
add_test(NAME layers_player_links_no_module_libraries
  COMMAND ${CMAKE_COMMAND} -DPLAYER=$<TARGET_FILE:kestel> -P ${PROJECT_SOURCE_DIR}/cmake/CheckPlayerLinks.cmake)
set_tests_properties(layers_player_links_no_module_libraries PROPERTIES LABELS layers)
