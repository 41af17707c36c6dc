// Pictures: moves that land exactly, pictures fixed to the map, the rotation and waver rules,
// transparency rounding, drawing (zoom, turn, wave, tone, flash, shake), erasing, and the saved
// list (a save taken mid-move loads back to the same picture at the following frames).
#include "presentation/LGD_Picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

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

  // A transfer's erase reaches the high numbers too.
  Show(999, 160, 120);
  Show(57, 100, 100);
  pictures_.EraseAllPictures();
  EXPECT_FALSE(pictures_.Get(999).Shown());
  EXPECT_TRUE(pictures_.Get(57).FileName.empty());
  Draw();
  EXPECT_EQ(DrawnBox().Right, 0);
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
  ASSERT_EQ(loaded.Count(), TLcfgPicture::kStandardCount);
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

TEST_F(PictureTest, ADamagedSaveKeepsOnlyNumbersInRange) {
  // Numbers outside 1-1000 are left out with a warning; missing ones among 1-20 come back empty,
  // a high one comes back as saved.
  TCatalogOf<TLcfgPictureItem> odd;
  for (int id : {-3, 0, 2, 25, 1000, 1001, 5000}) odd.FindOrCreate(id).CurrentX = id;
  TByteWriter out;
  odd.SaveToStream(out);
  std::vector<std::string> warnings;
  platform::WarningCapture capture([&](const std::string& w) { warnings.push_back(w); });
  TByteReader in(out.Bytes());
  pictures_.LoadFromStream(in);
  EXPECT_EQ(pictures_.Count(), TLcfgPicture::kStandardCount + 2);
  EXPECT_EQ(pictures_.Get(2).CurrentX, 2.0);
  EXPECT_EQ(pictures_.Get(25).CurrentX, 25.0);
  EXPECT_EQ(pictures_.Get(1000).CurrentX, 1000.0);
  EXPECT_EQ(pictures_.Find(1001), nullptr);
  EXPECT_EQ(pictures_.Find(0), nullptr);
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_NE(warnings[3].find("picture 5000"), std::string::npos) << warnings[3];
  pictures_.Clear();
  EXPECT_EQ(pictures_.Count(), TLcfgPicture::kStandardCount);
  EXPECT_EQ(pictures_.Find(25), nullptr);
}

TEST_F(PictureTest, NumbersFromOneToTheBoundWorkAndOthersNameTheNumber) {
  const struct {
    int id;
    bool valid;
  } cases[] = {{0, false}, {-1, false}, {1, true},   {20, true},   {21, true},
               {50, true}, {57, true},  {999, true}, {1000, true}, {1001, false}};
  for (const auto& c : cases) {
    if (c.valid) {
      EXPECT_TRUE(Show(c.id, 100, 100).Shown()) << c.id;
      pictures_.ErasePicture(c.id);
      EXPECT_FALSE(pictures_.Get(c.id).Shown()) << c.id;
      continue;
    }
    const std::string expected = "Invalid Picture: picture " + std::to_string(c.id);
    for (auto use : {+[](TLcfgPicture& l, int id) { l.Get(id); },
                     +[](TLcfgPicture& l, int id) { l.ErasePicture(id); }}) {
      try {
        use(pictures_, c.id);
        ADD_FAILURE() << c.id << " raised nothing";
      } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), expected);
      }
    }
  }
  EXPECT_EQ(pictures_.Count(), TLcfgPicture::kStandardCount + 5) << "21, 50, 57, 999 and 1000 were made";
}

TEST_F(PictureTest, PicturesDrawInNumberOrderWhateverOrderTheyCameIn) {
  // Each picture's left column (index 2) lies one pixel left of the next number's, so it shows
  // only when every lower number is drawn before it.
  const int ids[] = {1, 21, 57, 999};
  Show(999, 160, 120);
  Show(1, 157, 120);
  Show(57, 159, 120);
  Show(21, 158, 120);
  // A picture shown again after resting out of the walk goes back to its place in the order.
  pictures_.ErasePicture(21);
  Update(2);
  Show(21, 158, 120);
  Draw();
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(IndexOf(board_.Scanline(120)[147 + k]), 2) << "picture " << ids[k] << "'s left column";
  EXPECT_EQ(IndexOf(board_.Scanline(120)[151]), 1);
}

TEST_F(PictureTest, OnlyPicturesShownOrStillChangingAreWalked) {
  EXPECT_EQ(pictures_.Count(), TLcfgPicture::kStandardCount);
  EXPECT_EQ(pictures_.WalkedCount(), 0) << "a new game walks nothing";
  Show(999, 160, 120);
  EXPECT_EQ(pictures_.Count(), TLcfgPicture::kStandardCount + 1) << "only 999 is made";
  Update(3);
  EXPECT_EQ(pictures_.WalkedCount(), 1);
  pictures_.ErasePicture(999);
  pictures_.ErasePicture(500);  // never used: nothing is made
  Update(1);
  EXPECT_EQ(pictures_.WalkedCount(), 0) << "erased and at rest";
  EXPECT_EQ(pictures_.Count(), TLcfgPicture::kStandardCount + 1);

  // Erased mid-move, a picture glides on until the move ends, then rests.
  Show(57, 0, 0).MovePicture(100, 0, 10, {});
  Update(4);
  pictures_.ErasePicture(57);
  Update(6);
  EXPECT_EQ(pictures_.WalkedCount(), 1) << "landed on the move's last frame";
  Update(1);
  EXPECT_EQ(pictures_.WalkedCount(), 0) << "an update that changed nothing lets it rest";
  EXPECT_EQ(pictures_.Get(57).CurrentX, 100.0);
  Update(1);

  // Erased while wavering and fixed to the map, it rests at once; its phase and its place on
  // the map are what they would be had it been walked all along.
  TPictureLook waving;
  waving.Effect = TPictureEffect::Waver;
  waving.EffectStrength = 2;
  Show(300, 50, 60, waving, true);
  Update(1);
  pictures_.ErasePicture(300);
  Update(1);
  EXPECT_EQ(pictures_.WalkedCount(), 0);
  Update(37);
  pictures_.ScrollPictures(48, -16);
  pictures_.ScrollPictures(16, 0);
  TLcfgPictureItem& rested = pictures_.Get(300);
  EXPECT_EQ(rested.WavePhase, 8 * 39 % 256);
  EXPECT_EQ(rested.CurrentX, 46.0);
  EXPECT_EQ(rested.TargetY, 61.0);

  // A turning picture erased at rest is turned frame by frame when caught up: the same angle,
  // to the last bit, as a picture outside any list updated every frame.
  TPictureLook turning;
  turning.Effect = TPictureEffect::Rotation;
  turning.EffectStrength = 3;
  TLcfgPictureItem alone;
  alone.Resources = &resources_;
  alone.ShowPicture("Lamp", 0, 0, false, false, turning);
  Show(400, 0, 0, turning);
  turning.EffectStrength = 7;  // eased into over six frames: fractions of a step
  for (TLcfgPictureItem* p : {&pictures_.Get(400), &alone}) p->MovePicture(0, 0, 6, turning);
  auto both = [&](int frames) {
    Update(frames);
    for (int i = 0; i < frames; ++i) alone.UpdatePicture();
  };
  both(10);
  pictures_.ErasePicture(400);
  both(1);
  EXPECT_EQ(pictures_.WalkedCount(), 0);
  both(1000);
  EXPECT_EQ(pictures_.Get(400).Angle, alone.Angle);
}

// Plays a game that uses twenty pictures from `first` on (1 or 21) over a hundred frames:
// plain, turning, wavering and fixed pictures, moves still under way, and pictures erased
// mid-move, mid-wave and before the view scrolled on.
void PlayTwentyPictures(TLcfgPicture& pictures, int first) {
  TPictureLook turning;
  turning.Effect = TPictureEffect::Rotation;
  turning.EffectStrength = 8;
  TPictureLook waving;
  waving.Effect = TPictureEffect::Waver;
  waving.EffectStrength = 3;
  TPictureLook faded;
  faded.Transparency = 40;
  faded.Magnification = 130;
  faded.Red = 70;
  auto show = [&](int k, double x, double y, const TPictureLook& look, bool fixed) -> TLcfgPictureItem& {
    TLcfgPictureItem& p = pictures.Get(first + k - 1);
    p.ShowPicture("Lamp", x, y, fixed, false, look);
    return p;
  };
  show(1, 160, 120, {}, false);
  show(2, 40, 60, turning, false).MovePicture(80, 60, 100, {});
  show(5, 100, 50, faded, true).MovePicture(200, 90, 30, {});
  show(7, 10, 10, waving, false);
  show(20, 300, 200, {}, true);
  for (int frame = 0; frame < 100; ++frame) {
    pictures.UpdatePictures();
    pictures.ScrollPictures(frame % 3 == 0 ? 40 : -8, frame % 7 == 0 ? -24 : 0);
    if (frame == 10) pictures.ErasePicture(first + 4);
    if (frame == 20) pictures.ErasePicture(first + 6);
    if (frame == 30) pictures.ErasePicture(first + 19);
    if (frame == 40) show(9, 33, 44, waving, false).MovePicture(0, 0, 20, turning);
  }
}

std::vector<uint8_t> SavedBytes(TLcfgPicture& pictures) {
  TByteWriter out;
  pictures.SaveToStream(out);
  return out.Take();
}

// The saved list's items by number, each as its record's bytes.
std::map<int32_t, std::vector<uint8_t>> SavedRecords(const std::vector<uint8_t>& bytes) {
  TCatalogOf<TLcfgPictureItem> saved;
  TByteReader in(bytes);
  saved.LoadFromStream(in);
  std::map<int32_t, std::vector<uint8_t>> records;
  for (int i = 0; i < saved.Count(); ++i) {
    TByteWriter record;
    saved.Items(i)->SaveToStream(record);
    records[saved.Items(i)->ID] = record.Take();
  }
  return records;
}

TEST_F(PictureTest, AGameOfTwentyPicturesSavesTheBytesItAlwaysDid) {
  PlayTwentyPictures(pictures_, 1);
  // The section as the list wrote it when it held exactly twenty pictures, walking all of
  // them every frame.
  const char* expected =
      "140101044c616d700208000000000000644003080000000000005e400408000000000000644005080000000000005e40"
      "1f08000000000000644020080000000000005e40000201044c616d700208000000000000444003080000000000004e40"
      "0408000000000000544005080000000000004e40100800000000000020401f0800000000000054402008000000000000"
      "4e402e010800030004000502080000000000006940030800000000008056400408000000000080624005080000000000"
      "205c400601011f08000000000080624020080000000000205c4000060007020800000000000024400308000000000000"
      "244004080000000000002440050800000000000024400f0102100800000000000008401f080000000000002440200800"
      "000000000024402e01033501200008000901044c616d7002080000000000804040030800000000000046400f01011008"
      "00000000000020402e010834080000000000006b40000a000b000c000d000e000f001000110012001300140208000000"
      "0000c072400308000000000000694004080000000000006f4005080000000000d06b400601011f080000000000006f40"
      "20080000000000d06b4000";
  std::string hex;
  for (uint8_t b : SavedBytes(pictures_)) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
  EXPECT_EQ(hex, expected);
}

TEST_F(PictureTest, HighNumbersBehaveAsTheFirstTwentyAndSaveOnlyWhatTheyHold) {
  PlayTwentyPictures(pictures_, 1);
  const auto low = SavedRecords(SavedBytes(pictures_));
  TLcfgPicture high(resources_, screen_);
  PlayTwentyPictures(high, 21);
  high.Get(700);  // looked at, never used
  const auto saved = SavedRecords(SavedBytes(high));
  // 1-20 always; of 21-40, those that hold something, shown or erased.
  std::vector<int32_t> ids;
  for (const auto& [id, record] : saved) ids.push_back(id);
  std::vector<int32_t> expected;
  for (int id = 1; id <= 20; ++id) expected.push_back(id);
  for (int id : {21, 22, 25, 27, 29, 40}) expected.push_back(id);
  EXPECT_EQ(ids, expected);
  for (int id : {1, 2, 5, 7, 9, 20}) EXPECT_EQ(saved.at(id + 20), low.at(id)) << "picture " << id << " and " << id + 20;
}

TEST_F(PictureTest, ASaveWithHighNumbersLoadsBackAndRoundTripsByteForByte) {
  TPictureLook turning;
  turning.Effect = TPictureEffect::Rotation;
  turning.EffectStrength = 6;
  Show(999, 160, 120, turning).MovePicture(60, 200, 40, turning);
  Show(57, 80, 60, {}, true);
  Show(3, 20, 20);
  Show(600, 10, 10).MovePicture(90, 90, 30, {});
  Update(10);
  pictures_.ErasePicture(600);
  pictures_.ScrollPictures(32, 0);
  Update(5);
  const std::vector<uint8_t> first = SavedBytes(pictures_);

  TLcfgPicture loaded(resources_, screen_);
  TByteReader in(first);
  loaded.LoadFromStream(in);
  EXPECT_EQ(SavedBytes(loaded), first);
  EXPECT_TRUE(loaded.Get(999).Shown());
  EXPECT_TRUE(loaded.Get(57).Shown());
  EXPECT_FALSE(loaded.Get(600).Shown());
  // Both go on alike, the erased picture's move included.
  for (int i = 0; i < 30; ++i) {
    Update(1);
    loaded.UpdatePictures();
  }
  EXPECT_EQ(loaded.Get(600).CurrentX, 90.0);
  EXPECT_EQ(SavedBytes(loaded), SavedBytes(pictures_));
  Draw();
  TVeliskBoard other(320, 240);
  loaded.DrawPictures(other);
  EXPECT_TRUE(std::equal(other.Pixels(), other.Pixels() + 320 * 240, board_.Pixels()));
}

}  // namespace
}  // namespace kestel
