/*
 * Tests the paletted sheet and the 16-bit board. It covers how palette entries pass through tone,
 * flash and brightness into Colors16, and how DrawSheet, StretchSheet and the zoom, rotate and
 * wave transforms clip and sample. It also covers the sheet's copy, mirror, compare and fill
 * helpers, and loading from bitmaps and PNG bytes. Indices only reach a board through Colors16, so
 * tests call RebuildColors after setting palette entries. The rendition tests check that the kept
 * copy of drawn rows is dropped whenever pixels or colours change.
 */
#include "kit/VeliskSheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "kit/VeliskPng.h"

namespace kestel {
namespace {

// Red goes to bit 11 and green to bit 5, with blue at the bottom: 5-6-5 packing, e.g. Pack(31, 0,
// 0) is 0xF800. Arguments are not masked.
constexpr uint16_t Pack(int r, int g, int b) { return uint16_t(r * 2048 + g * 32 + b); }

// A sheet whose index at (x, y) is 1 + x + width * y, each index with its own colour.
void FillNumbered(TVeliskSheet& sheet, int width, int height) {
  // Indices wrap through the uint8_t cast, so a 100 x 64 sheet passes over every index many times.
  sheet.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) sheet.Scanline(y)[x] = uint8_t(1 + x + width * y);
  // Entry i gets (i * 8, i * 4, 255 - i), each cut to a byte, so most entries differ.
  for (int i = 0; i < 256; ++i) sheet.SetPaletteEntry(i, uint8_t(i * 8), uint8_t(i * 4), uint8_t(255 - i));
  // Colors16 is refreshed only here, after every palette entry is set.
  sheet.RebuildColors();
}

uint16_t At(const TVeliskBoard& b, int x, int y) { return b.Scanline(y)[x]; }

// Expected values trace the pipeline. For low bits, 8 >> 3 and 4 >> 2 both give 1. A flash weight
// of 32 is full strength and 16 is half, so 31 * 16 / 32 gives 15. Brightness 50 halves white, and
// brightness 150 lifts black by the same amount. A flash of 99 in green saturates green only,
// never spilling into red.
TEST(VeliskColors, PipelineCases) {
  const struct {
    const char* name;
    uint8_t r, g, b;
    int tone[4], overlayTone[4], flash[4], brightness;
    uint16_t expected;
  } cases[] = {
      {"neutral white", 255, 255, 255, {100, 100, 100, 100}, {100, 100, 100, 100}, {0, 0, 0, 0}, 100, 0xFFFF},
      {"neutral low bits", 8, 4, 8, {100, 100, 100, 100}, {100, 100, 100, 100}, {0, 0, 0, 0}, 100, Pack(1, 1, 1)},
      {"grey", 248, 0, 0, {100, 100, 100, 0}, {100, 100, 100, 100}, {0, 0, 0, 0}, 100, Pack(9, 18, 9)},
      {"oversaturated", 248, 0, 0, {100, 100, 100, 200}, {100, 100, 100, 100}, {0, 0, 0, 0}, 100, Pack(31, 0, 0)},
      {"tone up and down", 128, 128, 128, {200, 50, 100, 100}, {100, 100, 100, 100}, {0, 0, 0, 0}, 100,
       Pack(31, 16, 16)},
      {"tones add and clamp", 128, 128, 128, {160, 30, 100, 100}, {160, 30, 100, 100}, {0, 0, 0, 0}, 100,
       Pack(31, 0, 16)},
      {"full flash", 0, 0, 0, {100, 100, 100, 100}, {100, 100, 100, 100}, {31, 31, 31, 32}, 100, Pack(31, 62, 31)},
      {"half flash", 0, 0, 0, {100, 100, 100, 100}, {100, 100, 100, 100}, {31, 0, 0, 16}, 100, Pack(15, 0, 0)},
      {"half brightness", 255, 255, 255, {100, 100, 100, 100}, {100, 100, 100, 100}, {0, 0, 0, 0}, 50,
       Pack(15, 31, 15)},
      {"brightness above 100", 0, 0, 0, {100, 100, 100, 100}, {100, 100, 100, 100}, {0, 0, 0, 0}, 150,
       Pack(15, 31, 15)},
      {"out-of-range flash stays in its channel", 0, 0, 0, {100, 100, 100, 100}, {100, 100, 100, 100},
       {0, 99, 0, 32}, 100, Pack(0, 63, 0)},
  };
  // A fresh sheet with only entry 1 set is used each time. The setters get false, so the explicit
  // RebuildColors below is the only rebuild.
  for (const auto& c : cases) {
    TVeliskSheet sheet;
    sheet.SetPaletteEntry(1, c.r, c.g, c.b);
    sheet.ItemColor.SetColors(c.tone[0], c.tone[1], c.tone[2], c.tone[3], c.flash[0], c.flash[1],
                              c.flash[2], c.flash[3], false);
    sheet.OverlayColor.SetTone(c.overlayTone[0], c.overlayTone[1], c.overlayTone[2], c.overlayTone[3], false);
    sheet.Brightness = c.brightness;
    sheet.RebuildColors();
    EXPECT_EQ(sheet.Colors16[1], c.expected) << c.name;
  }
}

// Colors16[1] staying 0 shows that no rebuild happened. The setters rebuild only when their last
// argument is true and their own stored values change.
TEST(VeliskColors, ControlRebuildsOnlyOnChangeWithUpdate) {
  TVeliskSheet sheet;
  sheet.SetPaletteEntry(1, 255, 255, 255);
  sheet.ItemColor.SetTone(100, 100, 100, 100, true);  // unchanged: no rebuild
  EXPECT_EQ(sheet.Colors16[1], 0);
  sheet.ItemColor.SetTone(50, 100, 100, 100, false);  // changed without update
  EXPECT_EQ(sheet.Colors16[1], 0);
  // The tone changed above without a rebuild, yet a setter whose own values match what is stored
  // still does not rebuild.
  sheet.ItemColor.SetFlash(0, 0, 0, 0, true);  // equal to what is stored
  EXPECT_EQ(sheet.Colors16[1], 0);
  sheet.ItemColor.SetTone(50, 100, 100, 90, true);
  EXPECT_NE(sheet.Colors16[1], 0);
  // Neutral colours map palette white to 0xFFFF.
  sheet.ItemColor.ResetColors(true);
  EXPECT_EQ(sheet.Colors16[1], 0xFFFF);
}

TEST(VeliskColors, ShiftHue) {
  TVeliskSheet sheet;
  sheet.SetPaletteEntry(0, 255, 0, 0);
  sheet.SetPaletteEntry(1, 255, 0, 0);
  sheet.SetPaletteEntry(2, 128, 128, 128);
  sheet.SetPaletteEntry(3, 200, 100, 50);
  // A shift of zero does nothing at all, so Colors16 stays unbuilt.
  sheet.ShiftHue(0);  // nothing, not even a rebuild
  EXPECT_EQ(sheet.Colors16[1], 0);

  // ShiftHue rewrites Palette itself and rebuilds Colors16. Red turns to green and grey has no hue
  // to turn, while entry 0 stays as it was even though it holds the same red as entry 1.
  sheet.ShiftHue(120);
  auto rgb = [&](int i) {
    return std::tuple(sheet.Palette[i].Red, sheet.Palette[i].Green, sheet.Palette[i].Blue);
  };
  EXPECT_EQ(rgb(0), std::tuple(255, 0, 0));
  EXPECT_EQ(rgb(1), std::tuple(0, 255, 0));
  EXPECT_EQ(rgb(2), std::tuple(128, 128, 128));
  EXPECT_EQ(sheet.Colors16[1], Pack(0, 63, 0));  // rebuilt
  // 120 plus 240 makes a full turn from the starting colours.
  sheet.ShiftHue(240);
  EXPECT_EQ(rgb(1), std::tuple(255, 0, 0));
  EXPECT_EQ(rgb(3), std::tuple(200, 100, 50));  // a full turn brings the colour back
  // Negative shifts turn the other way: (200, 100, 50) becomes (200, 50, 75).
  sheet.ShiftHue(-30);
  EXPECT_EQ(rgb(3), std::tuple(200, 50, 75));
}

TEST(VeliskDrawSheet, ClipsPartlyOffBothSurfaces) {
  TVeliskSheet sheet;
  FillNumbered(sheet, 4, 4);
  auto color = [&](int x, int y) { return sheet.Colors16[1 + x + 4 * y]; };
  {
    TVeliskBoard board(3, 3);
    // Drawing at -1, -1 cuts the sheet's first row and column, so board (0, 0) shows sheet (1, 1).
    board.DrawSheet(-1, -1, {0, 0, 4, 4}, sheet);  // off the board's top-left
    EXPECT_EQ(At(board, 0, 0), color(1, 1));
    EXPECT_EQ(At(board, 2, 2), color(3, 3));
  }
  {
    TVeliskBoard board(3, 3);
    // The part of the source off the sheet moves the drawing by the same amount: sheet (0, 0)
    // lands at board (1, 2) and board (0, 0) stays 0.
    board.DrawSheet(0, 0, {-1, -2, 3, 2}, sheet);  // source rectangle off the sheet
    EXPECT_EQ(At(board, 0, 0), 0);
    EXPECT_EQ(At(board, 1, 2), color(0, 0));
    EXPECT_EQ(At(board, 2, 2), color(1, 0));
  }
  {
    TVeliskBoard board(3, 3);
    // The source is cut to the sheet's 4 columns and the board's 3, leaving one column and two
    // rows.
    board.DrawSheet(2, 1, {2, 2, 6, 6}, sheet);  // off the sheet's and the board's far sides
    EXPECT_EQ(At(board, 2, 1), color(2, 2));
    EXPECT_EQ(At(board, 2, 2), color(2, 3));
    EXPECT_EQ(At(board, 1, 1), 0);
  }
  TVeliskBoard board(3, 3);
  // Placed wholly off each side of the board, nothing is drawn.
  for (auto [x, y] : {std::pair{3, 0}, {0, 3}, {-4, 0}, {0, -4}}) board.DrawSheet(x, y, {0, 0, 4, 4}, sheet);
  // A source rectangle that starts at the sheet's right edge draws nothing.
  board.DrawSheet(0, 0, {4, 0, 8, 4}, sheet);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(board, x, y), 0);
}

// Every board value and every index differ, so any write at opacity 0 would show.
TEST(VeliskDrawSheet, TransparentAtOpacityZeroChangesNothing) {
  TVeliskBoard board(256, 256);
  for (int i = 0; i < 65536; ++i) board.Pixels()[i] = uint16_t(i);
  TVeliskSheet sheet(256, 256);
  for (int i = 0; i < 65536; ++i) sheet.Pixels()[i] = uint8_t(i);
  for (int i = 0; i < 256; ++i) sheet.SetPaletteEntry(i, 255, uint8_t(i), 0);
  sheet.RebuildColors();
  sheet.Transparent = true;
  sheet.Opacity = 0;
  board.DrawSheet(0, 0, sheet.BoundsRect(), sheet);
  for (int i = 0; i < 65536; ++i) ASSERT_EQ(board.Pixels()[i], uint16_t(i)) << i;
}

TEST(VeliskDrawSheet, TransparencyAndBlend) {
  TVeliskSheet sheet(2, 1);
  sheet.Scanline(0)[1] = 1;
  sheet.SetPaletteEntry(0, 0, 0, 248);
  sheet.SetPaletteEntry(1, 248, 0, 0);
  sheet.RebuildColors();
  TVeliskBoard board(2, 1);
  board.FillColor(board.BoundsRect(), 0x00FF00);
  sheet.Transparent = true;
  // Index 0 is skipped while Transparent is set, so the board keeps its green.
  board.DrawSheet(0, 0, sheet.BoundsRect(), sheet);
  EXPECT_EQ(At(board, 0, 0), Pack(0, 63, 0));
  EXPECT_EQ(At(board, 1, 0), Pack(31, 0, 0));
  board.FillColor(board.BoundsRect(), 0x00FF00);
  sheet.Transparent = false;
  // The sheet gets weight 128 and the board 129, out of 256. Green becomes 63 * 129 / 256 = 31 and
  // blue 31 * 128 / 256 = 15.
  sheet.Opacity = 127;  // weights 128 and 129
  board.DrawSheet(0, 0, sheet.BoundsRect(), sheet);
  EXPECT_EQ(At(board, 0, 0), Pack(0, 63 * 129 / 256, 31 * 128 / 256));
  EXPECT_EQ(At(board, 1, 0), Pack(31 * 128 / 256, 63 * 129 / 256, 0));
}

// Board Brightness is applied to each sheet drawn while it is set, whatever that sheet's own
// colours. Going back to 100 restores the full values.
TEST(VeliskDrawSheet, BoardBrightnessReachesEverySheet) {
  TVeliskSheet a(1, 1), b(1, 1);
  a.SetPaletteEntry(0, 255, 255, 255);
  b.SetPaletteEntry(0, 248, 0, 0);
  a.RebuildColors();
  b.RebuildColors();
  TVeliskBoard board(2, 1);
  board.Brightness = 50;
  board.DrawSheet(0, 0, a.BoundsRect(), a);
  board.DrawSheet(1, 0, b.BoundsRect(), b);
  EXPECT_EQ(At(board, 0, 0), Pack(15, 31, 15));
  EXPECT_EQ(At(board, 1, 0), Pack(15, 0, 0));
  board.Brightness = 100;
  board.DrawSheet(0, 0, a.BoundsRect(), a);
  board.DrawSheet(1, 0, b.BoundsRect(), b);
  EXPECT_EQ(At(board, 0, 0), 0xFFFF);
  EXPECT_EQ(At(board, 1, 0), Pack(31, 0, 0));
}

// The first ask after any change returns null, and only the next unchanged ask builds the
// rendition. The rendition holds each pixel's Colors16 value, row by row.
TEST(VeliskDrawSheet, RenditionIsMadeOnTheSecondUnchangedAsk) {
  TVeliskSheet sheet;
  FillNumbered(sheet, 8, 4);
  EXPECT_EQ(sheet.Rendition(), nullptr);
  const uint16_t* rows = sheet.Rendition();
  ASSERT_NE(rows, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(rows[i], sheet.Colors16[1 + i]);
  EXPECT_NE(sheet.Rendition(), nullptr);
  // Taking a writable Scanline counts as a change even when nothing is written.
  sheet.Scanline(0);  // writable rows count as a change, written or not
  EXPECT_EQ(sheet.Rendition(), nullptr);
  EXPECT_NE(sheet.Rendition(), nullptr);
  // Writing Colors16 directly also drops the rendition.
  sheet.Colors16[3] ^= 1;
  EXPECT_EQ(sheet.Rendition(), nullptr);
}

// Large opaque draws of a sheet that stays the same copy a kept rendition; every way of changing
// the pixels or the colours in between must show at the very next draw.
TEST(VeliskDrawSheet, RepeatedOpaqueDrawsFollowEveryChange) {
  // The three placements are a board exactly the source's width, a shifted draw, and a window that
  // starts inside the sheet.
  const struct {
    const char* name;
    int boardWidth, boardHeight, x, y;
    TRect source;
  } placements[] = {
      {"rows end to end", 100, 64, 0, 0, {0, 0, 100, 64}},
      {"offset", 130, 90, 7, 5, {0, 0, 100, 64}},
      {"a window of the sheet", 130, 90, 3, 2, {10, 4, 90, 64}},
  };
  const struct {
    const char* name;
    std::function<void(TVeliskSheet&, TVeliskBoard&)> change;
  } changes[] = {
      {"Scanline", [](TVeliskSheet& s, TVeliskBoard&) { s.Scanline(40)[50] ^= 0x55; }},
      {"Pixels", [](TVeliskSheet& s, TVeliskBoard&) { s.Pixels()[63 * 100 + 60] = 0; }},
      {"Mirror", [](TVeliskSheet& s, TVeliskBoard&) { s.Mirror(); }},
      {"FillIndex", [](TVeliskSheet& s, TVeliskBoard&) { s.FillIndex({20, 10, 60, 30}, 7); }},
      {"CopySheet", [](TVeliskSheet& s, TVeliskBoard&) {
         // Copies a 16 x 16 numbered sheet into the middle of the 100 x 64 one.
         TVeliskSheet other;
         FillNumbered(other, 16, 16);
         s.CopySheet(30, 20, other.BoundsRect(), other);
       }},
      {"Colors16 written", [](TVeliskSheet& s, TVeliskBoard&) { s.Colors16[std::as_const(s).Pixels()[0]] ^= 0x1234; }},
      {"tone", [](TVeliskSheet& s, TVeliskBoard&) { s.ItemColor.SetTone(50, 100, 150, 100, true); }},
      {"board brightness", [](TVeliskSheet&, TVeliskBoard& b) { b.Brightness = 60; }},
      {"Clear", [](TVeliskSheet& s, TVeliskBoard&) { s.Clear(); }},
      {"LoadFromBitmap", [](TVeliskSheet& s, TVeliskBoard&) {
         // A new bitmap with different indices and a replaced entry 7, so both pixels and colours
         // change at once.
         TVeliskBitmap bmp;
         bmp.Allocate(100, 64, 8);
         for (size_t i = 0; i < bmp.Pixels.size(); ++i) bmp.Pixels[i] = uint8_t(i * 7);
         bmp.Palette[7] = {255, 0, 0, 0};
         s.LoadFromBitmap(bmp);
       }},
  };
  for (const auto& p : placements) {
    for (const auto& c : changes) {
      SCOPED_TRACE(std::string(p.name) + ", " + c.name);
      TVeliskSheet sheet;
      // Index 1 + x + 100 * y wraps, so every colour appears.
      FillNumbered(sheet, 100, 64);  // indices wrap around, so every colour appears
      TVeliskBoard board(p.boardWidth, p.boardHeight);
      // The board is cleared and drawn, then every board pixel is compared. It must hold the
      // Colors16 value of the sheet index it maps to, or 0 outside the source rectangle.
      auto drawAndCheck = [&] {
        board.Clear();
        board.DrawSheet(p.x, p.y, p.source, sheet);
        // Reading through a const reference keeps Scanline from counting as a change and dropping
        // the rendition.
        const TVeliskSheet& s = sheet;
        int wrong = 0;
        for (int y = 0; y < board.Height(); ++y)
          for (int x = 0; x < board.Width(); ++x) {
            // Board coordinates are mapped back into sheet coordinates for this placement.
            const int sx = p.source.Left + x - p.x, sy = p.source.Top + y - p.y;
            const bool inside = sx >= p.source.Left && sx < p.source.Right && sy >= p.source.Top &&
                                sy < p.source.Bottom;
            wrong += At(board, x, y) != (inside ? s.Colors16[s.Scanline(sy)[sx]] : 0);
          }
        EXPECT_EQ(wrong, 0);
      };
      drawAndCheck();
      drawAndCheck();  // from the rendition
      c.change(sheet, board);
      // The draw right after the change must already show it, so the kept rendition must not be
      // copied.
      drawAndCheck();
      // This repeat is the second unchanged draw, where a new rendition can be made and used.
      drawAndCheck();
    }
  }
}

TEST(VeliskStretchSheet, DoublesAndClipsWithScaling) {
  TVeliskSheet sheet;
  FillNumbered(sheet, 2, 2);
  auto color = [&](int x, int y) { return sheet.Colors16[1 + x + 2 * y]; };
  TVeliskBoard board(4, 4);
  // Doubling maps board (x, y) to sheet (x / 2, y / 2).
  board.StretchSheet({0, 0, 4, 4}, sheet, {0, 0, 2, 2});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(board, x, y), color(x / 2, y / 2)) << x << "," << y;
  // Partly off the board: what lands keeps the unclipped sampling.
  board.Clear();
  // The destination runs from -2, -1, and sampling still uses the whole rectangle. Board (0, 0) is
  // destination offset (2, 1), which shows sheet (1, 0), and board (2, 0) lies past the right
  // edge.
  board.StretchSheet({-2, -1, 2, 3}, sheet, {0, 0, 2, 2});
  EXPECT_EQ(At(board, 0, 0), color(1, 0));
  EXPECT_EQ(At(board, 1, 1), color(1, 1));
  EXPECT_EQ(At(board, 2, 0), 0);
  // Shrinking a 4 x 4 sheet to 2 x 2 takes every second pixel.
  TVeliskSheet big;
  FillNumbered(big, 4, 4);
  board.Clear();
  // Board (2, 2) is destination offset (1, 1), which samples sheet (2, 2), index 1 + 2 + 8.
  board.StretchSheet({1, 1, 3, 3}, big, {0, 0, 4, 4});
  EXPECT_EQ(At(board, 1, 1), big.Colors16[1]);
  EXPECT_EQ(At(board, 2, 2), big.Colors16[1 + 2 + 8]);
  // Empty or inverted rectangles draw nothing.
  TVeliskBoard empty(4, 4);
  // Zero width here, and an inverted source on the next line.
  empty.StretchSheet({0, 0, 0, 4}, sheet, {0, 0, 2, 2});
  empty.StretchSheet({0, 0, 4, 4}, sheet, {2, 0, 0, 2});
  for (int i = 0; i < 16; ++i) EXPECT_EQ(empty.Pixels()[i], 0);
}

// b must hold at least as many pixels as a.
bool SameBoards(const TVeliskBoard& a, const TVeliskBoard& b) {
  return std::equal(a.Pixels(), a.Pixels() + a.Width() * a.Height(), b.Pixels());
}

TEST(VeliskTransforms, IdentitiesMatchDrawSheet) {
  TVeliskSheet sheet;
  FillNumbered(sheet, 6, 4);
  sheet.Transparent = true;
  // A transparent index inside the sheet makes transparency matter in every comparison.
  sheet.Scanline(1)[1] = 0;
  TVeliskBoard expected(12, 10);
  expected.DrawSheet(3, 2, {0, 0, 6, 4}, sheet);

  TVeliskBoard zoom(12, 10), rotate(12, 10), wave(12, 10);
  // With zoom 1, angle 0 and wave amplitude 0, all three transforms must match DrawSheet exactly,
  // transparency included.
  zoom.ZoomSheet(6, 4, 1.0, 2, 3, {0, 0, 6, 4}, sheet);
  rotate.RotateSheet(6, 4, 1.0, 0, 2, 3, {0, 0, 6, 4}, sheet);
  wave.WaveSheet(6, 4, 1.0, 0, 8, 0, 2, 3, {0, 0, 6, 4}, sheet);
  EXPECT_TRUE(SameBoards(zoom, expected));
  EXPECT_TRUE(SameBoards(rotate, expected));
  EXPECT_TRUE(SameBoards(wave, expected));

  TVeliskBoard stretched(12, 10), zoomed(12, 10);
  // Zoom 2 must equal a plain doubling stretch into the 12 x 8 area.
  stretched.StretchSheet({0, 0, 12, 8}, sheet, {0, 0, 6, 4});
  zoomed.ZoomSheet(6, 4, 2.0, 2, 3, {0, 0, 6, 4}, sheet);
  EXPECT_TRUE(SameBoards(stretched, zoomed));
}

TEST(VeliskTransforms, RotateHalfTurnMapsBackwards) {
  TVeliskSheet sheet;
  FillNumbered(sheet, 4, 2);
  TVeliskBoard board(8, 8);
  // Angle 128 gives the half turn this test checks.
  board.RotateSheet(4, 4, 1.0, 128, 1, 2, {0, 0, 4, 2}, sheet);
  // Upside down around the centre: columns and rows run the other way.
  EXPECT_EQ(At(board, 3, 4), sheet.Colors16[1 + 3 + 4]);
  EXPECT_EQ(At(board, 5, 4), sheet.Colors16[1 + 1 + 4]);
  int drawn = 0;
  for (int i = 0; i < 64; ++i) drawn += board.Pixels()[i] != 0;
  // At most the sheet's 8 pixels can land.
  EXPECT_LE(drawn, 8);
  // A zoom that is not above 0 draws nothing.
  TVeliskBoard none(8, 8);
  none.RotateSheet(4, 4, 0.0, 0, 1, 2, {0, 0, 4, 2}, sheet);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(none.Pixels()[i], 0);
}

TEST(VeliskTransforms, WaveShiftsRowsAndNeedsAPeriod) {
  TVeliskSheet sheet;
  FillNumbered(sheet, 4, 4);
  TVeliskBoard board(16, 8);
  // Period 0 draws nothing, even with amplitude 3.
  board.WaveSheet(8, 4, 1.0, 0, 0, 3, 2, 2, {0, 0, 4, 4}, sheet);
  for (int i = 0; i < 16 * 8; ++i) ASSERT_EQ(board.Pixels()[i], 0);
  // Phase 64 (a quarter turn) shifts the first row by the full amplitude.
  board.WaveSheet(8, 4, 1.0, 64, 4, 3, 2, 2, {0, 0, 4, 4}, sheet);
  EXPECT_EQ(At(board, 6 + 3, 2), sheet.Colors16[1]);
  EXPECT_EQ(At(board, 6, 2), 0);
  // Rows shifted off the board's edge are cut, not wrapped.
  TVeliskBoard narrow(4, 8);
  // The same row now starts at column 3 of a 4-wide board. Its other pixels are cut at the right
  // and do not reappear at column 0.
  narrow.WaveSheet(2, 4, 1.0, 64, 4, 3, 2, 2, {0, 0, 4, 4}, sheet);
  EXPECT_EQ(At(narrow, 3, 2), sheet.Colors16[1]);
  EXPECT_EQ(At(narrow, 0, 2), 0);
}

TEST(VeliskSheetOps, CopyMirrorCompareFill) {
  TVeliskSheet sheet;
  FillNumbered(sheet, 4, 3);
  TVeliskSheet target(4, 3);
  // The rectangle is clipped to the sheet, so all 12 indices become 9.
  target.FillIndex({-5, -5, 50, 50}, 9);  // clipped to the sheet
  EXPECT_TRUE(target.IsSolid(target.BoundsRect()));
  sheet.Transparent = true;
  sheet.Scanline(0)[0] = 0;
  // Copying at x = -1 drops the source's first column, so target (0, 0) gets source (1, 0) = 2 and
  // target (0, 1) gets 1 + 1 + 4 = 6.
  target.CopySheet(-1, 0, {0, 0, 4, 3}, sheet);
  EXPECT_EQ(target.Scanline(0)[0], 2);
  EXPECT_EQ(target.Scanline(0)[3], 9);  // beyond the copied width
  EXPECT_EQ(target.Scanline(1)[0], 6);
  sheet.Transparent = false;
  // Without Transparent, index 0 is copied like any other index.
  target.CopySheet(1, 0, {0, 0, 1, 1}, sheet);
  EXPECT_EQ(target.Scanline(0)[1], 0);  // opaque source copies index 0

  TVeliskSheet m;
  FillNumbered(m, 3, 2);
  // Each row is reversed in place: 1, 2, 3 becomes 3, 2, 1 and 4, 5, 6 becomes 6, 5, 4.
  m.Mirror();
  EXPECT_EQ(m.Scanline(0)[0], 3);
  EXPECT_EQ(m.Scanline(1)[2], 4);
  EXPECT_EQ(m.Scanline(0)[1], 2);

  TVeliskSheet s(6, 2);
  s.FillIndex({0, 0, 2, 2}, 5);
  s.FillIndex({3, 0, 5, 2}, 5);
  // Two blocks filled with 5 compare equal. A block over the zero column, or one of another
  // height, does not. Two empty rectangles are equal even off the sheet, but a rectangle reaching
  // past the sheet is refused.
  EXPECT_TRUE(s.SameArea({0, 0, 2, 2}, {3, 0, 5, 2}));
  EXPECT_FALSE(s.SameArea({0, 0, 2, 2}, {2, 0, 4, 2}));
  EXPECT_FALSE(s.SameArea({0, 0, 2, 2}, {0, 0, 2, 1}));
  EXPECT_TRUE(s.SameArea({0, 0, 2, 0}, {9, 9, 11, 9}));
  EXPECT_FALSE(s.SameArea({0, 0, 2, 2}, {5, 0, 7, 2}));  // reaches off the sheet
  // Column 2 holds only zeros. An empty rectangle counts as both blank and solid.
  EXPECT_TRUE(s.IsBlank({2, 0, 3, 2}));
  EXPECT_FALSE(s.IsBlank({2, 0, 4, 2}));
  EXPECT_TRUE(s.IsBlank({0, 0, 0, 0}));
  EXPECT_TRUE(s.IsSolid({0, 0, 0, 0}));
}

TEST(VeliskSheetLoad, BitmapRules) {
  TVeliskBitmap bmp;
  bmp.Allocate(3, 2, 8);
  for (int i = 0; i < 6; ++i) bmp.Pixels[i] = uint8_t(i + 1);
  bmp.Palette[1] = {255, 255, 255, 7};
  TVeliskSheet fixed(2, 2);
  // The sheet keeps its 2 x 2 size and reads the bitmap from 1, 1. Sheet (0, 0) gets bitmap (1, 1)
  // = 5, and the sheet's second row lies past the bitmap, so it stays 0.
  fixed.LoadFromBitmap(bmp, 1, 1);
  EXPECT_EQ(fixed.Scanline(0)[0], 5);
  EXPECT_EQ(fixed.Scanline(0)[1], 6);
  EXPECT_EQ(fixed.Scanline(1)[0], 0);
  // Palette entries, their Flags included, are copied, and Colors16 is rebuilt.
  EXPECT_EQ(fixed.Colors16[1], 0xFFFF);
  EXPECT_EQ(fixed.Palette[1].Flags, 7);

  TVeliskSheet sized;
  // With AutoSize the sheet takes the bitmap's 3 x 2 size.
  sized.AutoSize = true;
  sized.LoadFromBitmap(bmp);
  EXPECT_EQ(sized.Width(), 3);
  EXPECT_EQ(sized.Height(), 2);

  TVeliskBitmap truecolour;
  truecolour.Allocate(1, 1, 24);
  try {
    // A 24-bit bitmap cannot become indices and is refused.
    sized.LoadFromBitmap(truecolour);
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "An image format is illegal");
  }
}

TEST(VeliskSheetLoad, FailedLoadLeavesTheSheetClearedAtItsSize) {
  TVeliskSheet sheet(2, 2);
  sheet.FillIndex(sheet.BoundsRect(), 3);
  // EncodeBoardPng writes truecolour, which a sheet cannot load.
  const std::vector<uint8_t> truecolour = [] {
    TVeliskBoard board(1, 1);
    return EncodeBoardPng(board);
  }();
  // With false the failure is swallowed, yet the sheet is still cleared at its 2 x 2 size. With
  // true, FileError carries the message and the given name.
  sheet.LoadFromBytes(truecolour, "pic.png", false);
  EXPECT_EQ(sheet.Width(), 2);
  EXPECT_TRUE(sheet.IsBlank(sheet.BoundsRect()));
  try {
    sheet.LoadFromBytes(truecolour, "pic.png", true);
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.Message(), "An image format is illegal");
    EXPECT_EQ(e.Path(), "pic.png");
  }
  // With false, a missing file raises nothing.
  sheet.LoadFromFile("/nonexistent/pic.png", false);
  EXPECT_THROW(sheet.LoadFromFile("/nonexistent/pic.png", true), FileError);
  sheet.LoadFromFile("", true);  // an empty name only clears
}

TEST(VeliskBoardOps, FillCopyStretchGlyph) {
  TVeliskBoard board(4, 3);
  board.Brightness = 50;
  // Only (0, 0) and (1, 0) lie inside the clipped fill. At brightness 50, red 255 becomes 127 >> 3
  // = 15, and green 128 becomes 64 >> 2 = 16.
  board.FillColor({-1, -1, 2, 1}, 0xFF8000);
  EXPECT_EQ(At(board, 1, 0), Pack(127 >> 3, 64 >> 2, 0));
  EXPECT_EQ(At(board, 2, 0), 0);
  EXPECT_EQ(At(board, 0, 1), 0);
  board.Brightness = 150;
  // Brightness 150 lifts black to 127 in each channel.
  board.FillColor({3, 2, 4, 3}, 0x000000);
  EXPECT_EQ(At(board, 3, 2), Pack(127 >> 3, 127 >> 2, 127 >> 3));

  for (int i = 0; i < 12; ++i) board.Pixels()[i] = uint16_t(i);
  // The overlapping copy must act as if read before written: row 1 gets the old 0 to 3 and row 2
  // the old 4 to 7.
  board.CopyBoard(0, 1, {0, 0, 4, 2}, board);  // overlapping, downwards
  EXPECT_EQ(At(board, 0, 1), 0);
  EXPECT_EQ(At(board, 3, 2), 7);
  TVeliskBoard other(2, 2);
  // Only the all-zero board's pixel (1, 1) lands, at board (0, 0).
  board.CopyBoard(-1, -1, {0, 0, 2, 2}, other);
  EXPECT_EQ(At(board, 0, 0), 0);

  TVeliskBoard small(2, 1);
  small.Scanline(0)[0] = 5;
  small.Scanline(0)[1] = 6;
  TVeliskBoard big(4, 2);
  // Each source pixel is doubled, so big (1, 1) shows 5 and big (2, 0) shows 6.
  small.StretchTo(big, big.BoundsRect());
  EXPECT_EQ(At(big, 1, 1), 5);
  EXPECT_EQ(At(big, 2, 0), 6);

  // Bits are read from the high end of each byte. Drawn at x = -1, row 0's bits 1, 0, 1 set column
  // 1 only, and row 1's bit pattern 0, 1, 0 sets column 0.
  const uint8_t glyph[2] = {0b10100000, 0b01000000};
  TVeliskBoard text(3, 2);
  text.DrawMonochrome(-1, 0, glyph, 3, 2, 1, 0xFFFF);
  EXPECT_EQ(At(text, 1, 0), 0xFFFF);
  EXPECT_EQ(At(text, 0, 0), 0);
  EXPECT_EQ(At(text, 0, 1), 0xFFFF);
}

}  // namespace
}  // namespace kestel
