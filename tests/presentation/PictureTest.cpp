// Pictures: moves that land exactly, pictures fixed to the map, the rotation and waver rules,
// transparency rounding, drawing (zoom, turn, wave, tone, flash, shake), erasing, and the saved
// list (a save taken mid-move loads back to the same picture at the following frames).
#include "presentation/LGD_Picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Warning.h"
#include "presentation/AnimationFixture.h"
#include "presentation/LGD_Screen.h"

namespace kestel {
namespace {

using namespace testing;

constexpr int kLampWidth = 20, kLampHeight = 10;

class PictureTest : public AnimationFixture {
protected:
  PictureTest() {
    screen_.Clear();
    // "Lamp": 20 x 10 of index 1 with its left column index 2 and its top-left pixel index 0.
    std::vector<uint8_t> px(kLampWidth * kLampHeight, 1);
    for (int y = 0; y < kLampHeight; ++y) px[y * kLampWidth] = 2;
    px[0] = 0;
    std::filesystem::create_directories(game_.Path() + "Picture");
    SaveIndexedPng(game_.File("Picture/Lamp.png"), kLampWidth, kLampHeight, px, CodedPalette());
    board_.SetSize(320, 240);
  }

  TLcfgPictureItem& Show(int id, double x, double y, TPictureLook look = {}, bool fixed = false) {
    TLcfgPictureItem& p = pictures_.Get(id);
    p.ShowPicture("Lamp", x, y, fixed, false, look);
    return p;
  }
  void Update(int frames) {
    for (int i = 0; i < frames; ++i) pictures_.UpdatePictures();
  }
  // The box of pixels that are not black.
  TRect DrawnBox() const {
    TRect r{board_.Width(), board_.Height(), 0, 0};
    for (int y = 0; y < board_.Height(); ++y)
      for (int x = 0; x < board_.Width(); ++x)
        if (board_.Scanline(y)[x] != 0)
          r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
    return r;
  }
  void Draw() {
    board_.Clear();
    pictures_.DrawPictures(board_);
  }

  Random random_{7};
  FakeMap map_;
  TLcfgScreen screen_{database_, resources_, system_, random_, map_};
  TLcfgPicture pictures_{resources_, screen_};
  TVeliskBoard board_;
};

TEST_F(PictureTest, AMoveGlidesEvenlyAndLandsExactly) {
  TPictureLook look;
  TLcfgPictureItem& p = Show(1, 0, 40, look);
  look.Magnification = 160;
  look.Red = 40;
  p.MovePicture(300, 40, 30, look);
  for (int k = 1; k <= 29; ++k) {
    Update(1);
    ASSERT_NEAR(p.CurrentX, 10.0 * k, 1e-9) << "frame " << k;
    ASSERT_NEAR(p.CurrentMagnification, 100 + 2.0 * k, 1e-9);
  }
  Update(1);
  EXPECT_EQ(p.CurrentX, 300.0);
  EXPECT_EQ(p.CurrentMagnification, 160.0);
  EXPECT_EQ(p.CurrentRed, 40.0);
  EXPECT_EQ(p.MoveFrames, 0);
  Update(3);
  EXPECT_EQ(p.CurrentX, 300.0) << "it rests there";

  // A move of 0 frames jumps at the next update.
  p.MovePicture(10, 20, 0, look);
  Update(1);
  EXPECT_EQ(p.CurrentX, 10.0);
  EXPECT_EQ(p.CurrentY, 20.0);
}

TEST_F(PictureTest, APictureFixedToTheMapTravelsWithTheView) {
  TLcfgPictureItem& fixed = Show(1, 100, 50, {}, true);
  TLcfgPictureItem& loose = Show(2, 100, 50);
  pictures_.ScrollPictures(5 * 256, 0);  // five cells to the right
  pictures_.ScrollPictures(0, -24);      // a pixel and a half up
  EXPECT_EQ(fixed.CurrentX, 20.0);
  EXPECT_EQ(fixed.CurrentY, 51.5);
  EXPECT_EQ(loose.CurrentX, 100.0);

  // A move aims where the given place now is on the map: 80 pixels further left.
  fixed.MovePicture(150, 50, 10, {});
  EXPECT_EQ(fixed.TargetX, 70.0);
  EXPECT_EQ(fixed.TargetY, 51.5);
  // Scrolling during the move carries the target along.
  pictures_.ScrollPictures(-256, 0);
  EXPECT_EQ(fixed.TargetX, 86.0);
  // A second move carries only the scrolling, not the first move's distance.
  fixed.MovePicture(200, 50, 10, {});
  EXPECT_EQ(fixed.TargetX, 200.0 - 80 + 16);
  loose.MovePicture(150, 60, 10, {});
  EXPECT_EQ(loose.TargetX, 150.0);
}

TEST_F(PictureTest, ARotationSwitchedOffFinishesItsTurnAndRestsUpright) {
  TPictureLook turning;
  turning.Effect = TPictureEffect::Rotation;
  turning.EffectStrength = 8;
  TLcfgPictureItem& p = Show(1, 160, 120, turning);
  Update(5);
  EXPECT_EQ(p.Angle, 40.0);

  TPictureLook still;  // no effect
  p.MovePicture(160, 120, 0, still);
  EXPECT_EQ(p.Effect(), TPictureEffect::None);
  std::vector<double> angles;
  for (int i = 0; i < 30; ++i) {
    Update(1);
    angles.push_back(p.Angle);
  }
  // 48, 56, ... 248, then past 256 it rests at 0.
  EXPECT_EQ(angles[0], 48.0);
  EXPECT_EQ(angles[25], 248.0);
  EXPECT_EQ(angles[26], 0.0);
  EXPECT_EQ(angles.back(), 0.0);

  // With a long move it keeps turning whole turns until the move has less than one turn left
  // (32 frames at strength 8), then finishes that turn.
  TLcfgPictureItem& q = Show(2, 160, 120, turning);
  Update(1);
  q.MovePicture(160, 120, 100, still);
  int rests = -1;
  for (int frame = 1; frame <= 100 && rests < 0; ++frame) {
    Update(1);
    if (q.Angle == 0) rests = frame;
  }
  // 8 + 8 x frames passes 256 x k; the turn under way when 32 frames are left ends at 256 x 3.
  EXPECT_EQ(rests, 95);
}

TEST_F(PictureTest, EffectsSwitchByTheRulesOfAMove) {
  auto look = [](TPictureEffect effect, int strength) {
    TPictureLook l;
    l.Effect = effect;
    l.EffectStrength = strength;
    return l;
  };
  const TPictureEffect none = TPictureEffect::None, turn = TPictureEffect::Rotation,
                       wave = TPictureEffect::Waver;
  const struct {
    TPictureEffect shown;
    TPictureEffect moved;
    TPictureEffect effect;  // afterwards
    double current;
    int target;
  } cases[] = {
      {none, wave, none, 0, 0},   // nothing changes from none
      {none, turn, none, 0, 0},
      {wave, wave, wave, 6, 9},   // the same effect aims at the new strength
      {turn, turn, turn, 6, 9},
      {wave, none, wave, 6, 0},   // a waver calms down and stays one
      {turn, none, none, 6, 6},   // a rotation stops turning but finishes its turn
      {wave, turn, turn, 9, 9},   // the other effect at once
      {turn, wave, wave, 9, 9},
  };
  for (const auto& c : cases) {
    TLcfgPictureItem& p = Show(3, 0, 0, look(c.shown, 6));
    p.MovePicture(0, 0, 20, look(c.moved, 9));
    EXPECT_EQ(p.Effect(), c.effect) << int(c.shown) << " to " << int(c.moved);
    EXPECT_EQ(p.CurrentEffectStrength, c.current) << int(c.shown) << " to " << int(c.moved);
    EXPECT_EQ(p.TargetEffectStrength, c.target) << int(c.shown) << " to " << int(c.moved);
  }
  // A waver eases its strength with the move and steps its phase by 8.
  TLcfgPictureItem& p = Show(4, 0, 0, look(wave, 2));
  p.MovePicture(0, 0, 4, look(wave, 10));
  Update(2);
  EXPECT_EQ(p.CurrentEffectStrength, 6.0);
  EXPECT_EQ(p.WavePhase, 16);
}

TEST_F(PictureTest, TransparencyBecomesOpacityRoundedToEven) {
  const struct {
    int transparency, opacity;
  } cases[] = {{0, 255}, {100, 0}, {50, 128}, {30, 178}, {-20, 255}, {120, 0}};
  for (const auto& c : cases) {
    TPictureLook look;
    look.Transparency = c.transparency;
    EXPECT_EQ(Show(1, 0, 0, look).Opacity(), c.opacity) << c.transparency;
  }
  // Fully transparent: drawn, but nothing shows.
  TPictureLook gone;
  gone.Transparency = 100;
  Show(1, 160, 120, gone);
  Draw();
  EXPECT_EQ(DrawnBox().Right, 0);
}

TEST_F(PictureTest, DrawingCentresZoomsTurnsAndWaves) {
  TPictureLook look;
  Show(1, 160, 120, look);
  Draw();
  EXPECT_EQ(DrawnBox(), (TRect{150, 115, 170, 125}));
  EXPECT_EQ(IndexOf(board_.Scanline(116)[150]), 2) << "left column on the left";

  look.Magnification = 200;
  Show(1, 160, 120, look);
  Draw();
  EXPECT_EQ(DrawnBox(), (TRect{140, 110, 180, 130}));

  // A quarter turn stands it upright: 10 wide, 20 high.
  look.Magnification = 100;
  look.Effect = TPictureEffect::Rotation;
  Show(1, 160, 120, look).Angle = 64;
  Draw();
  const TRect turned = DrawnBox();
  EXPECT_NEAR(turned.Width(), 10, 1);
  EXPECT_NEAR(turned.Height(), 20, 1);

  // A waver of strength 2 swings rows up to 8 pixels sideways, a wave every 32 rows.
  look.Effect = TPictureEffect::Waver;
  look.EffectStrength = 2;
  TLcfgPictureItem& waving = Show(1, 160, 120, look);
  waving.WavePhase = 64;  // the first row at the top of the swing
  Draw();
  EXPECT_EQ(IndexOf(board_.Scanline(116)[157]), 2) << "the second row 7 to the right";
  EXPECT_EQ(board_.Scanline(116)[156], 0);
  EXPECT_EQ(IndexOf(board_.Scanline(124)[149]), 2) << "the last row past the middle";
}

TEST_F(PictureTest, PicturesTakeTheirToneAndTheScreenFlashButNotTheScreenTone) {
  TPictureLook look;
  look.Red = 50;
  look.Saturation = 0;
  TLcfgPictureItem& p = Show(1, 160, 120, look);
  p.CurrentRed = 50.5;  // rounds to even
  screen_.SetScreenTone(0, 0, 0, 100, 0);
  screen_.SetScreenFlash(31, 0, 0, 12, 10);
  screen_.ShakeX = 3;
  Draw();
  TVeliskSheet expected;
  expected.Palette = p.Sheet().Palette;
  expected.OverlayColor.SetColors(50, 100, 100, 0, 31, 0, 0, 12, true);
  EXPECT_EQ(board_.Scanline(120)[163], expected.Colors16[1]);
  EXPECT_EQ(DrawnBox().Left, 153) << "shaken with the screen";
}

TEST_F(PictureTest, ErasingAndFailedShows) {
  Show(1, 160, 120);
  Show(20, 10, 10);
  pictures_.Get(1).ErasePicture();
  EXPECT_FALSE(pictures_.Get(1).Shown());
  EXPECT_TRUE(pictures_.Get(1).FileName.empty());
  pictures_.EraseAllPictures();
  EXPECT_FALSE(pictures_.Get(20).Shown());
  Draw();
  EXPECT_EQ(DrawnBox().Right, 0);

  // A picture that cannot be found names its folder; the slot stays empty.
  try {
    pictures_.Get(2).ShowPicture("Nowhere", 0, 0, false, false, {});
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("Picture"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(pictures_.Get(2).Shown());
  EXPECT_THROW(pictures_.Get(21), Error);
  EXPECT_THROW(pictures_.Get(0), Error);
}

TEST_F(PictureTest, ASavedListLoadsBackMidMoveWithItsImages) {
  TPictureLook look;
  look.Effect = TPictureEffect::Rotation;
  look.EffectStrength = 5;
  TLcfgPictureItem& p = pictures_.Get(3);
  p.ShowPicture("Lamp", 40, 40, true, true, look);
  look.Transparency = 50;
  p.MovePicture(200, 100, 20, look);
  Update(7);

  TByteWriter out;
  pictures_.SaveToStream(out);
  TLcfgPicture loaded(resources_, screen_);
  TByteReader in(out.Bytes());
  loaded.LoadFromStream(in);
  ASSERT_EQ(loaded.Count(), TLcfgPicture::kCount);
  TLcfgPictureItem& q = loaded.Get(3);
  EXPECT_TRUE(q.Shown());
  EXPECT_TRUE(q.Sheet().Transparent) << "the transparent colour comes back with the image";
  EXPECT_FALSE(loaded.Get(4).Shown());
  for (int i = 0; i < 5; ++i) {
    Update(1);
    loaded.UpdatePictures();
    EXPECT_EQ(q.CurrentX, p.CurrentX);
    EXPECT_EQ(q.Angle, p.Angle);
  }
  Draw();
  TVeliskBoard other(320, 240);
  loaded.DrawPictures(other);
  EXPECT_EQ(other.Pixels()[0], board_.Pixels()[0]);
  EXPECT_TRUE(std::equal(other.Pixels(), other.Pixels() + 320 * 240, board_.Pixels()));

  // A picture whose file has gone keeps its place in the list but shows nothing; the load goes on.
  std::filesystem::remove(game_.File("Picture/Lamp.png"));
  std::vector<std::string> warnings;
  platform::WarningCapture capture([&](const std::string& w) { warnings.push_back(w); });
  TByteReader again(out.Bytes());
  loaded.LoadFromStream(again);
  EXPECT_FALSE(loaded.Get(3).Shown());
  EXPECT_EQ(loaded.Get(3).FileName, "Lamp");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("picture 3"), std::string::npos) << warnings[0];
}

TEST_F(PictureTest, ASavedListKeepsExactlyTwentySlots) {
  // Slots outside 1-20 in a save are dropped; missing slots come back empty.
  TCatalogOf<TLcfgPictureItem> odd;
  odd.FindOrCreate(2).FileName = "";
  odd.FindOrCreate(25).CurrentX = 7;
  TByteWriter out;
  odd.SaveToStream(out);
  TByteReader in(out.Bytes());
  pictures_.LoadFromStream(in);
  EXPECT_EQ(pictures_.Count(), TLcfgPicture::kCount);
  EXPECT_EQ(pictures_.Find(25), nullptr);
  pictures_.Clear();
  EXPECT_EQ(pictures_.Count(), TLcfgPicture::kCount);
}

}  // namespace
}  // namespace kestel
