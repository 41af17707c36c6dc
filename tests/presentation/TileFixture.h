// Pictures for the tile and sprite tests. In the test chipset every 8 x 8 sub-tile carries its
// own coordinates in its first two pixels (1 + x, 61 + y) and every palette index draws a
// distinct 5-6-5 colour, so the sub-tile that landed on a board can be read back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/VeliskPng.h"
#include "kit/VeliskSheet.h"
#include "shell/HelperUtils.h"
#include "support/TempDir.h"

namespace kestel::testing {

inline constexpr uint8_t kTileFill = 200;

// Index i as red = i mod 32 and the top three green bits = i div 32: all 256 distinct.
inline std::vector<uint8_t> CodedPalette() {
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 256; ++i) {
    palette[i * 3] = static_cast<uint8_t>((i & 31) << 3);
    palette[i * 3 + 1] = static_cast<uint8_t>(((i >> 5) & 7) << 5);
  }
  return palette;
}

inline int IndexOf(uint16_t color) { return (color >> 11) | (((color >> 5) & 63) >> 3) << 5; }

inline uint16_t Sub(int x, int y) { return static_cast<uint16_t>(y * 256 + x); }

inline std::string SubName(uint16_t s) {
  return "(" + std::to_string(s & 0xFF) + ", " + std::to_string(s >> 8) + ")";
}

// The sub-tile whose top-left pixel pair is at (x, y) of the board; 0xFFFF when none is.
inline uint16_t SubAt(const TVeliskBoard& board, int x, int y) {
  const int a = IndexOf(board.Scanline(y)[x]) - 1, b = IndexOf(board.Scanline(y)[x + 1]) - 61;
  if (a < 0 || a >= 60 || b < 0 || b >= 32) return 0xFFFF;
  return Sub(a, b);
}

// The four sub-tiles of a 16 x 16 cell drawn at (x, y).
inline std::array<std::string, 4> QuartersAt(const TVeliskBoard& board, int x, int y) {
  return {SubName(SubAt(board, x, y)), SubName(SubAt(board, x + 8, y)),
          SubName(SubAt(board, x, y + 8)), SubName(SubAt(board, x + 8, y + 8))};
}

inline std::array<std::string, 4> Names(const std::array<uint16_t, 4>& q) {
  return {SubName(q[0]), SubName(q[1]), SubName(q[2]), SubName(q[3])};
}

// 480 x 256 indices with coded sub-tiles; plain lower tile 1 and upper tile 2 are all 0, plain
// lower tile 2 has a single 0 pixel.
inline std::vector<uint8_t> CodedChipSet() {
  constexpr int w = 480, h = 256;
  std::vector<uint8_t> px(w * h, kTileFill);
  for (int sy = 0; sy < h / 8; ++sy)
    for (int sx = 0; sx < w / 8; ++sx) {
      px[(sy * 8) * w + sx * 8] = static_cast<uint8_t>(1 + sx);
      px[(sy * 8) * w + sx * 8 + 1] = static_cast<uint8_t>(61 + sy);
    }
  auto clear = [&](int x0, int y0, int width, int height) {
    for (int y = y0; y < y0 + height; ++y)
      for (int x = x0; x < x0 + width; ++x) px[y * w + x] = 0;
  };
  clear(208, 0, 16, 16);       // plain lower tile 1
  clear(239, 15, 1, 1);        // one pixel of plain lower tile 2
  clear(288 + 32, 128, 16, 16);  // upper tile 2
  return px;
}

// A game folder with the coded chipset as "ChipSet/Coded.png".
class TileFolder {
public:
  TileFolder() {
    std::filesystem::create_directories(dir.Path() + "ChipSet");
    std::filesystem::create_directories(dir.Path() + "CharSet");
    WriteChipSet("Coded", CodedChipSet());
  }
  void WriteChipSet(const std::string& name, const std::vector<uint8_t>& px) const {
    SaveIndexedPng(dir.Path() + "ChipSet/" + name + ".png", 480, 256, px, CodedPalette());
  }
  // A 288 x 256 charset from its indices.
  void WriteCharSet(const std::string& name, const std::vector<uint8_t>& px) const {
    SaveIndexedPng(dir.Path() + "CharSet/" + name + ".png", 288, 256, px, CodedPalette());
  }
  TempDir dir;
  TResourceFinder resources{dir.Path(), ""};
};

}  // namespace kestel::testing
