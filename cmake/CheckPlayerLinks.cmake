# cmake -DPLAYER=<kestel binary> -P CheckPlayerLinks.cmake
cmake_minimum_required(VERSION 3.25)
# Fails when the player links FFmpeg itself: its libraries (and the codecs they bring) belong to
# the movie module, which the player loads when a movie plays.
if(NOT PLAYER)
  message(FATAL_ERROR "usage: cmake -DPLAYER=<kestel binary> -P CheckPlayerLinks.cmake")
endif()
execute_process(COMMAND readelf -d ${PLAYER} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf -d ${PLAYER} failed")
endif()
string(REGEX MATCHALL "Shared library: \\[(libav[a-z]*|libsw[a-z]*)[^]]*\\]" ffmpeg "${dynamic}")
if(ffmpeg)
  message(FATAL_ERROR "${PLAYER} links FFmpeg itself: ${ffmpeg}")
endif()
message(STATUS "${PLAYER} leaves FFmpeg to the movie module")
