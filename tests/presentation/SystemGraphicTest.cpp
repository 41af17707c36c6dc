// The window skin and the text renderer, mostly as golden pictures drawn with a painted skin.
// Regenerate with KESTEL_UPDATE_GOLDENS=1 and look at every changed picture before committing.
#include "presentation/GR_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "SkinFixture.h"
#include "common/Error.h"
#include "presentation/ExFont.h"
#include "support/LanguageSamples.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using namespace testing;

// The Debian fonts without whatever the environment adds.
TFontFiles PackageFonts() {
  ScopedEnv a("KESTEL_FONT_TAVRIN", nullptr), b("KESTEL_FONT_SARDEL", nullptr);
  return DefaultFontFiles();
}

class SystemGraphicTest : public ::testing::Test {
protected:
  explicit SystemGraphicTest(TFontFiles fonts = PackageFonts())
      : resources_(game_.Path(), ""), graphic_(resources_, codePage_, std::move(fonts)) {
    PaintSkin(graphic_.Skin());
  }

  // A target with the skin's palette, filled with index 1 so untouched pixels show.
  TVeliskSheet& Target(int width, int height) {
    target_.SetSize(width, height);
    target_.Palette = graphic_.Skin().Palette;
    target_.SetPaletteEntry(1, 255, 0, 255);
    target_.FillIndex(target_.BoundsRect(), 1);
    return target_;
  }
  int Changed() const {
    int n = 0;
    for (int y = 0; y < target_.Height(); ++y)
      for (int x = 0; x < target_.Width(); ++x) n += target_.Scanline(y)[x] != 1;
    return n;
  }
  void RequireFonts() {
    if (!graphic_.Fonts().Available(0)) GTEST_SKIP() << "no text font installed";
  }

  TempDir game_;
  TResourceFinder resources_;
  TCodePage codePage_{932};
  TLcfSystemGraphic graphic_;
  TVeliskSheet target_;
};

TEST_F(SystemGraphicTest, WindowFramesStretchedAndTiled) {
  TVeliskSheet& t = Target(136, 48);
  graphic_.DrawWindowFrame(t, 0, 0, 16, 16);   // corners only
  graphic_.DrawWindowFrame(t, 18, 0, 24, 24);  // one edge piece each side, the odd one
  graphic_.DrawWindowFrame(t, 44, 0, 23, 37);  // odd sizes
  graphic_.DrawWindowFrame(t, 69, 0, 7, 7);    // background only
  graphic_.TileBackground = true;
  graphic_.DrawWindowFrame(t, 78, 0, 37, 29);
  graphic_.DrawWindowFrame(t, 78, 31, 56, 16);
  graphic_.DrawWindowFrame(t, 130, 40, 20, 20);  // clipped at the sheet's edges
  ExpectGoldenSheet(t, "window_frames.png");
}

TEST_F(SystemGraphicTest, EdgePiecesByWidth) {
  // Width 16: no top edge piece at x 8; width 24: one piece, (48, 0).
  TVeliskSheet& t = Target(40, 16);
  graphic_.DrawWindowFrame(t, 0, 0, 16, 16);
  EXPECT_NE(t.Scanline(0)[8], skin::kEdge + 1);
  EXPECT_NE(t.Scanline(0)[8], skin::kEdge);
  graphic_.DrawWindowFrame(t, 16, 0, 24, 16);
  EXPECT_EQ(t.Scanline(0)[16 + 8], skin::kEdge + 1);
  EXPECT_EQ(t.Scanline(0)[16 + 15], skin::kEdge + 1);
}

TEST_F(SystemGraphicTest, FramesPartlyOutsideKeepTheirOffsets) {
  for (bool tile : {false, true}) {
    graphic_.TileBackground = tile;
    TVeliskSheet whole(40, 30);
    graphic_.DrawWindowFrame(whole, 0, 0, 37, 27);
    TVeliskSheet& t = Target(20, 16);
    graphic_.DrawWindowFrame(t, -10, -5, 37, 27);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(t.Scanline(y)[x], whole.Scanline(y + 5)[x + 10]) << x << "," << y;
    graphic_.DrawWindowFrame(t, 25, 20, 37, 27);  // wholly outside
    graphic_.DrawWindowFrame(t, -40, 0, 37, 27);
  }
}

TEST_F(SystemGraphicTest, Cursors) {
  TVeliskSheet& t = Target(96, 40);
  graphic_.DrawCursor(t, Bounds(0, 0, 16, 16), 0);
  graphic_.DrawCursor(t, Bounds(18, 0, 40, 24), 1);
  graphic_.DrawCursor(t, Bounds(60, 0, 23, 13), 0);
  graphic_.DrawCursor(t, Bounds(86, 0, 7, 30), 0);  // too narrow: nothing
  graphic_.DrawCursor(t, Bounds(0, 26, 32, 8), 1);
  ExpectGoldenSheet(t, "cursors.png");
}

TEST_F(SystemGraphicTest, ExFontCodesAndDollars) {
  TVeliskSheet& t = Target(72, 16);
  // "$A" and "$b" are icons 12 wide; "$$" a dollar 6 wide; "$" at the end a dollar too.
  EXPECT_EQ(graphic_.DrawText(t, 0, 0, "$A$b$$5$", 0), 42);
  if (!graphic_.Fonts().Available(0)) return;  // the icons were checked; the dollars need a font
  ExpectGoldenSheet(t, "text_exfont.png");
}

TEST_F(SystemGraphicTest, AdvanceAndByteRules) {
  struct Case {
    std::string text;
    int advance;
  };
  const Case cases[] = {
      {"$A", 12},          {"$$", 6},           {"$", 6},   {"\x01", 3},
      {"A\x01" "B", 15},   {"ab", 12},          {"\x82\xa0", 12},  // あ
      {"\x82", 6},         // a lead byte at the end: one blank cell
      {"\xb6\xc0", 12},    // half-width katakana are single bytes
      {"$1", 12},          // "$" before a digit is a dollar, then the digit
  };
  for (const Case& c : cases) {
    TVeliskSheet& t = Target(100, 16);
    EXPECT_EQ(graphic_.DrawText(t, 10, 0, c.text, 0), 10 + c.advance) << c.text;
  }
}

TEST_F(SystemGraphicTest, TextInTwoColoursWithShadow) {
  RequireFonts();
  TVeliskSheet& t = Target(120, 32);
  graphic_.DrawText(t, 2, 0, "Kestel 12px", 0);
  graphic_.DrawText(t, 2, 14, "Kestel 12px", 13);
  ExpectGoldenSheet(t, "text_colors.png");
  int shadow = 0, colours = 0;
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x) {
      const uint8_t i = t.Scanline(y)[x];
      shadow += i == skin::kShadow;
      colours += i == skin::kTextColor || i == skin::kTextColor + 1 || i == skin::kTextColor + 26 ||
                 i == skin::kTextColor + 27;
    }
  EXPECT_GT(shadow, 0);
  EXPECT_GT(colours, shadow / 2);
}

TEST_F(SystemGraphicTest, NoShadowPixelWithShadowIndexZero) {
  PaintSkin(graphic_.Skin(), /*withShadow=*/false);
  TVeliskSheet& t = Target(60, 16);
  graphic_.DrawText(t, 0, 0, "$A$B", 4);
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x) {
      const uint8_t i = t.Scanline(y)[x];
      EXPECT_TRUE(i == 1 || i == skin::kTextColor + 8 || i == skin::kTextColor + 9) << x << "," << y;
    }
}

TEST_F(SystemGraphicTest, ColoursOutsideTheTwentyDrawAsColourZero) {
  TVeliskSheet& t = Target(24, 16);
  graphic_.DrawText(t, 0, 0, "$K", 0);
  TVeliskSheet zero(24, 16);
  zero.CopySheet(0, 0, t.BoundsRect(), t);
  for (int color : {20, -1, 99}) {
    Target(24, 16);
    graphic_.DrawText(target_, 0, 0, "$K", color);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) ASSERT_EQ(target_.Scanline(y)[x], zero.Scanline(y)[x]) << color;
  }
}

TEST_F(SystemGraphicTest, RightEdgeStopsDrawingButKeepsAdvancing) {
  // Width 60: a two-byte-wide glyph is drawn only left of x 42.
  TVeliskSheet& t = Target(60, 16);
  EXPECT_EQ(graphic_.DrawText(t, 42, 0, "$A", 0), 54);
  EXPECT_EQ(Changed(), 0);
  graphic_.DrawText(t, 41, 0, "$A", 0);
  EXPECT_GT(Changed(), 0);
  // "。" hangs in the last place; "あ" does not.
  RequireFonts();
  Target(60, 16);
  EXPECT_EQ(graphic_.DrawText(target_, 42, 0, "\x82\xa0", 0), 54);
  EXPECT_EQ(Changed(), 0);
  graphic_.DrawText(target_, 42, 0, "\x81\x42", 0);
  EXPECT_GT(Changed(), 0);
  Target(60, 16);
  graphic_.DrawText(target_, 43, 0, "\x81\x42", 0);
  EXPECT_EQ(Changed(), 0);
  // Single bytes: drawn left of 48. A text running over the edge keeps counting.
  Target(60, 16);
  EXPECT_EQ(graphic_.DrawText(target_, 36, 0, "abcd", 0), 60);
  for (int y = 0; y < 16; ++y)
    for (int x = 49; x < 60; ++x) EXPECT_EQ(target_.Scanline(y)[x], 1) << x << "," << y;  // 48: the shadow of "c"
}

TEST_F(SystemGraphicTest, JapaneseInBothFaces) {
  RequireFonts();
  TVeliskSheet& t = Target(120, 42);
  const std::string text = "\x82\xa0\x83\x41\x8a\xbf\x8e\x9a\x81\x41\x83\x65\x83\x58\x83\x67\x81\x42";
  graphic_.DrawText(t, 0, 0, text, 0);
  graphic_.SetFont(1);
  EXPECT_STREQ(graphic_.FontName(), "Sardel");
  graphic_.DrawText(t, 0, 14, text, 0);
  graphic_.SetFont(0);
  graphic_.DrawText(t, 0, 28, "\xb6\xc0\xb6\xc5 ABC \x81\x60", 1);
  ExpectGoldenSheet(t, "text_japanese.png");
}

TEST_F(SystemGraphicTest, WesternText) {
  RequireFonts();
  codePage_.Select(TCodePage::kWestern);
  TVeliskSheet& t = Target(100, 16);
  EXPECT_EQ(graphic_.DrawText(t, 0, 0, "Caf\xe9 \x97 \x80" "5 na\xefve", 0), 90);
  ExpectGoldenSheet(t, "text_western.png");
}

TEST_F(SystemGraphicTest, EveryCodePageKeepsTheWidthRules) {
  // Per page: a name, a word of double-byte characters, and a lead byte left at the end.
  struct Case {
    int page;
    std::string name;
    std::string doubled;  // "" for single-byte pages
  };
  const Case cases[] = {
      {932, "\x83\x41\x83\x8c\x83\x62\x83\x4e\x83\x58", "\x82\xe0\x82\xbf\x82\xe0\x82\xcc"},
      {936, "\xc0\xee\xe5\xd0\xd2\xa3", "\xce\xef\xc6\xb7"},
      {949, "\xc3\xb6\xbc\xf6", "\xbe\xc6\xc0\xcc\xc5\xdb"},
      {950, "\xa7\xf5\xb3\x70\xbb\xbb", "\xaa\xab\xab\x7e"},
      {874, "\xca\xc1\xaa\xd2\xc2", ""},
      {1250, "\xa3ukasz", ""},
      {1251, "\xc0\xeb\xe5\xea\xf1\xe5\xe9", ""},
      {1252, "Zo\xeb", ""},
      {1253, "\xcc\xe1\xf1\xdf\xe1", ""},
      {1254, "Ay\xfe" "e", ""},
      {1255, "\xee\xf8\xe9\xed", ""},
      {1256, "\xc3\xcd\xe3\xcf", ""},
      {1257, "\xd0" "ar\xfbnas", ""},
      {1258, "Vi\xea\xf2t", ""},
  };
  const bool fonts = graphic_.Fonts().Available(0);
  for (const Case& c : cases) {
    ASSERT_TRUE(codePage_.Select(c.page));
    // 6 pixels per byte, whatever the characters.
    for (const std::string& text : {c.name, c.doubled, c.doubled + c.doubled.substr(0, 1)}) {
      TVeliskSheet& t = Target(200, 16);
      EXPECT_EQ(graphic_.DrawText(t, 4, 0, text, 0), 4 + 6 * int(text.size())) << c.page;
    }
    if (!fonts) continue;
    // The name is drawn (Arabic has no 12-pixel font: blank cells); a lead byte alone at the
    // end draws a blank cell.
    TVeliskSheet& t = Target(200, 16);
    graphic_.DrawText(t, 0, 0, c.name, 0);
    EXPECT_EQ(Changed() > 0, c.page != 1256) << c.page;
    if (c.doubled.empty()) continue;
    Target(200, 16);
    graphic_.DrawText(target_, 0, 0, c.doubled.substr(0, 1), 0);
    EXPECT_EQ(Changed(), 0) << c.page;
    Target(200, 16);
    graphic_.DrawText(target_, 0, 0, c.doubled.substr(0, 2), 0);
    EXPECT_GT(Changed(), 0) << c.page;
  }
}

TEST_F(SystemGraphicTest, FullWidthStopsHangAtTheEdgeInTheChineseAndKoreanPages) {
  RequireFonts();
  // "。" in each double-byte page's own bytes, drawn exactly at the limit of a 60-wide sheet.
  struct Case {
    int page;
    std::string stop, letter;
  };
  for (const Case& c : {Case{936, "\xa1\xa3", "\xce\xef"}, Case{949, "\xa1\xa3", "\xbe\xc6"},
                        Case{950, "\xa1\x43", "\xaa\xab"}}) {
    ASSERT_TRUE(codePage_.Select(c.page));
    Target(60, 16);
    graphic_.DrawText(target_, 42, 0, c.stop, 0);
    EXPECT_GT(Changed(), 0) << c.page;
    Target(60, 16);
    graphic_.DrawText(target_, 42, 0, c.letter, 0);
    EXPECT_EQ(Changed(), 0) << c.page;
  }
}

// A message window's text in a language of a double-byte or a Cyrillic page: the frame, then
// two lines typed into it at the message window's margins.
void DrawMessage(TLcfSystemGraphic& graphic, TCodePage& page, TVeliskSheet& t, int number,
                 const std::vector<std::string>& lines) {
  ASSERT_TRUE(page.Select(number));
  graphic.DrawWindowFrame(t, 0, 0, t.Width(), t.Height());
  for (size_t i = 0; i < lines.size(); ++i)
    graphic.DrawText(t, 8, 8 + 16 * int(i), testing::EncodeIn(number, lines[i]), 0);
}

TEST_F(SystemGraphicTest, MessagesInChineseKoreanAndRussian) {
  RequireFonts();
  struct Case {
    int page;
    std::vector<std::string> lines;
    const char* golden;
  };
  const Case cases[] = {
      {936, {"李逍遥：这里就是新手村吗？", "我们走吧，出发！丄"}, "message_chinese.png"},
      {949, {"철수: 여기가 시작의 마을인가?", "좋아, 가자! 똠방각하."}, "message_korean.png"},
      {1251, {"Алексей: Это и есть деревня?", "ЁЛКИ-ПАЛКИ! Пойдём дальше."}, "message_russian.png"},
  };
  for (const Case& c : cases) {
    TVeliskSheet& t = Target(320, 48);
    DrawMessage(graphic_, codePage_, t, c.page, c.lines);
    ExpectGoldenSheet(t, c.golden);
  }
}

TEST_F(SystemGraphicTest, TimerBlinksItsColon) {
  TVeliskBoard board(44, 40);
  board.FillColor(board.BoundsRect(), 0x404040);
  graphic_.DrawTimer(board, 2, 2, 3599);   // 00:59, colon shown
  graphic_.DrawTimer(board, 2, 22, 3600);  // 01:00, colon hidden
  ExpectGoldenBoard(board, "timer.png");
}

TEST_F(SystemGraphicTest, ScreenPieces) {
  TVeliskBoard board(72, 24);
  board.FillColor(board.BoundsRect(), 0x808080);
  graphic_.DrawUpArrow(board, 0, 0);
  graphic_.DrawDownArrow(board, 0, 12);
  graphic_.DrawShopIcon(board, 20, 0, 2, 1);
  graphic_.DrawShopIcon(board, 20, 12, 3, 3);
  graphic_.DrawShipShadow(board, 32, 4, 256);
  EXPECT_EQ(graphic_.Skin().Opacity, 255);
  graphic_.DrawShipShadow(board, 52, 4, 1020);  // opacity 255: fully black
  ExpectGoldenBoard(board, "screen_pieces.png");
}

TEST_F(SystemGraphicTest, LoadsTheNamedPictureAndItsColours) {
  TVeliskSheet painted;
  PaintSkin(painted);
  std::filesystem::create_directories(game_.Path() + "System");
  SaveIndexedPng(game_.File("System/Frame1.png"), 160, 80,
                 std::span<const uint8_t>(painted.Pixels(), 160 * 80), Palette768(painted));
  graphic_.Skin().Clear();
  graphic_.LoadSystemGraphic("Frame1");
  EXPECT_TRUE(graphic_.Skin().SameArea(Bounds(0, 0, 160, 80), Bounds(0, 0, 160, 80)));
  EXPECT_EQ(std::memcmp(graphic_.Skin().Pixels(), painted.Pixels(), 160 * 80), 0);
  EXPECT_EQ(graphic_.BackgroundColor(), 0x123456u);
  EXPECT_EQ(graphic_.ShadowIndex(), skin::kShadow);
  EXPECT_THROW(graphic_.LoadSystemGraphic("Missing"), Error);
  EXPECT_EQ(graphic_.Skin().Width(), 160);  // cleared, never smaller
}

class NoFontSystemGraphicTest : public SystemGraphicTest {
protected:
  NoFontSystemGraphicTest() : SystemGraphicTest(TFontFiles{{"/nonexistent/h12.pcf.gz"}, {}}) {}
};

TEST_F(NoFontSystemGraphicTest, TextWithoutFontsDrawsOnlyIcons) {
  ::testing::internal::CaptureStderr();
  TVeliskSheet& t = Target(80, 16);
  EXPECT_EQ(graphic_.DrawText(t, 0, 0, "abc\x82\xa0", 0), 30);
  EXPECT_EQ(Changed(), 0);
  graphic_.DrawText(t, 0, 0, "$A", 0);
  EXPECT_GT(Changed(), 0);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("KESTEL_FONT_TAVRIN"), std::string::npos);
}

TEST(ExFontPicture, Golden) {
  TVeliskSheet sheet;
  LoadExFont(sheet);
  ExpectGoldenSheet(sheet, "exfont.png");
}

}  // namespace
}  // namespace kestel
