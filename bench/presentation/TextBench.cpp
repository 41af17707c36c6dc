// Text and window drawing into a window sheet: what a menu redraw costs. A message window
// types a few characters per frame; a full menu redraws some 20 lines of 20 characters.
#include <benchmark/benchmark.h>

#include "presentation/GR_System.h"

namespace kestel {
namespace {

struct Setup {
  TResourceFinder resources{"/nonexistent/", ""};
  TCodePage codePage{932};
  TLcfSystemGraphic graphic{resources, codePage, DefaultFontFiles()};
  TVeliskSheet target{320, 240};
  Setup() {
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 160; ++x) graphic.Skin().Scanline(y)[x] = uint8_t(1 + (x + y) % 200);
  }
};

void BM_DrawTextLine(benchmark::State& state) {
  Setup s;
  // Half ASCII, half Japanese, one EXFONT icon: 20 cells.
  const std::string line = "Potion x12 \x82\xa0\x83\x41\x8a\xbf\x8e\x9a $A";
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.graphic.DrawText(s.target, 8, 8, line, 3));
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_DrawTextLine);

void BM_DrawWindowFrame320x80(benchmark::State& state) {
  Setup s;
  for (auto _ : state) s.graphic.DrawWindowFrame(s.target, 0, 160, 320, 80);
}
BENCHMARK(BM_DrawWindowFrame320x80);

}  // namespace
}  // namespace kestel
