// `kestel-data animation`: the contact sheet's layout, frames and flash marks, its errors; and
// the demo game's animations, which must stay within their picture and name sounds it has.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "common/FileUtils.h"
#include "kit/VeliskImage.h"
#include "presentation/AnimationFixture.h"
#include "presentation/GR_Animation.h"

namespace kestel {
namespace {

using namespace testing;

// Layout of the sheet: tiles of 240 x 180 with a 16-row label strip, 4 pixels apart, five across.
constexpr int kTileW = 240, kTileH = 180, kLabelH = 16, kGap = 4;

// Reads the whole file's bytes into a string.
std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

struct Rgb {
  int r, g, b;
};
// Rows are Width x 3 bytes with no padding, in the order red, green, blue; the wider size_t keeps
// the offset from overflowing int.
Rgb PixelAt(const TVeliskBitmap& picture, int x, int y) {
  const uint8_t* p = &picture.Pixels[(size_t(y) * picture.Width + x) * 3];
  return {p[0], p[1], p[2]};
}

class AnimationSheetTest : public AnimationFixture {};

TEST_F(AnimationSheetTest, ContactSheetShowsEveryFrameNumberedWithItsFlashes) {
  const std::string tool = std::string(KESTEL_BINARY_DIR) + "/bin/kestel-data";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "kestel-data not built";
  TLcfAnimationItem& a = AddAnimation(7);
  for (int f = 0; f < 7; ++f) AddCell(a, f, f, 0, 0);
  AddCell(a, 6, 9, 100, 0);  // partly outside its tile: cut off, not spilling into the next
  AddFlash(a, 3, TFlashScope::Target, 31, 0, 0, 31);
  database_->SaveToFile(game_.File(TLcfGameDatabase::kFileName));
  const std::string game = game_.Path();
  auto run = [&](const std::string& args) {
    // std::system returns a wait status, and WEXITSTATUS takes the exit code from it. Output goes
    // to out.txt and errors to err.txt in the game folder.
    return WEXITSTATUS(std::system((tool + " animation " + args + " >" + game + "out.txt 2>" + game + "err.txt").c_str()));
  };

  ASSERT_EQ(run("1 " + game + "sheet.png --game " + game), 0);
  const TVeliskBitmap sheet = LoadImageFile(game + "sheet.png");
  ASSERT_EQ(sheet.BitsPerPixel, 24);
  // A leading gap, then five tiles each followed by a gap: 4 + 5 x 244 = 1224 wide. Two rows of
  // 200 give 4 + 2 x 200 = 404 high.
  EXPECT_EQ(sheet.Width, kGap + 5 * (kTileW + kGap));
  EXPECT_EQ(sheet.Height, kGap + 2 * (kTileH + kLabelH + kGap));
  for (int f = 0; f < 7; ++f) {
    SCOPED_TRACE(f);
    // Frame f lies in tile column f % 5 and tile row f / 5.
    const int left = kGap + f % 5 * (kTileW + kGap), top = kGap + f / 5 * (kTileH + kLabelH + kGap);
    // The frame's cell sits on the tile's middle, in its own colour.
    const Rgb body = PixelAt(sheet, left + kTileW / 2 + 20, top + kTileH / 2 + 20);
    // The pattern number plus one is read back from the top bits of the red channel.
    EXPECT_EQ(body.r >> 3, f + 1);
    EXPECT_EQ(body.g >> 2, 0);
    // A number in white in the label strip.
    bool label = false;
    for (int y = top + kTileH; y < top + kTileH + kLabelH; ++y)
      for (int x = left; x < left + 20; ++x) label = label || PixelAt(sheet, x, y).r == 255;
    EXPECT_TRUE(label);
    // The flash at frame 3 reaches back one frame and on to the end: a red swatch from frame 2.
    bool red = false;
    for (int y = top + kTileH; y < top + kTileH + kLabelH; ++y)
      for (int x = left + 20; x < left + 80; ++x) {
        const Rgb p = PixelAt(sheet, x, y);
        red = red || (p.r > 200 && p.g < 50);
      }
    EXPECT_EQ(red, f >= 2) << "target flash mark";
  }
  // row2 is the middle height of the second tile row, and tile7 is the left edge of that row's
  // second tile, where frame index 6 is drawn.
  const int row2 = kGap + kTileH + kLabelH + kGap + 90, tile7 = kGap + kTileW + kGap;
  // Pattern 9, index 10, is shifted 100 to the right, so it reaches the tile's last column.
  EXPECT_EQ(PixelAt(sheet, tile7 + kTileW - 1, row2).r >> 3, 10) << "frame 7's second cell";
  const Rgb gap = PixelAt(sheet, tile7 + kTileW + 1, row2);
  // One pixel past the tile lies in the black gap, which shows the cell was cut at the tile's
  // edge.
  EXPECT_EQ(gap.r + gap.g + gap.b, 0) << "cut at the tile's edge";
  EXPECT_NE(ReadText(game + "out.txt").find("7 frames"), std::string::npos);

  // Exit code 1 means the animation could not be made; 2 means the arguments are wrong, such as a
  // number that is not numeric or a missing output path.
  EXPECT_EQ(run("2 " + game + "x.png --game " + game), 1);
  EXPECT_NE(ReadText(game + "err.txt").find("Invalid Name Of Battle Animations 2"), std::string::npos);
  EXPECT_EQ(run("one " + game + "x.png --game " + game), 2);
  EXPECT_EQ(run("1"), 2);
  a.GraphicName = "Missing";
  database_->SaveToFile(game_.File(TLcfGameDatabase::kFileName));
  EXPECT_EQ(run("1 " + game + "x.png --game " + game), 1);
  // When the picture is missing, no output file is left behind.
  EXPECT_FALSE(std::filesystem::exists(game + "x.png"));
}

TEST(DemoAnimationTest, CellsStayOnTheirPictureAndSoundsExist) {
  const std::string game = std::string(KESTEL_BINARY_DIR) + "/games/demo/";
  if (!std::filesystem::exists(game + TLcfGameDatabase::kFileName)) GTEST_SKIP() << "demo game not built";
  TLcfGameDatabase db;
  db.LoadDatabase(game);
  const TResourceFinder resources(game, "");
  ASSERT_GE(db.Animations.Count(), 3);
  for (int i = 0; i < db.Animations.Count(); ++i) {
    const TLcfAnimationItem& a = *db.Animations.Items(i);
    SCOPED_TRACE(a.Name);
    TLcfAnimationGraphic graphic(resources);
    ASSERT_NO_THROW(graphic.PrepareAnimation(a));
    TVeliskSheet& sheet = graphic.Sheet();
    EXPECT_GT(a.Frames.Count(), 0);
    for (int f = 0; f < a.Frames.Count(); ++f)
      for (int c = 0; c < a.Frames.Items(f)->Cells.Count(); ++c) {
        const TRect r = TLcfAnimationGraphic::PatternRect(a.Frames.Items(f)->Cells.Items(c)->CellIndex);
        // Every cell's pattern must fit inside the loaded picture and must not be blank.
        ASSERT_TRUE(r.Left >= 0 && r.Right <= sheet.Width() && r.Bottom <= sheet.Height()) << "frame " << f + 1;
        EXPECT_FALSE(sheet.IsBlank(r)) << "frame " << f + 1 << " shows an empty pattern";
      }
    bool flashes = false;
    for (int t = 0; t < a.Timings.Count(); ++t) {
      const TLcfAnimationTimingItem& timing = *a.Timings.Items(t);
      // Timing frames count from 1 and must not pass the last frame.
      EXPECT_TRUE(timing.Frame >= 1 && timing.Frame <= a.Frames.Count()) << timing.Frame;
      flashes = flashes || timing.FlashScope != TFlashScope::None;
      // "(OFF)" names no sound, so the file lookup is skipped.
      if (timing.Sound.Name == "(OFF)") continue;
      const std::string path = resources.FindResourceFile(timing.Sound.Name, "Sound", TResourceKind::Sound);
      EXPECT_TRUE(FileExists(path)) << timing.Sound.Name;
    }
    EXPECT_TRUE(flashes);
  }
}

}  // namespace
}  // namespace kestel
