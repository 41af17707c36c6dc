// Character sprites: source rectangles, placement, bush modes with transparency, greying, and
// the case-blind cache with its purge rule.
#include <gtest/gtest.h>

#include "common/Error.h"
#include "presentation/GR_CharSet.h"
#include "presentation/TileFixture.h"

namespace kestel {
namespace {

// Each 24 x 32 frame of the test charset is filled with 1 + column + 12 x row of frames, except
// the last frame (character 7, direction 3, frame 2), which is empty.
std::vector<uint8_t> CodedCharSet() {
  std::vector<uint8_t> px(288 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 288; ++x) {
      const int fx = x / 24, fy = y / 32;
      px[y * 288 + x] = (fx == 11 && fy == 7) ? 0 : static_cast<uint8_t>(1 + fx + fy * 12);
    }
  return px;
}

class CharSetGraphicTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder.WriteCharSet("Hero", CodedCharSet());
    board.SetSize(80, 80);
  }
  int IndexAt(int x, int y) const { return testing::IndexOf(board.Scanline(y)[x]); }
  int RedAt(int x, int y) const { return board.Scanline(y)[x] >> 11; }

  testing::TileFolder folder;
  TLcfCharSetGraphic chars{folder.resources};
  TVeliskBoard board;
};

TEST(CharSetSourceTest, FramesWalkZeroOneTwoOne) {
  struct Case {
    int charIndex, direction, frame;
    TRect expected;
  };
  const Case cases[] = {
      {0, 0, 0, Bounds(0, 0, 24, 32)},     {0, 0, 1, Bounds(24, 0, 24, 32)},
      {0, 0, 3, Bounds(24, 0, 24, 32)},    {3, 1, 2, Bounds(264, 32, 24, 32)},
      {5, 2, 0, Bounds(72, 192, 24, 32)},  {7, 3, 3, Bounds(240, 224, 24, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.charIndex << " " << c.direction << " " << c.frame);
    EXPECT_EQ(TLcfCharSetGraphic::SourceRect(c.charIndex, c.direction, c.frame), c.expected);
  }
}

TEST_F(CharSetGraphicTest, DrawsTheFrameAboveItsBottomMiddle) {
  const int sheet = chars.AcquireCharSet("Hero");
  // Character 5, direction 2, frame 3: frame column 4, frame row 6.
  chars.DrawCharacter(board, 40, 50, TLcfCharSetGraphic::kBushNone, 3, 2, 5, sheet);
  const int index = 1 + 4 + 6 * 12;
  EXPECT_EQ(IndexAt(28, 18), index);
  EXPECT_EQ(IndexAt(51, 49), index);
  EXPECT_EQ(board.Scanline(17)[28], 0);
  EXPECT_EQ(board.Scanline(50)[28], 0);
  EXPECT_EQ(board.Scanline(18)[27], 0);
  EXPECT_EQ(board.Scanline(18)[52], 0);

  // Out-of-range arguments draw nothing.
  board.Clear();
  for (int mode : {4, -1}) chars.DrawCharacter(board, 40, 50, mode, 0, 0, 0, sheet);
  chars.DrawCharacter(board, 40, 50, 0, 0, 0, 0, sheet + 1);
  chars.DrawCharacter(board, 40, 50, 0, 0, 0, 8, sheet);
  chars.DrawCharacter(board, 40, 50, 0, 0, 4, 0, sheet);
  chars.DrawCharacter(board, 40, 50, 0, 4, 0, 0, sheet);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(board.Scanline(y)[x], 0) << x << ", " << y;
}

TEST_F(CharSetGraphicTest, BushModesDrawTheLowerRowsAtHalfOpacity) {
  const int sheet = chars.AcquireCharSet("Hero");
  chars.TransparencyLevel = 7;  // opacity 45, half 22
  // Character 2, direction 2, frame 0 is index 31: full red on black.
  const int full = (46 * 31) / 256, half = (23 * 31) / 256;
  struct Case {
    int mode;
    int firstHalfRow;  // rows from here to 31 are at half opacity
    bool allHalf;
  };
  const Case cases[] = {{0, 32, false}, {1, 21, false}, {2, 16, false}, {3, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    board.Clear();
    chars.DrawCharacter(board, 40, 50, c.mode, 0, 2, 2, sheet);
    for (int row = 0; row < 32; ++row)
      EXPECT_EQ(RedAt(30, 18 + row), row >= c.firstHalfRow || c.allHalf ? half : full) << row;
    EXPECT_EQ(RedAt(30, 17), 0);
    EXPECT_EQ(RedAt(30, 50), 0);
  }
  EXPECT_EQ(full, 5);
  EXPECT_EQ(half, 2);
}

TEST_F(CharSetGraphicTest, TransparentFlagAndGreyingApplyToTheSheet) {
  const int sheet = chars.AcquireCharSet("Hero");
  board.FillColor(board.BoundsRect(), 0xFFFFFF);
  const uint16_t white = board.Scanline(0)[0];
  chars.DrawCharacter(board, 40, 50, 0, 2, 3, 7, sheet);  // the empty frame
  EXPECT_EQ(board.Scanline(30)[40], 0);
  chars.Transparent = true;
  board.FillColor(board.BoundsRect(), 0xFFFFFF);
  chars.DrawCharacter(board, 40, 50, 0, 2, 3, 7, sheet);
  EXPECT_EQ(board.Scanline(30)[40], white);

  chars.Greyed = true;
  chars.DrawCharacter(board, 40, 50, 0, 0, 2, 2, sheet);  // pure red becomes grey
  const uint16_t grey = board.Scanline(30)[40];
  EXPECT_EQ(grey >> 11, 9);
  EXPECT_EQ((grey >> 5) & 63, 18);
  chars.Greyed = false;
  chars.DrawCharacter(board, 40, 50, 0, 0, 2, 2, sheet);
  EXPECT_EQ(board.Scanline(30)[40], 31 << 11);

  chars.TransparencyLevel = 3;
  chars.ClearCache();
  EXPECT_EQ(chars.Count(), 0);
  EXPECT_FALSE(chars.Transparent);
  EXPECT_FALSE(chars.Greyed);
  EXPECT_EQ(chars.TransparencyLevel, 0);
}

TEST_F(CharSetGraphicTest, NamesDifferingInCaseShareOneSheet) {
  const int a = chars.AcquireCharSet("Hero");
  EXPECT_EQ(chars.AcquireCharSet("HERO"), a);
  EXPECT_EQ(chars.AcquireCharSet("hero"), a);
  EXPECT_EQ(chars.FindCharSet("hErO"), a);
  EXPECT_EQ(chars.FindCharSet("Heroes"), -1);
  EXPECT_EQ(chars.Count(), 1);
}

TEST_F(CharSetGraphicTest, AFailedLoadStaysCachedCleared) {
  EXPECT_THROW(chars.AcquireCharSet("Nobody"), FileError);
  ASSERT_EQ(chars.Count(), 1);
  EXPECT_EQ(chars.Name(0), "Nobody");
  EXPECT_TRUE(chars.InUse(0));
  folder.WriteCharSet("Nobody", CodedCharSet());
  EXPECT_EQ(chars.AcquireCharSet("Nobody"), 0);  // no retry
  EXPECT_EQ(chars.CharSheet(0).Pixels()[0], 0);
}

TEST_F(CharSetGraphicTest, PurgeRemovesIdleSheetsOnlyWhileTwentyOrMoreAreCached) {
  // `count` entries C0, C1, ... (their pictures are missing, so each stays cached cleared),
  // then the ones for which `idle` is false acquired again.
  auto fill = [&](int count, auto idle) {
    chars.ClearCache();
    for (int i = 0; i < count; ++i) {
      try {
        chars.AcquireCharSet("C" + std::to_string(i));
      } catch (const FileError&) {
      }
    }
    chars.MarkAllIdle();
    for (int i = 0; i < count; ++i)
      if (!idle(i)) chars.AcquireCharSet("C" + std::to_string(i));
  };
  auto names = [&] {
    std::string s;
    for (int i = 0; i < chars.Count(); ++i) s += chars.Name(i) + (chars.InUse(i) ? "" : "*") + " ";
    return s;
  };

  // 25 cached, 10 idle (every odd entry up to 19): the first six idle ones go, leaving 19.
  fill(25, [](int i) { return i % 2 == 1 && i < 20; });
  chars.PurgeIdle();
  EXPECT_EQ(chars.Count(), 19);
  EXPECT_EQ(names(),
            "C0 C2 C4 C6 C8 C10 C12 C13* C14 C15* C16 C17* C18 C19* C20 C21 C22 C23 C24 ");

  // Fewer than 20: nothing goes.
  fill(19, [](int i) { return true; });
  chars.PurgeIdle();
  EXPECT_EQ(chars.Count(), 19);

  // The last entry stays even when idle.
  fill(20, [](int i) { return i == 19; });
  chars.PurgeIdle();
  EXPECT_EQ(chars.Count(), 20);
  fill(21, [](int i) { return true; });
  chars.PurgeIdle();
  EXPECT_EQ(chars.Count(), 19);
  EXPECT_EQ(chars.Name(0), "C2");
  EXPECT_EQ(chars.Name(18), "C20");
}

}  // namespace
}  // namespace kestel
