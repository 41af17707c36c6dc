// Battle animation graphics: the flash tables, where and how cells land on a board, the
// picture's same-name rule, frame sounds and the effective length.
#include "presentation/GR_Animation.h"

#include <gtest/gtest.h>

#include "presentation/AnimationFixture.h"

namespace kestel {
namespace {

using namespace testing;

class AnimationGraphicTest : public AnimationFixture {
protected:
  // Reads the Level of every entry from 0 to TableSize() - 1, from the target table or the screen
  // table.
  std::vector<int> Levels(const TLcfAnimationGraphic& g, bool target) const {
    std::vector<int> levels;
    for (int f = 0; f < g.TableSize(); ++f)
      levels.push_back((target ? g.TargetFlash(f) : g.ScreenFlash(f)).Level);
    return levels;
  }
  // The graphic loads its pictures through the fixture's resource finder.
  TLcfAnimationGraphic anim_{resources_};
};

TEST_F(AnimationGraphicTest, FlashTablesRiseOnTheTimingAndFadeOverFiveFrames) {
  struct Case {
    const char* what;
    int frames, at, strength;
    std::vector<int> levels;  // the whole target table
  };
  // Each table entry reads as follows. The entry just before the timing's frame holds strength x 7
  // / 6, capped at 31. The entry at that frame holds the strength. The next four entries hold
  // strength x (6 - k) / 6, truncated, and the rest are 0. For example, strength 12 at frame 1
  // gives 14, 12, 10, 8, 6, 4.
  const Case cases[] = {
      // 31 x 7 div 6 is capped at 31.
      {"strength 31 at frame 3", 5, 3, 31, {0, 0, 31, 31, 25, 20, 15, 10, 0, 0, 0, 0, 0, 0, 0}},
      {"strength 12 at frame 1", 2, 1, 12, {14, 12, 10, 8, 6, 4, 0, 0, 0, 0, 0, 0}},
      // The last frame's flash runs on into the spare entries.
      {"at the last frame", 3, 3, 18, {0, 0, 21, 18, 15, 12, 9, 6, 0, 0, 0, 0, 0}},
      {"at frame 0 (before the first)", 2, 0, 6, {6, 5, 4, 3, 2, 0, 0, 0, 0, 0, 0, 0}},
      {"far past the end", 2, 40, 31, std::vector<int>(12, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    database_->Animations.Clear();
    TLcfAnimationItem& a = AddAnimation(c.frames);
    const TLcfAnimationTimingItem& t = AddFlash(a, c.at, TFlashScope::Target, 31, 20, 10, c.strength);
    anim_.PrepareAnimation(a);
    // The table always has frames + 10 entries, wherever the timing falls, even past the end.
    EXPECT_EQ(anim_.TableSize(), c.frames + 10);
    EXPECT_EQ(Levels(anim_, true), c.levels);
    EXPECT_EQ(Levels(anim_, false), std::vector<int>(c.frames + 10, 0)) << "screen table untouched";
    // The full colour is checked only for timings within frames 1 to frames; the frame-0 and
    // far-past-the-end cases are skipped.
    if (c.at >= 1 && c.at <= c.frames) {
      EXPECT_EQ(anim_.TargetFlash(c.at), (TAnimationFlash{t.FlashRed, t.FlashGreen, t.FlashBlue,
                                                           c.strength}));
    }
  }
}

TEST_F(AnimationGraphicTest, LaterTimingsOverwriteAndTheNoFlashSettingLeavesTablesEmpty) {
  TLcfAnimationItem& a = AddAnimation(8);
  AddFlash(a, 2, TFlashScope::Screen, 31, 0, 0, 31);
  AddFlash(a, 4, TFlashScope::Screen, 0, 0, 31, 12);
  AddFlash(a, 4, TFlashScope::None, 5, 5, 5, 31);
  AddSound(a, 4, "Hit");
  anim_.PrepareAnimation(a);
  // Strength 31 at frame 2 gives 31, 31, 25 from entry 1. The strength-12 timing at frame 4 then
  // overwrites from entry 3 with 14, 12, 10, 8, 6, 4. The None-scope timing writes nothing.
  EXPECT_EQ(Levels(anim_, false),
            (std::vector<int>{0, 31, 31, 14, 12, 10, 8, 6, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(anim_.ScreenFlash(1), (TAnimationFlash{31, 0, 0, 31}));
  EXPECT_EQ(anim_.ScreenFlash(2), (TAnimationFlash{31, 0, 0, 31}));
  // The entry before frame 4 takes the later timing's colour along with its level.
  EXPECT_EQ(anim_.ScreenFlash(3), (TAnimationFlash{0, 0, 31, 14}));
  EXPECT_EQ(Levels(anim_, true), std::vector<int>(18, 0));
  // Indices below 0 or at or past TableSize() return a default flash.
  for (int f : {-1, 18, 1000}) EXPECT_EQ(anim_.ScreenFlash(f), TAnimationFlash{}) << f;

  // Skip keeps the table size at 18 but leaves every level at 0.
  anim_.PrepareAnimation(a, TAnimFlashes::Skip);
  EXPECT_EQ(anim_.TableSize(), 18);
  EXPECT_EQ(Levels(anim_, false), std::vector<int>(18, 0));
}

TEST_F(AnimationGraphicTest, PatternsAreFivePerRow) {
  // Pattern p takes column p % 5 and row p / 5 of 96-pixel cells, so pattern 7 is at (192, 96).
  const std::pair<int, TRect> cases[] = {
      {0, {0, 0, 96, 96}}, {4, {384, 0, 480, 96}}, {5, {0, 96, 96, 192}}, {7, {192, 96, 288, 192}}};
  for (const auto& [pattern, rect] : cases) EXPECT_EQ(TLcfAnimationGraphic::PatternRect(pattern), rect) << pattern;
}

TEST_F(AnimationGraphicTest, CellsLandCentredOnTheirOffsetAtTheirMagnification) {
  struct Case {
    int zoom;
    TRect expected;  // the cell's extent on the board
  };
  // Centre (100, 90) plus the offset (10, 20).
  const Case cases[] = {{100, {62, 62, 158, 158}}, {50, {86, 86, 134, 134}}, {150, {38, 38, 182, 182}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    database_->Animations.Clear();
    TLcfAnimationItem& a = AddAnimation(1);
    AddCell(a, 0, 7, 10, 20).Zoom = c.zoom;
    anim_.PrepareAnimation(a);
    TVeliskBoard board(240, 240);
    anim_.DrawAnimationFrame(board, 100, 90, 0);
    const TRect& e = c.expected;
    // Each edge is probed just inside and just outside, which shows the extent is half-open: Right
    // and Bottom are not drawn.
    EXPECT_EQ(PatternAt(board, e.Left + 2, e.Top + 2), 7);  // pattern 7: the cell at (192, 96)
    EXPECT_EQ(PatternAt(board, e.Right - 1, e.Bottom - 1), 7);
    EXPECT_EQ(PatternAt(board, e.Left - 1, e.Top + 2), -1);
    EXPECT_EQ(PatternAt(board, e.Right, e.Bottom - 1), -1);
    EXPECT_EQ(PatternAt(board, e.Left + 2, e.Bottom), -1);
    if (c.zoom == 100) {
      // At zoom 100 the top-left pixel keeps pattern 7's marker index, 100 + 7.
      EXPECT_EQ(IndexOf(board.Scanline(e.Top)[e.Left]), 107) << "unscaled corner";
    }
  }
}

TEST_F(AnimationGraphicTest, CellsTakeTheirOpacityToneAndOrderAndSkipInvisibleOnes) {
  TLcfAnimationItem& a = AddAnimation(2);
  // Around (60, 60), pattern 1 spans x 12 to 108 and pattern 3 spans x 32 to 128. The invisible
  // pattern 2 would span x 92 to 188, so x 150 is covered by it alone.
  AddCell(a, 0, 1);
  AddCell(a, 0, 2, 80).Visible = 0;
  AddCell(a, 0, 3, 20);  // drawn over pattern 1
  anim_.PrepareAnimation(a);
  TVeliskBoard board(200, 120);
  anim_.DrawAnimationFrame(board, 60, 60, 0);
  EXPECT_EQ(PatternAt(board, 30, 60), 1);
  EXPECT_EQ(PatternAt(board, 100, 60), 3);
  EXPECT_EQ(PatternAt(board, 150, 60), -1) << "the invisible cell is not drawn";

  struct Case {
    int transparency, opacity;
  };
  // Opacity is 255 x (100 - transparency) / 100, truncated; for example, 25 gives 191.
  const Case opacities[] = {{0, 255}, {25, 191}, {50, 127}, {100, 0}};
  for (const Case& c : opacities) {
    TLcfAnimationCellItem cell;
    cell.Clear();
    cell.CellIndex = 4;
    cell.Transparency = c.transparency;
    cell.Red = 150, cell.Saturation = 40;
    TVeliskBoard b(100, 100);
    b.FillColor(b.BoundsRect(), 0x808080);
    const uint16_t grey = b.Scanline(50)[50];
    // The draw sets up the shared Sheet, so its opacity and tone can be read back afterwards.
    anim_.DrawAnimationCell(b, 50, 50, TCellFlash::Reset, cell, 0);
    EXPECT_EQ(anim_.Sheet().Opacity, c.opacity) << c.transparency;
    EXPECT_EQ(anim_.Sheet().ItemColor.Red(), 150);
    EXPECT_EQ(anim_.Sheet().ItemColor.Saturation(), 40);
    EXPECT_EQ(b.Scanline(50)[50] == grey, c.transparency == 100) << "only opacity 0 changes nothing";
  }
}

TEST_F(AnimationGraphicTest, CellsCarryTheFramesScreenFlashOnlyWhenAsked) {
  TLcfAnimationItem& a = AddAnimation(3);
  AddFlash(a, 2, TFlashScope::Screen, 31, 0, 0, 24);
  anim_.PrepareAnimation(a);
  TLcfAnimationCellItem cell;
  cell.Clear();
  TVeliskBoard board(100, 100);
  const TVeliskColorControl& overlay = anim_.Sheet().OverlayColor;
  // TCellFlash::Screen copies frame 2's screen flash onto the sheet's overlay, and Reset then
  // clears it.
  anim_.DrawAnimationCell(board, 50, 50, TCellFlash::Screen, cell, 2);
  EXPECT_EQ(overlay.Strength(), 24);
  EXPECT_EQ(overlay.FlashRed(), 31);
  anim_.DrawAnimationCell(board, 50, 50, TCellFlash::Reset, cell, 2);
  EXPECT_EQ(overlay.Strength(), 0);

  TVeliskSheet other;
  // Frame 3 is one entry after the strength-24 timing: 24 x 5 / 6 = 20.
  anim_.ApplyFrameFlash(other, 3);
  EXPECT_EQ(other.OverlayColor.Strength(), 20);
  other.OverlayColor.SetTone(50, 50, 50, 50, false);
  // Outside the table, ApplyFrameFlash resets the overlay, tone included; Red reads 100 again
  // after the tone of 50 set above.
  for (int outside : {-1, anim_.TableSize()}) {
    anim_.ApplyFrameFlash(other, outside);
    EXPECT_EQ(other.OverlayColor.Strength(), 0) << outside;
    EXPECT_EQ(other.OverlayColor.Red(), 100) << "reset, tone included";
  }
}

TEST_F(AnimationGraphicTest, TheSamePictureIsNotLoadedTwiceButTheTablesAreRebuilt) {
  TLcfAnimationItem& a = AddAnimation(4);
  AddCell(a, 0, 0);
  AddFlash(a, 1, TFlashScope::Target, 31, 31, 31, 6);
  anim_.PrepareAnimation(a);
  EXPECT_EQ(anim_.Sheet().Width(), 480) << "the sheet takes the picture's size";
  EXPECT_EQ(anim_.FileName(), "Cells");

  // Were the picture read again, the missing file would raise.
  std::filesystem::remove(game_.File("Battle/Cells.png"));
  a.Timings.Items(0)->FlashStrength = 12;
  ASSERT_NO_THROW(anim_.PrepareAnimation(a));
  // Strength 12 at frame 1 now puts 14 in entry 0, so the tables were rebuilt.
  EXPECT_EQ(anim_.TargetFlash(0).Level, 14);
  TVeliskBoard board(96, 96);
  anim_.DrawAnimationFrame(board, 48, 48, 0);
  EXPECT_EQ(PatternAt(board, 10, 10), 0) << "the picture stays loaded";

  // Another name is loaded, and a missing picture raises.
  a.GraphicName = "Gone";
  EXPECT_THROW(anim_.PrepareAnimation(a), Error);
  // ClearAnimation forgets the name, so the next prepare reads "Cells" from disk again, now filled
  // with index 9.
  anim_.ClearAnimation();
  EXPECT_EQ(anim_.FileName(), "");
  WriteBattle("Cells", std::vector<uint8_t>(480 * 192, 9));
  a.GraphicName = "Cells";
  anim_.PrepareAnimation(a);
  anim_.DrawAnimationFrame(board, 48, 48, 0);
  EXPECT_EQ(IndexOf(board.Scanline(10)[10]), 9) << "read again after being cleared";
}

TEST_F(AnimationGraphicTest, FrameSoundsPlayForTheTimingsOfTheFollowingFrameNumber) {
  TLcfAnimationItem& a = AddAnimation(4);
  AddSound(a, 2, "Hit");
  AddSound(a, 2, "(OFF)");
  AddSound(a, 3, "Swing").Sound.Volume = 70;
  TLcfAnimationTimingItem& both = AddFlash(a, 2, TFlashScope::Target, 31, 31, 31, 31);
  both.Sound.Name = "Ring", both.Sound.Tempo = 120, both.Sound.Balance = 20;
  anim_.PrepareAnimation(a);
  // Called once to throw away the log up to this point.
  SoundsPlayed();
  anim_.PlayFrameSounds(1, system_);
  // PlayFrameSounds(1) plays the timings at frame 2 in list order and skips "(OFF)". Unset fields
  // read as volume 100, tempo 100 and balance 50.
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"Hit 100 100 50", "Ring 100 120 20"}));
  anim_.PlayFrameSounds(2, system_);
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"Swing 70 100 50"});
  // These look for timings at frames 0, 1 and 4, and the animation has none there.
  for (int f : {-1, 0, 3}) anim_.PlayFrameSounds(f, system_);
  EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(AnimationGraphicTest, EffectiveLengthIsTheLastTimingsFrameUpToTwenty) {
  const std::pair<std::vector<int>, int> cases[] = {
      {{}, 0}, {{3, 7}, 7}, {{5, 25}, 20}, {{30, 4}, 4} /* the last in the list, not the largest */};
  for (const auto& [frames, length] : cases) {
    database_->Animations.Clear();
    TLcfAnimationItem& a = AddAnimation(30);
    for (int f : frames) AddSound(a, f, "Hit");
    anim_.PrepareAnimation(a);
    EXPECT_EQ(anim_.EffectiveLength(), length) << ::testing::PrintToString(frames);
  }
}

}  // namespace
}  // namespace kestel
