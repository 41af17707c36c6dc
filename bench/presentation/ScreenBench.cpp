// Screen effects per frame against one plain copy of a 320 x 240 board: the busiest frame of
// the demo game's battle animations (the frame with the most cell area) over a full screen, and
// heavy rain and snow (strength 2: every particle moves and is drawn twelve times).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "common/CodePage.h"
#include "common/Random.h"
#include "data/DataBaseObj.h"
#include "game/LGD_System.h"
#include "platform/HeadlessPlatform.h"
#include "presentation/GR_Animation.h"
#include "presentation/LGD_Screen.h"

namespace {

using namespace kestel;

const std::string kGame = std::string(KESTEL_BINARY_DIR) + "/games/demo/";

// A full screen of something to blend over.
TVeliskBoard FullScreen() {
  TVeliskBoard board(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) board.Scanline(y)[x] = Rgb565(x * 4 / 5, y, (x + y) / 3);
  return board;
}

struct TBusiest {
  TLcfGameDatabase Database;
  TResourceFinder Resources{kGame, ""};
  std::unique_ptr<TLcfAnimationGraphic> Graphic;
  int Frame = 0;
};

TBusiest* BusiestFrame() {
  static std::unique_ptr<TBusiest> busiest = [] {
    auto b = std::make_unique<TBusiest>();
    b->Database.LoadDatabase(kGame);
    const TLcfAnimationItem* best = nullptr;
    double bestArea = -1;
    int cells = 0;
    for (int i = 0; i < b->Database.Animations.Count(); ++i) {
      const TLcfAnimationItem& a = *b->Database.Animations.Items(i);
      for (int f = 0; f < a.Frames.Count(); ++f) {
        double area = 0;
        int count = 0;
        const TLcfAnimationCell& frame = a.Frames.Items(f)->Cells;
        for (int c = 0; c < frame.Count(); ++c) {
          const TLcfAnimationCellItem& cell = *frame.Items(c);
          if (!cell.Visible) continue;
          area += 96.0 * 96.0 * cell.Zoom * cell.Zoom / 10000.0;
          ++count;
        }
        if (area > bestArea) bestArea = area, best = &a, b->Frame = f, cells = count;
      }
    }
    if (!best) return b;
    b->Graphic = std::make_unique<TLcfAnimationGraphic>(b->Resources);
    b->Graphic->PrepareAnimation(*best);
    std::fprintf(stderr, "animation %d \"%s\", frame %d: %d cells, %.0f pixels\n", best->ID,
                 best->Name.c_str(), b->Frame + 1, cells, bestArea);
    return b;
  }();
  return busiest.get();
}

void BM_BusiestAnimationFrame(benchmark::State& state) {
  TBusiest* b = BusiestFrame();
  if (!b->Graphic) {
    state.SkipWithError("the demo game has no animations (build demo_game first)");
    return;
  }
  TVeliskBoard board = FullScreen();
  for (auto _ : state) {
    // Blending costs the same whatever is underneath, so the board is not restored.
    b->Graphic->DrawAnimationFrame(board, 160, 120, b->Frame);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BusiestAnimationFrame);

// The screen state with what it needs around it; no map, so no animation targets.
struct TWeather : TScreenTargets {
  TScreenTarget* FindScreenTarget(int) override { return nullptr; }

  platform::HeadlessPlatform Platform;
  TMelvane Audio{Platform};
  TVeliskDraw Draw{Platform};
  TResourceFinder Resources{"/nonexistent/", ""};
  TCodePage CodePage{932};
  TLcfSystemGraphic SystemGraphic{Resources, CodePage, TFontFiles{}};
  std::unique_ptr<TLcfGameDatabase> Database = std::make_unique<TLcfGameDatabase>();
  TLcfgSystem System{Database, Audio, Resources, SystemGraphic, Draw};
  Random Rng{1};
  TLcfgScreen Screen{Database, Resources, System, Rng, *this};
};

void BM_WeatherFrame(benchmark::State& state) {
  TWeather w;
  w.Screen.Clear();
  w.Screen.SetWeather(static_cast<TWeatherKind>(state.range(0)), 2);
  w.Screen.SetScreenTone(80, 90, 120, 100, 0);
  for (int i = 0; i < 300; ++i) w.Screen.UpdateScreen();  // the steady state of falling particles
  TVeliskBoard board = FullScreen();
  int shown = 0;
  for (auto _ : state) {
    w.Screen.UpdateScreen();
    w.Screen.DrawWeather(board);
    benchmark::ClobberMemory();
  }
  for (const TWeatherParticle& p : w.Screen.Particles()) shown += p.Life > 0;
  state.counters["alive"] = shown;
}
BENCHMARK(BM_WeatherFrame)->Arg(static_cast<int>(TWeatherKind::Rain))->Arg(static_cast<int>(TWeatherKind::Snow));

}  // namespace
