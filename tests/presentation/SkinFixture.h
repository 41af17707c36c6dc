// A 160 x 80 system graphic painted by code for the text and window tests: every region gets
// its own palette indices, so a golden picture shows which piece landed where. Also the golden
// picture check: KESTEL_UPDATE_GOLDENS=1 writes the pictures instead of comparing; a failing
// check leaves its pictures in <build>/tests/output/presentation/golden/.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/VeliskImage.h"
#include "kit/VeliskPng.h"
#include "kit/VeliskSheet.h"
#include "support/PictureCompare.h"

namespace kestel::testing {

// Palette indices of the painted skin.
namespace skin {
inline constexpr uint8_t kBackground = 2;   // 2..17: 8 x 8 blocks of the background pattern
inline constexpr uint8_t kCorner = 20;      // 20..23: top-left, top-right, bottom-left, bottom-right
inline constexpr uint8_t kEdge = 24;        // 24..31: top 40/48, bottom 40/48, left 8/16, right 8/16
inline constexpr uint8_t kArrow = 32;
inline constexpr uint8_t kCursor = 33;      // 33, 34 frame 0; 35, 36 frame 1
inline constexpr uint8_t kShopIcon = 40;    // 40..55: row x 4 + column
inline constexpr uint8_t kScreenFill = 56;  // pixel (0, 32)
inline constexpr uint8_t kShadow = 57;      // pixel (16, 32)
inline constexpr uint8_t kDigit = 58;
inline constexpr uint8_t kShipShadow = 59;
inline constexpr uint8_t kTextColor = 64;   // 64 + 2n (upper half) and 65 + 2n (lower half)
}  // namespace skin

inline void Fill(TVeliskSheet& s, int x, int y, int w, int h, uint8_t index) {
  s.FillIndex(Bounds(x, y, w, h), index);
}

// The seven segments of a timer digit in an 8 x 16 cell (a top, b top right, c bottom right,
// d bottom, e bottom left, f top left, g middle), colon for -1.
inline void PaintDigit(TVeliskSheet& s, int x, int y, int digit) {
  if (digit < 0) {
    Fill(s, x + 3, y + 4, 2, 2, skin::kDigit);
    Fill(s, x + 3, y + 10, 2, 2, skin::kDigit);
    return;
  }
  static const char* const kSegments[10] = {"abcdef", "bc", "abged", "abgcd", "fgbc",
                                            "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};
  for (const char* p = kSegments[digit]; *p; ++p) {
    switch (*p) {
      case 'a': Fill(s, x + 1, y + 1, 6, 1, skin::kDigit); break;
      case 'b': Fill(s, x + 6, y + 1, 1, 7, skin::kDigit); break;
      case 'c': Fill(s, x + 6, y + 7, 1, 7, skin::kDigit); break;
      case 'd': Fill(s, x + 1, y + 13, 6, 1, skin::kDigit); break;
      case 'e': Fill(s, x + 1, y + 7, 1, 7, skin::kDigit); break;
      case 'f': Fill(s, x + 1, y + 1, 1, 7, skin::kDigit); break;
      case 'g': Fill(s, x + 1, y + 7, 6, 1, skin::kDigit); break;
    }
  }
}

inline void PaintSkin(TVeliskSheet& s, bool withShadow = true) {
  s.SetSize(160, 80);
  s.Clear();
  // Background: 16 blocks in shades of blue, so stretching and tiling show.
  for (int by = 0; by < 4; ++by)
    for (int bx = 0; bx < 4; ++bx) Fill(s, bx * 8, by * 8, 8, 8, uint8_t(skin::kBackground + by * 4 + bx));
  for (int i = 0; i < 16; ++i) s.SetPaletteEntry(skin::kBackground + i, 0, 0, uint8_t(96 + i * 8));
  // Frame: a two-pixel line along the outer side of every piece, transparent inside.
  const int corners[4][2] = {{32, 0}, {56, 0}, {32, 24}, {56, 24}};
  for (int c = 0; c < 4; ++c) {
    const int x = corners[c][0], y = corners[c][1];
    const uint8_t idx = uint8_t(skin::kCorner + c);
    Fill(s, x, y + (c >= 2 ? 6 : 0), 8, 2, idx);
    Fill(s, x + (c % 2 ? 6 : 0), y, 2, 8, idx);
    s.SetPaletteEntry(idx, 255, uint8_t(64 * c), 0);
  }
  const int edges[8][3] = {{40, 0, 0}, {48, 0, 0}, {40, 24, 1}, {48, 24, 1},
                           {32, 8, 2}, {32, 16, 2}, {56, 8, 3}, {56, 16, 3}};
  for (int e = 0; e < 8; ++e) {
    const int x = edges[e][0], y = edges[e][1], side = edges[e][2];
    const uint8_t idx = uint8_t(skin::kEdge + e);
    if (side == 0) Fill(s, x, y, 8, 2, idx);
    if (side == 1) Fill(s, x, y + 6, 8, 2, idx);
    if (side == 2) Fill(s, x, y, 2, 8, idx);
    if (side == 3) Fill(s, x + 6, y, 2, 8, idx);
    s.SetPaletteEntry(idx, uint8_t(e % 2 ? 255 : 200), uint8_t(e % 2 ? 255 : 200), uint8_t(e % 2 ? 255 : 200));
  }
  // Arrows inside the frame's square: a triangle pointing up (40, 8) and down (40, 16).
  for (int r = 0; r < 4; ++r) {
    Fill(s, 48 - 1 - r, 10 + r, 2 + 2 * r, 1, skin::kArrow);
    Fill(s, 48 - 1 - r, 21 - r, 2 + 2 * r, 1, skin::kArrow);
  }
  s.SetPaletteEntry(skin::kArrow, 255, 255, 0);
  // Cursor frames: a ring with a dotted inside.
  for (int f = 0; f < 2; ++f) {
    const int x = 64 + 32 * f;
    const uint8_t ring = uint8_t(skin::kCursor + 2 * f), dot = uint8_t(ring + 1);
    Fill(s, x, 0, 32, 2, ring);
    Fill(s, x, 30, 32, 2, ring);
    Fill(s, x, 0, 2, 32, ring);
    Fill(s, x + 30, 0, 2, 32, ring);
    for (int y = 4; y < 28; y += 3)
      for (int c = 4; c < 28; c += 3) Fill(s, x + c, y, 1, 1, dot);
    s.SetPaletteEntry(ring, uint8_t(f ? 255 : 128), 255, 255);
    s.SetPaletteEntry(dot, 0, uint8_t(f ? 128 : 255), 128);
  }
  // Shop icons: 6 x 6 squares of 16 colours.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const uint8_t idx = uint8_t(skin::kShopIcon + row * 4 + col);
      Fill(s, 128 + col * 8 + 1, row * 8 + 1, 6, 6, idx);
      s.SetPaletteEntry(idx, uint8_t(60 * col + 40), uint8_t(60 * row + 40), 90);
    }
  Fill(s, 0, 32, 1, 1, skin::kScreenFill);
  s.SetPaletteEntry(skin::kScreenFill, 0x12, 0x34, 0x56);
  if (withShadow) Fill(s, 16, 32, 1, 1, skin::kShadow);
  s.SetPaletteEntry(skin::kShadow, 8, 8, 8);
  for (int d = 0; d < 10; ++d) PaintDigit(s, 32 + 8 * d, 32, d);
  PaintDigit(s, 112, 32, -1);
  s.SetPaletteEntry(skin::kDigit, 255, 255, 255);
  // Airship shadow: a wide disc and a small one, drawn over each other.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int dx = 2 * x - 15, dy = 2 * y - 15;
      if (dx * dx + dy * dy < 14 * 14) Fill(s, 128 + x, 32 + y, 1, 1, skin::kShipShadow);
      if (dx * dx + dy * dy < 7 * 7) Fill(s, 144 + x, 32 + y, 1, 1, skin::kShipShadow);
    }
  s.SetPaletteEntry(skin::kShipShadow, 0, 0, 0);
  // Text colours: each cell in two bands, so the pattern position shows in the glyphs.
  for (int n = 0; n < 20; ++n) {
    const int x = (n % 10) * 16, y = 48 + (n / 10) * 16;
    Fill(s, x, y, 16, 10, uint8_t(skin::kTextColor + 2 * n));
    Fill(s, x, y + 10, 16, 6, uint8_t(skin::kTextColor + 2 * n + 1));
    const int r = (n * 97) % 256, g = (n * 53 + 128) % 256, b = (n * 151 + 64) % 256;
    s.SetPaletteEntry(skin::kTextColor + 2 * n, uint8_t(r), uint8_t(g), uint8_t(b));
    s.SetPaletteEntry(skin::kTextColor + 2 * n + 1, uint8_t(r / 2), uint8_t(g / 2), uint8_t(b / 2));
  }
  s.RebuildColors();
}

// A 768-byte palette of a sheet, for the PNG writer.
inline std::vector<uint8_t> Palette768(const TVeliskSheet& s) {
  std::vector<uint8_t> p;
  for (const TPaletteEntry& e : s.Palette) p.insert(p.end(), {e.Red, e.Green, e.Blue});
  return p;
}

inline std::string GoldenPath(const std::string& name) {
  return std::string(KESTEL_SOURCE_DIR) + "/tests/presentation/golden/" + name;
}

inline bool UpdatingGoldens() {
  const char* v = std::getenv("KESTEL_UPDATE_GOLDENS");
  return v && *v && std::string(v) != "0";
}

// Compares `actual` with the golden picture `name`; on a difference, leaves the actual and
// the difference picture in the build tree and names them.
inline void ExpectGolden(const TVeliskBitmap& actual, const std::string& name) {
  const std::string path = GoldenPath(name);
  if (UpdatingGoldens()) {
    SavePng(path, actual);
    return;
  }
  const std::string outDir = TestOutputDir("presentation/golden");
  const std::string stem = std::filesystem::path(name).stem().string();
  if (!std::filesystem::exists(path)) {
    ADD_FAILURE() << path << " missing; run with KESTEL_UPDATE_GOLDENS=1; "
                  << SaveMismatch(outDir, stem, actual, nullptr);
    return;
  }
  const TVeliskBitmap golden = LoadImageFile(path);
  if (golden.Width != actual.Width || golden.Height != actual.Height) {
    ADD_FAILURE() << name << " is " << golden.Width << " x " << golden.Height << ", the picture drawn "
                  << actual.Width << " x " << actual.Height << "; " << SaveMismatch(outDir, stem, actual, &golden);
    return;
  }
  // Indexed goldens compare indices (which piece landed where), truecolour ones colours.
  const bool byIndex = golden.BitsPerPixel == 8 && actual.BitsPerPixel == 8;
  const TVeliskBitmap a = byIndex ? golden : ToRgb(golden), b = byIndex ? actual : ToRgb(actual);
  int differ = 0, firstX = -1, firstY = -1;
  const int bytes = byIndex ? 1 : 3;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      if (!std::equal(a.Row(y) + bytes * x, a.Row(y) + bytes * (x + 1), b.Row(y) + bytes * x) && differ++ == 0)
        firstX = x, firstY = y;
  if (differ)
    ADD_FAILURE() << name << ": " << differ << " pixels differ, the first at (" << firstX << ", " << firstY
                  << "); " << SaveMismatch(outDir, stem, actual, &golden);
}

// Compares the indices of `sheet` with the golden picture `name` (an indexed PNG).
inline void ExpectGoldenSheet(const TVeliskSheet& sheet, const std::string& name) {
  ExpectGolden(MakeIndexedBitmap(sheet.Width(), sheet.Height(),
                                 std::span<const uint8_t>(sheet.Pixels(), size_t(sheet.Width()) * sheet.Height()),
                                 Palette768(sheet)),
               name);
}

// The same for a board, compared as 8-bit RGB.
inline void ExpectGoldenBoard(const TVeliskBoard& board, const std::string& name) {
  ExpectGolden(DecodePng(EncodeBoardPng(board)), name);
}

}  // namespace kestel::testing
