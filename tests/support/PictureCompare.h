// Picture checks shared by the golden and replay tests: a hash of a picture's colours, a
// difference picture, and the folder in the build tree where a failing check leaves the
// pictures it saw, so a person can look at them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kit/VeliskBitmap.h"
#include "kit/VeliskPng.h"

namespace kestel::testing {

// The picture as 24-bit colour; an 8-bit one through its palette.
inline TVeliskBitmap ToRgb(const TVeliskBitmap& in) {
  if (in.BitsPerPixel == 24) return in;
  TVeliskBitmap out;
  out.Allocate(in.Width, in.Height, 24);
  for (int y = 0; y < in.Height; ++y)
    for (int x = 0; x < in.Width; ++x) {
      const TPaletteEntry& e = in.Palette[in.Row(y)[x]];
      uint8_t* p = out.Row(y) + 3 * x;
      p[0] = e.Red, p[1] = e.Green, p[2] = e.Blue;
    }
  return out;
}

// FNV-1a over the size and the colours, so it does not change with the PNG's compression or
// with how the colours are stored (indexed or truecolour).
inline uint64_t PictureHash(const TVeliskBitmap& picture) {
  const TVeliskBitmap rgb = ToRgb(picture);
  uint64_t h = 0xcbf29ce484222325ull;
  auto add = [&h](uint8_t b) { h = (h ^ b) * 0x100000001b3ull; };
  for (int v : {rgb.Width, rgb.Height})
    for (int i = 0; i < 4; ++i) add(uint8_t(v >> (8 * i)));
  for (uint8_t b : rgb.Pixels) add(b);
  return h;
}

inline std::string HashText(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// A picture as large as both: pixels that differ (by index when both are indexed, else by
// colour) in full magenta, equal ones as a dim grey of the expected picture, pixels only one
// of them covers in dark cyan.
inline TVeliskBitmap DifferencePicture(const TVeliskBitmap& expected, const TVeliskBitmap& actual) {
  const bool byIndex = expected.BitsPerPixel == 8 && actual.BitsPerPixel == 8;
  const TVeliskBitmap a = ToRgb(expected), b = ToRgb(actual);
  TVeliskBitmap out;
  out.Allocate(std::max(a.Width, b.Width), std::max(a.Height, b.Height), 24);
  for (int y = 0; y < out.Height; ++y)
    for (int x = 0; x < out.Width; ++x) {
      uint8_t* p = out.Row(y) + 3 * x;
      if (x >= a.Width || y >= a.Height || x >= b.Width || y >= b.Height) {
        p[0] = 0, p[1] = 96, p[2] = 96;
        continue;
      }
      const uint8_t* pa = a.Row(y) + 3 * x;
      const bool differs = byIndex ? expected.Row(y)[x] != actual.Row(y)[x]
                                   : !std::equal(pa, pa + 3, b.Row(y) + 3 * x);
      if (differs) {
        p[0] = 255, p[1] = 0, p[2] = 255;
      } else {
        p[0] = p[1] = p[2] = uint8_t((pa[0] + pa[1] + pa[2]) / 9);
      }
    }
  return out;
}

// <build>/tests/output/<sub>/, created.
inline std::string TestOutputDir(const std::string& sub) {
  const std::string dir = std::string(KESTEL_BINARY_DIR) + "/tests/output/" + sub + "/";
  std::filesystem::create_directories(dir);
  return dir;
}

// Writes `actual` and, when there is an expected picture, the difference to it as
// <dir><stem>.actual.png and <dir><stem>.diff.png; returns a sentence naming them.
inline std::string SaveMismatch(const std::string& dir, const std::string& stem,
                                const TVeliskBitmap& actual, const TVeliskBitmap* expected) {
  const std::string actualPath = dir + stem + ".actual.png";
  SavePng(actualPath, actual);
  std::string said = "actual picture: " + actualPath;
  if (expected && !expected->Empty()) {
    const std::string diffPath = dir + stem + ".diff.png";
    SavePng(diffPath, DifferencePicture(*expected, actual));
    said += ", difference (changed pixels magenta): " + diffPath;
  }
  return said;
}

}  // namespace kestel::testing
