# cmake -DPLAYER=<kestel binary> -P CheckPlayerLinks.cmake
cmake_minimum_required(VERSION 3.25)
# Fails when the player links FFmpeg or FluidSynth itself: their libraries (and the codecs and
# sound servers they bring) belong to the shared modules the player loads when first needed.
if(NOT PLAYER)
  message(FATAL_ERROR "usage: cmake -DPLAYER=<kestel binary> -P CheckPlayerLinks.cmake")
endif()
execute_process(COMMAND readelf -d ${PLAYER} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf -d ${PLAYER} failed")
endif()
string(REGEX MATCHALL "Shared library: \\[(libav[a-z]*|libsw[a-z]*|libfluidsynth)[^]]*\\]" ffmpeg "${dynamic}")
if(ffmpeg)
  message(FATAL_ERROR "${PLAYER} links what its modules should: ${ffmpeg}")
endif()
message(STATUS "${PLAYER} leaves FFmpeg and FluidSynth to its modules")
