// A game folder for the animation and screen tests: a "Battle" picture whose ten 96 x 96 cells
// are filled with their own pattern number plus one (a coded palette, so the pattern that landed
// on a board can be read back), a database with animations built in code, the system state that
// plays their sounds (logged by the audio binding), and a map with characters as a test double.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "common/Random.h"
#include "data/DataBaseObj.h"
#include "game/LGD_System.h"
#include "presentation/ScreenTarget.h"
#include "presentation/TileFixture.h"
#include "support/FakePlatform.h"
#include "support/SystemStateRig.h"
#include "support/TempDir.h"

namespace kestel::testing {

inline constexpr int kSheetCells = 10;  // two rows of five

// Pattern p fills its cell with index p + 1; its top-left pixel is index 100 + p.
inline std::vector<uint8_t> CodedBattleSheet() {
  constexpr int w = 480, h = 192;
  std::vector<uint8_t> px(w * h);
  for (int p = 0; p < kSheetCells; ++p) {
    const int x0 = p % 5 * 96, y0 = p / 5 * 96;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) px[(y0 + y) * w + x0 + x] = static_cast<uint8_t>(p + 1);
    px[y0 * w + x0] = static_cast<uint8_t>(100 + p);
  }
  return px;
}

// The pattern whose body colour is at (x, y) of a board drawn with the coded palette untoned;
// -1 for anything else (black background included).
inline int PatternAt(const TVeliskBoard& board, int x, int y) {
  const int i = IndexOf(board.Scanline(y)[x]) - 1;
  return i >= 0 && i < kSheetCells ? i : -1;
}

// A character on the test map: a fixed screen anchor and the flashes it was given.
struct FakeCharacter : TScreenTarget {
  FakeCharacter(int x, int y) : x(x), y(y) {}
  int ScreenX() const override { return x; }
  int ScreenY() const override { return y; }
  void SetFlash(int red, int green, int blue, int strength, int frames) override {
    flashes.push_back({red, green, blue, strength, frames});
  }
  int x, y;
  std::vector<std::array<int, 5>> flashes;
};

struct FakeMap : TScreenTargets {
  TScreenTarget* FindScreenTarget(int code) override {
    auto it = characters.find(code);
    return it == characters.end() ? nullptr : it->second.get();
  }
  FakeCharacter& Add(int code, int x, int y) {
    return *(characters[code] = std::make_unique<FakeCharacter>(x, y));
  }
  std::map<int, std::unique_ptr<FakeCharacter>> characters;
};

// The game folder, database, audio log and system state.
class AnimationFixture : public ::testing::Test, protected SystemStateRig {
protected:
  AnimationFixture() {
    database_->Animations.Clear();
    WriteBattle("Cells", CodedBattleSheet());
    EXPECT_TRUE(melvane_.OpenLog(game_.File("audio.log")));
  }

  void WriteBattle(const std::string& name, const std::vector<uint8_t>& px) const {
    std::filesystem::create_directories(game_.Path() + "Battle");
    SaveIndexedPng(game_.File("Battle/" + name + ".png"), 480, 192, px, CodedPalette());
  }

  // A new animation on "Cells" with `frames` empty frames.
  TLcfAnimationItem& AddAnimation(int frames) {
    TLcfAnimationItem& a = database_->Animations.Add();
    a.GraphicName = "Cells";
    a.Frames.Clear();
    for (int i = 0; i < frames; ++i) a.Frames.Add();
    return a;
  }
  static TLcfAnimationCellItem& AddCell(TLcfAnimationItem& a, int frame, int pattern, int x = 0,
                                        int y = 0) {
    TLcfAnimationCellItem& c = a.Frames.Items(frame)->Cells.Add();
    c.CellIndex = pattern, c.X = x, c.Y = y;
    return c;
  }
  static TLcfAnimationTimingItem& AddSound(TLcfAnimationItem& a, int frame, const std::string& name) {
    TLcfAnimationTimingItem& t = a.Timings.Add();
    t.Frame = frame;
    t.Sound.Name = name;
    return t;
  }
  static TLcfAnimationTimingItem& AddFlash(TLcfAnimationItem& a, int frame, TFlashScope scope,
                                           int red, int green, int blue, int strength) {
    TLcfAnimationTimingItem& t = a.Timings.Add();
    t.Frame = frame;
    t.FlashScope = scope;
    t.FlashRed = red, t.FlashGreen = green, t.FlashBlue = blue, t.FlashStrength = strength;
    return t;
  }

  // The sounds played since the last look, as "NAME VOLUME TEMPO BALANCE" (no sound files
  // exist, so the lookup hands the names through unchanged).
  std::vector<std::string> SoundsPlayed() {
    std::istringstream fresh(AudioCallsSinceLastLook());
    const std::string call = "MelvanePlaySoundEx ";
    std::vector<std::string> sounds;
    for (std::string line; std::getline(fresh, line);)
      if (line.rfind(call, 0) == 0) sounds.push_back(line.substr(call.size()));
    return sounds;
  }

};

}  // namespace kestel::testing
