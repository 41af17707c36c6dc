// Drawing the view through the map painter: tiles shifted by the view position and substituted,
// characters between the two tile passes, an above tile over a sprite.
#include <gtest/gtest.h>

#include <filesystem>

#include "presentation/TileFixture.h"
#include "world/WorldFixture.h"

namespace kestel {
namespace {

using testing::IndexOf;
using testing::Sub;
using testing::SubAt;
using testing::TestWorld;

class FieldDrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(w.dir.File("ChipSet"));
    std::filesystem::create_directories(w.dir.File("CharSet"));
    SaveIndexedPng(w.dir.File("ChipSet/Coded.png"), 480, 256, testing::CodedChipSet(),
                   testing::CodedPalette());
    SaveIndexedPng(w.dir.File("CharSet/Hero.png"), 288, 256, std::vector<uint8_t>(288 * 256, 7),
                   testing::CodedPalette());
    w.ChipSet().GraphicName = "Coded";
    w.ChipSet().UpperPassage[5] = 0x1F;  // drawn over the characters
    w.SetSize(40, 30);
    std::fill(w.unit.Upper.Cells.begin(), w.unit.Upper.Cells.end(), uint16_t{10002});  // blank
    w.unit.Upper.SetTile(6, 3, 10005);
    TLcfEventPageItem& hero = *w.AddEvent(6, 4).Pages.Items(0);
    hero.CharSetName = "Hero";
    w.Load(20, 20);
    // Cell 3 and 5 pixels across, row 2 exactly: column 4 starts at x 11, row 3 at y 16.
    w.map.SetScrollX(3 * 256 + 5 * 16);
    w.map.SetScrollY(2 * 256);
    board.SetSize(320, 240);
  }

  TestWorld w;
  TVeliskBoard board;
};

TEST_F(FieldDrawTest, TilesFollowTheViewAndItsSubstitutions) {
  w.map.DrawField(board, TFieldDrawState{});
  EXPECT_EQ(SubAt(board, 11, 16), Sub(24, 0));  // plain lower tile 0
  w.map.SubstituteTile(TTileLayer::Lower, 0, 3);
  w.map.DrawField(board, TFieldDrawState{});
  EXPECT_EQ(SubAt(board, 11, 16), Sub(30, 0));
  // A screen shake moves the whole view.
  TFieldDrawState shaken;
  shaken.ShakeX = 2;
  w.map.DrawField(board, shaken);
  EXPECT_EQ(SubAt(board, 13, 16), Sub(30, 0));
}

TEST_F(FieldDrawTest, ASpriteDrawsBetweenTheTilePasses) {
  w.map.DrawField(board, TFieldDrawState{});
  // The sprite stands on cell (6, 4): its bottom middle at (51, 48), 24 x 32 pixels.
  EXPECT_EQ(IndexOf(board.Scanline(40)[50]), 7) << "over the lower tiles";
  EXPECT_EQ(IndexOf(board.Scanline(20)[50]), testing::kTileFill) << "under the above tile";
  EXPECT_EQ(IndexOf(board.Scanline(20)[40]), 7) << "beside the above tile";
  // Moving the event moves the sprite; a character off the view is not drawn.
  w.Event(1).SetPosition(0, 30, 20);
  w.map.DrawField(board, TFieldDrawState{});
  EXPECT_NE(IndexOf(board.Scanline(40)[50]), 7);
}

TEST_F(FieldDrawTest, AnOpaqueMessageHidesTheLowerTilesOfItsRows) {
  // Row tops with the view on a cell edge: -16, 0, 16, ... 240. Pixel rows 8, 120 and 200 lie
  // under a window at the top, in the middle and at the bottom; the sprite stays drawn.
  const struct {
    int position;
    int hiddenY, shownY;
  } cases[] = {{0, 8, 120}, {1, 120, 200}, {2, 200, 8}, {-1, -1, 120}};
  for (const auto& c : cases) {
    TFieldDrawState state;
    state.CoveringMessage = c.position;
    w.map.DrawField(board, state);
    if (c.hiddenY >= 0) {
      EXPECT_NE(SubAt(board, 91, c.hiddenY - c.hiddenY % 16), Sub(24, 0)) << c.position;
    }
    EXPECT_EQ(SubAt(board, 91, c.shownY - c.shownY % 16), Sub(24, 0))
        << c.position;
  }
  TFieldDrawState top;
  top.CoveringMessage = 0;
  w.map.DrawField(board, top);
  EXPECT_EQ(IndexOf(board.Scanline(40)[50]), 7) << "characters are not hidden";
}

}  // namespace
}  // namespace kestel
