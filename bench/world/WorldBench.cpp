// One field frame of a busy map: a 100 x 100 map (the demo game's tiles, repeated) with 200
// events on random custom routes and 50 approaching the player or walking at random; each frame
// updates every character and draws the view with the characters on it. The parts are measured
// alone too, and a plain copy of a 320 x 240 board is the yardstick.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "common/Error.h"
#include "world/WorldFixture.h"

namespace {

using namespace kestel;

constexpr int kSize = 100;
constexpr int kRouteEvents = 200, kWanderers = 50;
const char* const kCharSets[] = {"Heroes", "Villagers", "Objects"};

std::string DemoFolder() { return std::string(KESTEL_BINARY_DIR) + "/games/demo/"; }

// Move commands a random route is made of: the four moves (most of them), turns and a wait.
using enum MoveCode;
constexpr MoveCode kRouteCodes[] = {MoveUp,   MoveRight,  MoveDown,    MoveLeft, MoveUp,
                                    MoveRight, MoveDown,  MoveLeft,    MoveRandom, MoveForward,
                                    TurnRight, TurnLeft,  Wait};

std::unique_ptr<testing::TestWorld> BusyWorld() {
  auto w = std::make_unique<testing::TestWorld>(DemoFolder());
  w->database->LoadDatabase(DemoFolder());
  // The demo's largest map, repeated over the whole map.
  TLcfMap source;
  for (int id = 1;; ++id) {
    TLcfMap m;
    try {
      m.LoadMap(id, DemoFolder());
    } catch (const Error&) {
      break;
    }
    if (m.Width * m.Height > source.Width * source.Height) source.LoadMap(id, DemoFolder());
  }
  w->SetSize(kSize, kSize);
  w->unit.ChipSetID = source.ChipSetID;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      w->unit.Lower.SetTile(x, y, static_cast<uint16_t>(source.Lower.TileAt(x % source.Width, y % source.Height)));
      w->unit.Upper.SetTile(x, y, static_cast<uint16_t>(source.Upper.TileAt(x % source.Width, y % source.Height)));
    }
  // Everything may be walked on, so the characters keep moving.
  TLcfChipSetItem& chips = w->database->ChipSets.Get(source.ChipSetID);
  for (uint8_t& p : chips.LowerPassage) p = 0x0F;
  for (uint8_t& p : chips.UpperPassage) p = static_cast<uint8_t>((p & 0x10) | 0x0F);

  Random pick(2024);
  for (int i = 0; i < kRouteEvents + kWanderers; ++i) {
    TLcfEventItem& e = w->AddEvent(pick.Next(kSize), pick.Next(kSize));
    TLcfEventPageItem& page = *e.Pages.Items(0);
    page.CharSetName = kCharSets[pick.Next(3)];
    page.CharSetIndex = pick.Next(8);
    page.MoveSpeed = 2 + pick.Next(4);
    page.MoveFrequency = 3 + pick.Next(6);
    if (i < kRouteEvents) {
      page.MoveType = mtCustom;
      std::vector<MoveCode> codes;
      for (int n = 4 + pick.Next(8); n > 0; --n) codes.push_back(kRouteCodes[pick.Next(std::size(kRouteCodes))]);
      testing::SetRoute(page.MoveRoute, codes, true, true);
    } else {
      page.MoveType = i % 2 ? mtTowardPlayer : mtRandom;
    }
  }
  w->Load(kSize / 2, kSize / 2);
  w->Frames(120);  // spread out from the start
  return w;
}

testing::TestWorld& World() {
  static std::unique_ptr<testing::TestWorld> world = BusyWorld();
  return *world;
}

void BM_UpdateCharacters(benchmark::State& state) {
  testing::TestWorld& w = World();
  for (auto _ : state) {
    w.Frame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UpdateCharacters);

void BM_DrawField(benchmark::State& state) {
  testing::TestWorld& w = World();
  TVeliskBoard board(320, 240);
  TFieldDrawState draw;
  int onScreen = 0;
  for (int i = 0; i < w.map.Events.Count(); ++i) onScreen += w.map.Events.Items(i)->IsOnScreen();
  for (auto _ : state) {
    w.map.DrawField(board, draw);
    ++draw.FrameCount;
    benchmark::ClobberMemory();
  }
  state.counters["events on screen"] = onScreen;
}
BENCHMARK(BM_DrawField);

// The whole field frame: every character's update, then the view.
void BM_FieldFrame(benchmark::State& state) {
  testing::TestWorld& w = World();
  TVeliskBoard board(320, 240);
  TFieldDrawState draw;
  for (auto _ : state) {
    w.Frame();
    w.map.DrawField(board, draw);
    ++draw.FrameCount;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FieldFrame);

}  // namespace
