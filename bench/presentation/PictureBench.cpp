// Pictures per frame against one plain copy of a 320 x 240 board: forty 64 x 48 pictures over a
// full screen, each magnified, turning and toned (half of them half transparent), updated and
// drawn as the field does every frame; fifty numbered 1-50 in one list, turning and wavering;
// and picture 999 alone among erased ones, which must cost nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "common/CodePage.h"
#include "common/Random.h"
#include "data/DataBaseObj.h"
#include "game/LGD_System.h"
#include "kit/VeliskPng.h"
#include "platform/HeadlessPlatform.h"
#include "presentation/LGD_Picture.h"
#include "presentation/LGD_Screen.h"

namespace {

using namespace kestel;

TVeliskBoard FullScreen() {
  TVeliskBoard board(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) board.Scanline(y)[x] = Rgb565(x * 4 / 5, y, (x + y) / 3);
  return board;
}

// A folder with one picture "Orb": a ring of colours on a see-through ground.
std::string PictureFolder() {
  const std::string folder = (std::filesystem::temp_directory_path() / "kestel-bench-pictures/").string();
  std::filesystem::create_directories(folder + "Picture");
  constexpr int w = 64, h = 48;
  std::vector<uint8_t> px(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int dx = x - w / 2, dy = y - h / 2, r = dx * dx + dy * dy;
      px[y * w + x] = r < 22 * 22 ? static_cast<uint8_t>(1 + (x + y) % 200) : 0;
    }
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 256; ++i) {
    palette[3 * i] = static_cast<uint8_t>(i * 5);
    palette[3 * i + 1] = static_cast<uint8_t>(255 - i);
    palette[3 * i + 2] = static_cast<uint8_t>(i * 3);
  }
  SaveIndexedPng(folder + "Picture/Orb.png", w, h, px, palette);
  return folder;
}

struct TPictureScene : TScreenTargets {
  TScreenTarget* FindScreenTarget(int) override { return nullptr; }

  platform::HeadlessPlatform Platform;
  TMelvane Audio{Platform};
  TVeliskDraw Draw{Platform};
  TResourceFinder Resources{PictureFolder(), ""};
  TCodePage CodePage{932};
  TLcfSystemGraphic SystemGraphic{Resources, CodePage, TFontFiles{}};
  std::unique_ptr<TLcfGameDatabase> Database = std::make_unique<TLcfGameDatabase>();
  TLcfgSystem System{Database, Audio, Resources, SystemGraphic, Draw};
  Random Rng{1};
  TLcfgScreen Screen{Database, Resources, System, Rng, *this};
  // A game has twenty; forty are two lists of them.
  TLcfgPicture Lists[2]{{Resources, Screen}, {Resources, Screen}};
};

void BM_FortyPicturesFrame(benchmark::State& state) {
  TPictureScene s;
  s.Screen.Clear();
  s.Screen.SetScreenFlash(31, 20, 0, 8, 100000);
  for (int k = 0; k < 2 * TLcfgPicture::kStandardCount; ++k) {
    TPictureLook look;
    look.Magnification = 150;
    look.Transparency = k % 2 ? 50 : 0;
    look.Red = 80, look.Green = 110, look.Blue = 90, look.Saturation = 60;
    look.Effect = TPictureEffect::Rotation;
    look.EffectStrength = 3 + k % 5;
    TLcfgPictureItem& p = s.Lists[k / TLcfgPicture::kStandardCount].Get(k % TLcfgPicture::kStandardCount + 1);
    p.ShowPicture("Orb", 20 + (k % 8) * 40, 24 + (k / 8) * 48, false, true, look);
    p.Angle = k * 13;
  }
  TVeliskBoard board = FullScreen();
  for (auto _ : state) {
    for (TLcfgPicture& list : s.Lists) {
      list.UpdatePictures();
      list.DrawPictures(board);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FortyPicturesFrame);

// Picture `id` in the list: magnified, toned, and turning (odd `style`) or wavering (even), a
// third of them half transparent.
void ShowOrb(TLcfgPicture& list, int id, int x, int y, int style) {
  TPictureLook look;
  look.Magnification = 120;
  look.Transparency = style % 3 ? 0 : 50;
  look.Red = 80, look.Green = 110, look.Blue = 90, look.Saturation = 60;
  look.Effect = style % 2 ? TPictureEffect::Rotation : TPictureEffect::Waver;
  look.EffectStrength = 2 + style % 5;
  list.Get(id).ShowPicture("Orb", x, y, false, true, look);
}

void BM_FiftyPicturesTurningAndWavering(benchmark::State& state) {
  TPictureScene s;
  s.Screen.Clear();
  TLcfgPicture& list = s.Lists[0];
  for (int id = 1; id <= 50; ++id) ShowOrb(list, id, 16 + (id - 1) % 10 * 32, 24 + (id - 1) / 10 * 48, id);
  TVeliskBoard board = FullScreen();
  for (auto _ : state) {
    list.UpdatePictures();
    list.DrawPictures(board);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FiftyPicturesTurningAndWavering);

// Picture `state.range(0)` alone after twenty others were shown and erased: the walk visits it
// only, so 999 costs what 1 does. With 0, nothing is shown: what is left of the erased ones.
void BM_OnePictureAmongErased(benchmark::State& state) {
  TPictureScene s;
  s.Screen.Clear();
  TLcfgPicture& list = s.Lists[0];
  for (int id = 1; id <= TLcfgPicture::kStandardCount; ++id) {
    ShowOrb(list, id, 160, 120, id);
    list.ErasePicture(id);
  }
  const int shown = static_cast<int>(state.range(0));
  if (shown) ShowOrb(list, shown, 160, 120, 1);  // the same look whatever the number
  list.UpdatePictures();
  if (list.WalkedCount() != (shown ? 1 : 0)) state.SkipWithError("erased pictures are still walked");
  TVeliskBoard board = FullScreen();
  for (auto _ : state) {
    list.UpdatePictures();
    list.DrawPictures(board);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OnePictureAmongErased)->Arg(999)->Arg(1)->Arg(0);

}  // namespace
