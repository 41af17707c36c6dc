// Per-pixel cost of the sheet blits on a 320 x 240 board, against a plain copy of the board.
// Goal: a full-board opaque DrawSheet within 4x of the copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "kit/VeliskSheet.h"

namespace {

using kestel::TVeliskBoard;
using kestel::TVeliskSheet;

constexpr int kW = 320, kH = 240;

void MakeSheet(TVeliskSheet& sheet, int w, int h) {
  sheet.SetSize(w, h);
  std::mt19937 rng(1);
  for (int i = 0; i < w * h; ++i) sheet.Pixels()[i] = uint8_t(rng());
  for (int i = 0; i < 256; ++i) sheet.SetPaletteEntry(i, uint8_t(i), uint8_t(i * 3), uint8_t(i * 5));
  sheet.RebuildColors();
}

void Pixels(benchmark::State& state, int64_t perIteration) {
  state.SetItemsProcessed(state.iterations() * perIteration);
}

void BM_CopyBoard(benchmark::State& state) {
  TVeliskBoard a(kW, kH), b(kW, kH);
  for (auto _ : state) {
    std::copy(a.Pixels(), a.Pixels() + kW * kH, b.Pixels());
    benchmark::ClobberMemory();
  }
  Pixels(state, kW * kH);
}
BENCHMARK(BM_CopyBoard);

void BM_DrawSheet(benchmark::State& state, bool transparent, int opacity) {
  TVeliskSheet sheet;
  MakeSheet(sheet, kW, kH);
  sheet.Transparent = transparent;
  sheet.Opacity = opacity;
  TVeliskBoard board(kW, kH);
  for (auto _ : state) {
    board.DrawSheet(0, 0, sheet.BoundsRect(), sheet);
    benchmark::ClobberMemory();
  }
  Pixels(state, kW * kH);
}
BENCHMARK_CAPTURE(BM_DrawSheet, Opaque, false, 255);
BENCHMARK_CAPTURE(BM_DrawSheet, Transparent, true, 255);
BENCHMARK_CAPTURE(BM_DrawSheet, Blended, false, 128);

// Opaque/Opaque above draws the same sheet again and again, which copies its kept rendition.
// The other opaque paths: a sheet written before every draw (each pixel looked up afresh), and a
// board-wide window of a sheet twice as wide (the rendition copied row by row).
void BM_DrawSheetChanging(benchmark::State& state) {
  TVeliskSheet sheet;
  MakeSheet(sheet, kW, kH);
  TVeliskBoard board(kW, kH);
  for (auto _ : state) {
    sheet.Scanline(0)[0] ^= 1;
    board.DrawSheet(0, 0, sheet.BoundsRect(), sheet);
    benchmark::ClobberMemory();
  }
  Pixels(state, kW * kH);
}
BENCHMARK(BM_DrawSheetChanging);

void BM_DrawSheetWindow(benchmark::State& state) {
  TVeliskSheet sheet;
  MakeSheet(sheet, 2 * kW, kH);
  TVeliskBoard board(kW, kH);
  for (auto _ : state) {
    board.DrawSheet(0, 0, {kW / 2, 0, kW / 2 + kW, kH}, sheet);
    benchmark::ClobberMemory();
  }
  Pixels(state, kW * kH);
}
BENCHMARK(BM_DrawSheetWindow);

void BM_StretchSheet2x(benchmark::State& state) {
  TVeliskSheet sheet;
  MakeSheet(sheet, kW / 2, kH / 2);
  TVeliskBoard board(kW, kH);
  for (auto _ : state) {
    board.StretchSheet(board.BoundsRect(), sheet, sheet.BoundsRect());
    benchmark::ClobberMemory();
  }
  Pixels(state, kW * kH);
}
BENCHMARK(BM_StretchSheet2x);

void BM_RotateSheet(benchmark::State& state) {
  TVeliskSheet sheet;
  MakeSheet(sheet, kW, kH);
  TVeliskBoard board(kW, kH);
  int64_t drawnBox = 0;
  for (auto _ : state) {
    board.RotateSheet(kW / 2, kH / 2, 1.0, 21, kH / 2, kW / 2, sheet.BoundsRect(), sheet);
    benchmark::ClobberMemory();
  }
  // The rotated picture's box covers the whole board.
  drawnBox = kW * kH;
  Pixels(state, drawnBox);
}
BENCHMARK(BM_RotateSheet);

void BM_RebuildColors(benchmark::State& state) {
  TVeliskSheet sheet;
  sheet.ItemColor.SetColors(120, 80, 100, 60, 10, 20, 30, 8, false);
  sheet.OverlayColor.SetFlash(31, 0, 0, 4, false);
  sheet.Brightness = 70;
  for (auto _ : state) {
    sheet.RebuildColors();
    benchmark::DoNotOptimize(sheet.Colors16.data());
  }
  state.SetItemsProcessed(state.iterations() * 256);  // palette entries
}
BENCHMARK(BM_RebuildColors);

}  // namespace
