// A three-second movie made for the tests with our own movie writer: 160 x 120 at 10 pictures a
// second, red for the first second, green for the second, blue for the third, each with a white
// 40 x 30 block in its top-left corner, and a 440 Hz tone on both channels.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "platform/MovieWriter.h"

namespace kestel::testing {

inline constexpr int kMovieWidth = 160, kMovieHeight = 120, kMovieFps = 10, kMovieSeconds = 3;
inline constexpr int kMovieRate = 22050;

// The colour of second `s` of the test movie.
inline uint32_t MovieColour(int second) {
  static constexpr uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF};
  return kColours[second % 3];
}

inline void WriteTestMovie(const std::string& path) {
  platform::MovieSpec spec;
  spec.width = kMovieWidth;
  spec.height = kMovieHeight;
  spec.framesPerSecond = kMovieFps;
  spec.sampleRate = kMovieRate;
  platform::MovieWriter writer(path, spec);
  std::vector<uint8_t> rgb(3 * kMovieWidth * kMovieHeight);
  std::vector<int16_t> tone(2 * kMovieRate / kMovieFps);
  for (int k = 0; k < kMovieFps * kMovieSeconds; ++k) {
    const uint32_t c = MovieColour(k / kMovieFps);
    for (int y = 0; y < kMovieHeight; ++y)
      for (int x = 0; x < kMovieWidth; ++x) {
        const bool block = x < 40 && y < 30;
        uint8_t* p = &rgb[3 * (y * kMovieWidth + x)];
        p[0] = block ? 255 : uint8_t(c >> 16);
        p[1] = block ? 255 : uint8_t(c >> 8);
        p[2] = block ? 255 : uint8_t(c);
      }
    writer.AddPicture(rgb.data());
    for (size_t i = 0; i < tone.size() / 2; ++i) {
      const double t = double(k * (kMovieRate / kMovieFps) + static_cast<int>(i)) / kMovieRate;
      tone[2 * i] = tone[2 * i + 1] = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * t));
    }
    writer.AddSound(tone.data(), static_cast<int>(tone.size() / 2));
  }
  writer.Finish();
}

inline std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// True when a 5-6-5 colour is within a few steps of a 24-bit one (the movie is JPEG-coded).
inline bool NearColour(uint16_t c, uint32_t rgb, int tolerance = 24) {
  const int r = (c >> 11) << 3, g = ((c >> 5) & 63) << 2, b = (c & 31) << 3;
  return std::abs(r - int(rgb >> 16 & 255)) <= tolerance && std::abs(g - int(rgb >> 8 & 255)) <= tolerance &&
         std::abs(b - int(rgb & 255)) <= tolerance;
}

}  // namespace kestel::testing
