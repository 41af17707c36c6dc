// One field screen of tiles (20 x 15 cells, both layers) from the demo game's busiest map,
// against one plain copy of a 320 x 240 board. Each frame advances the counter, so water and
// animated tiles change frames as in play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "common/Error.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "presentation/MapPicture.h"

namespace {

using namespace kestel;

constexpr int kCols = 20, kRows = 15;

struct TScreen {
  std::unique_ptr<TResourceFinder> Resources;
  TLcfGameDatabase Database;
  TLcfMap Map;
  std::unique_ptr<TMapPicture> Picture;
  TRect Cells;
  int Blits = 0;  // blits one frame of the window needs
};

bool Contiguous(const std::array<uint16_t, 4>& q) {
  return q[1] == q[0] + 1 && q[2] == q[0] + 256 && q[3] == q[0] + 257;
}

// Blits DrawTile makes for the tile: four for a water or autotile cell whose pieces do not
// form one tile, none for a blank plain tile on a transparent sheet.
int Blits(const TLcfChipSetGraphic& chips, int id) {
  switch (TLcfChipSetGraphic::KindOf(id)) {
    case TTileKind::Water: {
      auto q = WaterQuarters(id / 1000, id % 50);
      const std::array<uint16_t, 4> pieces = {0x0A00, 0x0A01, 0x0B00, 0x0B01};
      for (int i = 0; i < 4; ++i)
        if (((id % 1000) / 50) & (1 << i)) q[i] = static_cast<uint16_t>(pieces[i] + (id >= 2000 ? 0x200 : 0));
      return Contiguous(q) ? 1 : 4;
    }
    case TTileKind::Autotile: return Contiguous(AutotileQuarters(id % 50)) ? 1 : 4;
    case TTileKind::Animated: return 1;
    case TTileKind::Lower: return chips.LowerBlank(id - 5000 + 18) ? 0 : 1;
    case TTileKind::Upper: return chips.UpperBlank(TLcfChipSetGraphic::UpperChipIndex(id)) ? 0 : 1;
    default: return 0;
  }
}

// The 20 x 15 window that needs the most blits over all demo maps.
TScreen* BusiestScreen() {
  static std::unique_ptr<TScreen> screen = [] {
    const std::string game = std::string(KESTEL_BINARY_DIR) + "/games/demo/";
    auto best = std::make_unique<TScreen>();
    best->Database.LoadDatabase(game);
    best->Resources = std::make_unique<TResourceFinder>(game, "");
    TLcfChipSetGraphic chips(*best->Resources);
    for (int id = 1;; ++id) {
      TLcfMap map;
      try {
        map.LoadMap(id, game);
      } catch (const Error&) {
        break;
      }
      chips.SetChipSet(&best->Database.ChipSets.Get(map.ChipSetID));
      chips.SetTransparent(true);
      for (int top = 0; top + kRows <= map.Height; ++top)
        for (int left = 0; left + kCols <= map.Width; ++left) {
          int blits = 0;
          for (int y = top; y < top + kRows; ++y)
            for (int x = left; x < left + kCols; ++x)
              blits += Blits(chips, map.Lower.TileAt(x, y)) + Blits(chips, map.Upper.TileAt(x, y));
          if (blits > best->Blits) {
            best->Blits = blits;
            best->Cells = Bounds(left, top, kCols, kRows);
            if (best->Map.ID != id) best->Map.LoadMap(id, game);
          }
        }
    }
    best->Picture = std::make_unique<TMapPicture>(*best->Resources);
    best->Picture->Prepare(best->Map, best->Database.ChipSets.Get(best->Map.ChipSetID));
    std::fprintf(stderr, "map %d, cells from (%d, %d): %d blits per frame\n", best->Map.ID,
                 best->Cells.Left, best->Cells.Top, best->Blits);
    return best;
  }();
  return screen.get();
}

void BM_TileScreen(benchmark::State& state) {
  TScreen* s = BusiestScreen();
  TVeliskBoard board(320, 240);
  int frame = 0;
  for (auto _ : state) {
    s->Picture->DrawTiles(board, s->Map, s->Cells, 0, 0, false, frame);
    s->Picture->DrawTiles(board, s->Map, s->Cells, 0, 0, true, frame);
    ++frame;
    benchmark::ClobberMemory();
  }
  state.counters["blits"] = s->Blits;
}
BENCHMARK(BM_TileScreen);

// The tiles alone, without the layer checks of the picture: both layers per cell.
void BM_DrawTileOnly(benchmark::State& state) {
  TScreen* s = BusiestScreen();
  TLcfChipSetGraphic& chips = s->Picture->ChipSet();
  TVeliskBoard board(320, 240);
  int frame = 0;
  for (auto _ : state) {
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kCols; ++x) {
        const int cx = s->Cells.Left + x, cy = s->Cells.Top + y;
        chips.DrawTile(board, x * 16, y * 16, s->Map.Lower.TileAt(cx, cy), frame);
        chips.DrawTile(board, x * 16, y * 16, s->Map.Upper.TileAt(cx, cy), frame);
      }
    ++frame;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawTileOnly);

}  // namespace
