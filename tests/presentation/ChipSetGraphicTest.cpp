// Tile rendering: chip indexes, analysis flags, water, animated tiles, autotiles, plain tiles
// and loading, read back from a chipset whose sub-tiles name themselves.
#include <gtest/gtest.h>

#include "common/Error.h"
#include "kit/VeliskPng.h"
#include "data/LD_ChipSet.h"
#include "presentation/GR_ChipSet.h"
#include "presentation/TileFixture.h"

namespace kestel {
namespace {

using testing::Names;
using testing::QuartersAt;
using testing::Sub;
using testing::SubAt;

class ChipSetGraphicTest : public ::testing::Test {
protected:
  void SetUp() override {
    record.Clear();
    record.GraphicName = "Coded";
    chips.SetChipSet(&record);
  }
  // Draws one tile on a fresh board and reads back its four quarters.
  std::array<std::string, 4> Draw(int id, int counter = 0) {
    board.SetSize(16, 16);
    chips.DrawTile(board, 0, 0, id, counter);
    return QuartersAt(board, 0, 0);
  }
  // The x of the top-left sub-tile drawn for `id`.
  int FirstX(int id, int counter) {
    board.SetSize(16, 16);
    chips.DrawTile(board, 0, 0, id, counter);
    return SubAt(board, 0, 0) & 0xFF;
  }

  testing::TileFolder folder;
  TLcfChipSetItem record;
  TLcfChipSetGraphic chips{folder.resources};
  TVeliskBoard board;
};

TEST(ChipSetIndexTest, TileIdsSelectKindAndChipIndex) {
  struct Case {
    int id;
    TTileKind kind;
    int lower, upper;
  };
  const Case cases[] = {
      {0, TTileKind::Water, 0, -1},       {1999, TTileKind::Water, 1, -1},
      {2999, TTileKind::Water, 2, -1},    {3000, TTileKind::Animated, 3, -1},
      {3149, TTileKind::Animated, 5, -1}, {3150, TTileKind::None, -1, -1},
      {4000, TTileKind::Autotile, 6, -1}, {4599, TTileKind::Autotile, 17, -1},
      {4600, TTileKind::None, -1, -1},    {5000, TTileKind::Lower, 18, -1},
      {5143, TTileKind::Lower, 161, -1},  {5144, TTileKind::None, -1, -1},
      {10000, TTileKind::Upper, -1, 0},   {10143, TTileKind::Upper, -1, 143},
      {10200, TTileKind::Upper, -1, 143}, {19999, TTileKind::Upper, -1, 143},
      {20000, TTileKind::None, -1, -1},   {-1, TTileKind::None, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(TLcfChipSetGraphic::KindOf(c.id), c.kind);
    EXPECT_EQ(TLcfChipSetGraphic::LowerChipIndex(c.id), c.lower);
    EXPECT_EQ(TLcfChipSetGraphic::UpperChipIndex(c.id), c.upper);
  }
}

TEST_F(ChipSetGraphicTest, AnalysisFindsSourcesAndBlankAndSolidTiles) {
  EXPECT_EQ(chips.LowerSource(18), Sub(24, 0));       // plain tile 0
  EXPECT_EQ(chips.LowerSource(18 + 7), Sub(26, 2));   // tile 7: second row
  EXPECT_EQ(chips.LowerSource(18 + 96), Sub(36, 0));  // tile 96: second column block
  EXPECT_EQ(chips.LowerSource(161), Sub(46, 14));     // tile 143
  EXPECT_EQ(chips.LowerSource(6 + 4), Sub(12, 0));    // autotile block 4
  EXPECT_EQ(chips.UpperSource(0), Sub(36, 16));
  EXPECT_EQ(chips.UpperSource(48), Sub(48, 0));
  EXPECT_EQ(chips.UpperSource(143), Sub(58, 30));

  EXPECT_TRUE(chips.LowerBlank(19));
  EXPECT_FALSE(chips.LowerSolid(19));
  EXPECT_FALSE(chips.LowerBlank(20));  // one zero pixel: neither blank nor solid
  EXPECT_FALSE(chips.LowerSolid(20));
  EXPECT_TRUE(chips.UpperBlank(2));
  EXPECT_FALSE(chips.UpperBlank(3));

  EXPECT_TRUE(chips.IsSolidTile(0));     // water
  EXPECT_TRUE(chips.IsSolidTile(4046));  // autotile
  EXPECT_TRUE(chips.IsSolidTile(5000));
  EXPECT_FALSE(chips.IsSolidTile(5001));
  EXPECT_FALSE(chips.IsSolidTile(5002));
  EXPECT_FALSE(chips.IsSolidTile(-1));
  EXPECT_FALSE(chips.IsSolidTile(100000));
}

TEST_F(ChipSetGraphicTest, WaterFramesFollowSpeedAndType) {
  struct Case {
    int type, speed;
    std::array<int, 6> x;  // first sub-tile x at counters 0, 12, 24, 48, 72, 96
  };
  const Case cases[] = {
      {0, 0, {0, 0, 2, 4, 2, 0}},  // frames 1, 2, 3, 2 every 24 counts
      {0, 1, {0, 2, 4, 0, 4, 0}},  // every 12 counts
      {1, 0, {0, 0, 2, 4, 0, 2}},  // frames 1, 2, 3
      {2, 1, {0, 2, 4, 2, 0, 4}},
  };
  const int counters[] = {0, 12, 24, 48, 72, 96};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " speed " << c.speed);
    chips.SetAnimation(c.type, c.speed);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(FirstX(0, counters[i]), c.x[i]) << "counter " << counters[i];
  }
  // Frames 0, 16, 32, 16 pixels along at 0, 24, 48, 72 when slow with type 0.
  chips.SetAnimation(0, 0);
  EXPECT_EQ(Draw(0, 72), Names({Sub(2, 8), Sub(3, 8), Sub(2, 9), Sub(3, 9)}));
}

TEST_F(ChipSetGraphicTest, WaterPatternsKindsAndReplacementPieces) {
  struct Case {
    int id;
    std::array<uint16_t, 4> q;
  };
  const Case cases[] = {
      {0, {Sub(0, 8), Sub(1, 8), Sub(0, 9), Sub(1, 9)}},
      {1, {Sub(0, 6), Sub(1, 8), Sub(0, 9), Sub(1, 9)}},   // inner corner top-left
      {16, {Sub(0, 2), Sub(1, 8), Sub(0, 3), Sub(1, 9)}},  // left edge
      {34, {Sub(0, 0), Sub(1, 4), Sub(0, 3), Sub(1, 9)}},
      {46, {Sub(0, 0), Sub(1, 0), Sub(0, 1), Sub(1, 1)}},
      {49, {Sub(0, 0), Sub(1, 0), Sub(0, 1), Sub(1, 1)}},
      {1034, {Sub(6, 0), Sub(7, 4), Sub(6, 3), Sub(1, 9)}},  // second kind: own edges, shared centre
      {2034, {Sub(0, 0), Sub(1, 4), Sub(0, 3), Sub(1, 15)}},  // deep: own centre
      {2049, {Sub(0, 12), Sub(1, 12), Sub(0, 13), Sub(1, 13)}},
      {50 * 9, {Sub(0, 10), Sub(1, 8), Sub(0, 9), Sub(1, 11)}},          // bits 1 and 8
      {1000 + 50 * 6, {Sub(0, 8), Sub(1, 10), Sub(0, 11), Sub(1, 9)}},  // bits 2 and 4
      {2000 + 50 * 15, {Sub(0, 12), Sub(1, 12), Sub(0, 13), Sub(1, 13)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Draw(c.id), Names(c.q));
  }
}

TEST_F(ChipSetGraphicTest, AnimatedTilesStepEverySixCountsWhateverTheChipSetSays) {
  chips.SetAnimation(1, 1);
  const int expectedY[] = {8, 8, 10, 12, 14, 8};
  const int counters[] = {0, 5, 6, 12, 18, 24};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Draw(3050, counters[i]),
              Names({Sub(8, expectedY[i]), Sub(9, expectedY[i]), Sub(8, expectedY[i] + 1),
                     Sub(9, expectedY[i] + 1)}))
        << "counter " << counters[i];
  }
}

TEST_F(ChipSetGraphicTest, AutotilePatternsComposeTheirSubTiles) {
  // Block 5 starts at sub-tile (18, 0).
  auto at = [](int x, int y) { return Sub(18 + x, y); };
  struct Case {
    int pattern;
    std::array<uint16_t, 4> q;
  };
  const Case cases[] = {
      {0, {at(2, 4), at(3, 4), at(2, 5), at(3, 5)}},
      {15, {at(4, 0), at(5, 0), at(4, 1), at(5, 1)}},  // all four inner corners
      {16, {at(0, 4), at(1, 4), at(0, 5), at(1, 5)}},
      {19, {at(0, 4), at(5, 0), at(0, 5), at(5, 1)}},
      {34, {at(0, 2), at(1, 2), at(0, 3), at(1, 3)}},
      {35, {at(0, 2), at(1, 2), at(0, 3), at(5, 1)}},
      {42, {at(0, 2), at(5, 2), at(0, 3), at(5, 3)}},
      {46, {at(0, 2), at(5, 2), at(0, 7), at(5, 7)}},
      {47, {at(2, 4), at(3, 4), at(2, 5), at(3, 5)}},
      {48, {at(2, 4), at(3, 4), at(2, 5), at(3, 5)}},
      {49, {at(0, 0), at(1, 0), at(0, 1), at(1, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Draw(4000 + 5 * 50 + c.pattern), Names(c.q));
  }
  // The first block sits below the water.
  EXPECT_EQ(Draw(4000), Names({Sub(2, 20), Sub(3, 20), Sub(2, 21), Sub(3, 21)}));
}

TEST_F(ChipSetGraphicTest, PlainAndUpperTilesClampAndSkipBlankWhileTransparent) {
  EXPECT_EQ(Draw(10200), Names({Sub(58, 30), Sub(59, 30), Sub(58, 31), Sub(59, 31)}));
  EXPECT_EQ(Draw(5007), Names({Sub(26, 2), Sub(27, 2), Sub(26, 3), Sub(27, 3)}));

  // Blank tiles leave what lies behind; out-of-range IDs draw nothing.
  const uint16_t behind = Rgb565(255, 255, 255);
  for (int id : {5001, 10002, 20000, 65535, 3150, 4600, 5144, -1}) {
    SCOPED_TRACE(id);
    chips.SetTransparent(true);
    board.SetSize(16, 16);
    board.FillColor(board.BoundsRect(), 0xFFFFFF);
    chips.DrawTile(board, 0, 0, id, 0);
    EXPECT_EQ(board.Scanline(7)[7], behind);
  }
  // Opaque, a blank tile is drawn in colour 0.
  chips.SetTransparent(false);
  board.FillColor(board.BoundsRect(), 0xFFFFFF);
  chips.DrawTile(board, 0, 0, 5001, 0);
  EXPECT_EQ(board.Scanline(7)[7], 0);
}

TEST_F(ChipSetGraphicTest, DoubleSizeScalesEveryQuarter) {
  board.SetSize(32, 32);
  chips.DrawTile(board, 0, 0, 4000 + 5 * 50 + 46, 0, 32);
  // Each source pixel covers two board pixels: the coded pair sits at x and x + 2.
  auto at = [&](int x, int y) {
    return std::pair(testing::IndexOf(board.Scanline(y)[x]) - 1,
                     testing::IndexOf(board.Scanline(y)[x + 2]) - 61);
  };
  EXPECT_EQ(at(0, 0), std::pair(18, 2));
  EXPECT_EQ(at(16, 0), std::pair(23, 2));
  EXPECT_EQ(at(16, 16), std::pair(23, 7));
}

TEST_F(ChipSetGraphicTest, OpacityLevelBlendsTileEvents) {
  chips.SetOpacityLevel(7);
  EXPECT_EQ(chips.Sheet().Opacity, 45);
  chips.SetOpacityLevel(0);
  EXPECT_EQ(chips.Sheet().Opacity, 255);
  chips.SetOpacityLevel(20);
  EXPECT_EQ(chips.Sheet().Opacity, 0);
}

TEST_F(ChipSetGraphicTest, LoadsOnlyWhenTheNameChangesAndRetriesAfterAFailure) {
  // Same name: the picture on disk is not read again.
  folder.WriteChipSet("Coded", std::vector<uint8_t>(480 * 256, 0));
  chips.LoadChipSet("Coded");
  EXPECT_TRUE(chips.IsSolidTile(5000));

  try {
    chips.LoadChipSet("Missing");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("Missing"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(chips.IsSolidTile(5000));  // cleared
  EXPECT_TRUE(chips.LowerBlank(18));
  EXPECT_EQ(chips.FileName(), "");

  // A damaged picture also leaves the sheet cleared, and the next load retries.
  folder.dir.Write("ChipSet/Broken.png", "\x89PNG\r\n\x1a\n-broken");
  EXPECT_THROW(chips.LoadChipSet("Broken"), Error);
  folder.WriteChipSet("Broken", testing::CodedChipSet());
  chips.LoadChipSet("Broken");
  EXPECT_TRUE(chips.IsSolidTile(5000));

  // A smaller picture fills the top-left corner; the rest stays index 0.
  SaveIndexedPng(folder.dir.Path() + "ChipSet/Small.png", 208, 20, std::vector<uint8_t>(208 * 20, 9),
                 testing::CodedPalette());
  chips.LoadChipSet("Small");
  EXPECT_TRUE(chips.IsSolidTile(5000));    // (192, 0) lies inside
  EXPECT_FALSE(chips.IsSolidTile(0));      // water reaches below row 20
  EXPECT_FALSE(chips.LowerBlank(18 + 6));  // (192, 16): four rows inside
  EXPECT_FALSE(chips.LowerSolid(18 + 6));
  EXPECT_TRUE(chips.LowerBlank(18 + 12));  // (192, 32)
  chips.SetChipSet(nullptr);
  EXPECT_EQ(chips.FileName(), "");
  EXPECT_FALSE(chips.IsSolidTile(0));
}

}  // namespace
}  // namespace kestel
