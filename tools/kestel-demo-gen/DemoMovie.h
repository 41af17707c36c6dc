// The demo's movie, made here with the platform's movie writer: the Amber Lantern lit in the dark
// of the cave, its light spreading, with a crackle and a warm chord on the sound track.
#pragma once

#include <cstdint>
#include <vector>

#include "DemoPicture.h"

namespace kestel::demo {

inline constexpr int kLanternMovieWidth = 160, kLanternMovieHeight = 120;

// The bytes of "Movie/Lantern.avi" (MJPEG pictures, PCM sound); the same every run.
std::vector<uint8_t> MakeLanternMovie(const DemoPalette& pal);

}  // namespace kestel::demo
