// The font faces and EXFONT: the pieces the text renderer is built from (code pages: tests/common).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/FontFace.h"
#include "common/CodePage.h"
#include "presentation/ExFont.h"
#include "presentation/TextFonts.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

// Tests the pieces text drawing is built from: the EXFONT icon sheet and its letter-to-cell
// mapping, single font files opened through FontFace, and TTextFonts, which picks a glyph by face
// choice and character width from lists of files. Tests that need installed fonts look under one
// X11 misc directory and skip when a file is absent. The environment tests set or clear
// KESTEL_FONT_TAVRIN and KESTEL_FONT_SARDEL through ScopedEnv, so the caller's environment does
// not shape the file lists.
const std::string kMisc = "/usr/share/fonts/X11/misc/";

bool HaveFile(const std::string& path) { return std::filesystem::exists(path); }

// Letters map to 12-pixel cells, 13 per row: A to M in row 0, N to Z at y 12, a to m at y 24, n to
// z at y 36. For example 'M' is the thirteenth letter, column 12, so x = 12 x 12 = 144.
TEST(ExFont, CellsFollowTheFourRows) {
  struct Case {
    char letter;
    int x, y;
  };
  for (const Case& c : {Case{'A', 0, 0}, Case{'M', 144, 0}, Case{'N', 0, 12}, Case{'Z', 144, 12},
                        Case{'a', 0, 24}, Case{'m', 144, 24}, Case{'n', 0, 36}, Case{'z', 144, 36}}) {
    int x = -1, y = -1;
    ASSERT_TRUE(ExFontCell(uint8_t(c.letter), x, y)) << c.letter;
    EXPECT_EQ(x, c.x) << c.letter;
    EXPECT_EQ(y, c.y) << c.letter;
  }
  int x, y;
  // '@', '[', '`' and '{' sit just outside the letter ranges, so a boundary that is off by one
  // fails here; '$' and '0' are not letters either.
  for (char c : {'$', '@', '[', '`', '{', '0'}) EXPECT_FALSE(ExFontCell(uint8_t(c), x, y)) << c;
}

TEST(ExFont, FiftyTwoDistinctGlyphs) {
  TVeliskSheet sheet;
  LoadExFont(sheet);
  ASSERT_EQ(sheet.Width(), 156);
  ASSERT_EQ(sheet.Height(), 48);
  std::vector<TRect> cells;
  // Cell i is at column i % 13 and row i / 13; i = 14 gives (12, 12), the 'O' cell in the layout
  // above.
  for (int i = 0; i < 52; ++i) cells.push_back(Bounds(i % 13 * 12, i / 13 * 12, 12, 12));
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_FALSE(sheet.IsBlank(cells[i])) << i;
    // Comparing every pair (52 x 51 / 2 = 1326 checks) catches two letters that share one picture.
    for (size_t j = i + 1; j < cells.size(); ++j) EXPECT_FALSE(sheet.SameArea(cells[i], cells[j])) << i << " " << j;
  }
}

TEST(FontFace, RendersHalfAndFullWidthAndJisFaces) {
  if (!HaveFile(kMisc + "h12.pcf.gz") || !HaveFile(kMisc + "f12.pcf.gz") || !HaveFile(kMisc + "shnmk12min.pcf.gz"))
    GTEST_SKIP() << "Debian's efont and shinonome fonts are not installed";
  std::string error;
  auto half = platform::FontFace::Open(kMisc + "h12.pcf.gz", 12, error);
  auto full = platform::FontFace::Open(kMisc + "f12.pcf.gz", 12, error);
  auto mincho = platform::FontFace::Open(kMisc + "shnmk12min.pcf.gz", 12, error);
  ASSERT_TRUE(half && full && mincho) << error;
  EXPECT_EQ(half->Charset(), platform::FontCharset::Unicode);
  EXPECT_EQ(mincho->Charset(), platform::FontCharset::JisX0208);

  // One byte per pixel, 12 x 12 row-major. Render returns the glyph's advance, or -1 when the face
  // lacks the character.
  std::array<uint8_t, 144> mask{};
  EXPECT_EQ(half->Render(U'A', 12, 12, mask.data()), 6);
  int set = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      set += mask[y * 12 + x];
      if (x >= 6) EXPECT_EQ(mask[y * 12 + x], 0) << "a half-width glyph stays in 6 columns";
    }
  EXPECT_GT(set, 10);
  mask.fill(0);
  EXPECT_EQ(full->Render(0x3042, 12, 12, mask.data()), 12);
  mask.fill(0);
  // The JisX0208 face takes a JIS code, not a Unicode value, as its Charset reports.
  EXPECT_EQ(mincho->Render(0x2422, 12, 12, mask.data()), 12);
  EXPECT_NE(std::count(mask.begin(), mask.end(), 1), 0);
  EXPECT_EQ(half->Render(0x3042, 12, 12, mask.data()), -1);
}

TEST(FontFace, AMissingFileIsAnErrorNamingIt) {
  std::string error;
  // Both a missing file and an existing file that is not a font give null, with an error that
  // names the file.
  EXPECT_EQ(platform::FontFace::Open("/nonexistent/font.pcf", 12, error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.pcf"), std::string::npos);
  testing::TempDir dir;
  dir.Write("junk.ttf", "not a font at all");
  EXPECT_EQ(platform::FontFace::Open(dir.File("junk.ttf"), 12, error), nullptr);
  EXPECT_NE(error.find("junk.ttf"), std::string::npos);
}

TEST(TextFonts, PicksTheGlyphOfTheCharactersWidth) {
  if (!HaveFile(kMisc + "h12.pcf.gz") || !HaveFile(kMisc + "f12.pcf.gz")) GTEST_SKIP() << "efont missing";
  // Both files have Greek; a double-byte alpha is drawn from the full-width font.
  TTextFonts fonts({{kMisc + "h12.pcf.gz", kMisc + "f12.pcf.gz"}, {}});
  // The third TTextChar field is the character's byte width, 1 or 2. It decides which file of the
  // face list supplies the glyph.
  TGlyphMask single{}, doubled{};
  ASSERT_TRUE(fonts.Render(0, TTextChar{0x03B1, 0, 1}, single));
  ASSERT_TRUE(fonts.Render(0, TTextChar{0x03B1, 0, 2}, doubled));
  EXPECT_NE(single, doubled);
  // Returns one past the rightmost set column, so a pixel in column 5 gives 6, the half-width
  // limit.
  auto widest = [](const TGlyphMask& m) {
    int w = 0;
    for (int i = 0; i < 144; ++i)
      if (m[i]) w = std::max(w, i % 12 + 1);
    return w;
  };
  EXPECT_LE(widest(single), 6);
  EXPECT_GT(widest(doubled), 6);
}

TEST(TextFonts, ScriptsBeyondEfontComeFromTheAddedFonts) {
  if (!HaveFile(kMisc + "wenquanyi_9pt.pcf") || !HaveFile(kMisc + "thai6x14.pcf.gz"))
    GTEST_SKIP() << "xfonts-wqy or xfonts-thai-manop is not installed";
  testing::ScopedEnv a("KESTEL_FONT_TAVRIN", nullptr), b("KESTEL_FONT_SARDEL", nullptr);
  TTextFonts fonts(DefaultFontFiles());
  TGlyphMask mask{};
  auto rows = [&] {
    // Returns the first and last rows with a set pixel, to check that a taller cell was fitted
    // into rows 0 to 11.
    int top = 12, bottom = -1;
    for (int i = 0; i < 144; ++i)
      if (mask[i]) top = std::min(top, i / 12), bottom = std::max(bottom, i / 12);
    return std::make_pair(top, bottom);
  };
  for (int choice : {0, 1}) {
    // 丄: a GBK hanzi efont lacks; WenQuanYi's taller cell is raised to fit in 12 rows.
    ASSERT_TRUE(fonts.Render(choice, TTextChar{0x4E04, 0, 2}, mask)) << choice;
    EXPECT_LE(rows().second, 11);
    EXPECT_GE(rows().first, 0);
    // ก: Thai, through the TIS-620 font.
    ASSERT_TRUE(fonts.Render(choice, TTextChar{0x0E01, 0, 1}, mask)) << choice;
    EXPECT_GT(std::count(mask.begin(), mask.end(), 1), 5);
  }
  // A character no font has: nothing, and no crash.
  EXPECT_FALSE(fonts.Render(0, TTextChar{0xE000, 0, 2}, mask));
  EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 0);
}

TEST(TextFonts, AFaceWithoutFilesWarnsOnceAndDrawsNothing) {
  // Tavrin gets one missing file and Sardel none, so both faces are without fonts.
  TTextFonts fonts({{"/nonexistent/a.pcf.gz"}, {}});
  TGlyphMask mask;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(fonts.Render(0, TTextChar{U'A', 0, 1}, mask));
  EXPECT_FALSE(fonts.Render(1, TTextChar{U'B', 0, 1}, mask));
  EXPECT_FALSE(fonts.Render(0, TTextChar{U'C', 0, 1}, mask));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\"Tavrin\""), std::string::npos) << err;
  EXPECT_NE(err.find("\"Sardel\""), std::string::npos) << err;
  // find equal to rfind means "Tavrin" appears only once, though face 0 was asked twice.
  EXPECT_EQ(err.find("\"Tavrin\""), err.rfind("\"Tavrin\"")) << "warned once per face";
  EXPECT_FALSE(fonts.Available(0));
}

TEST(TextFonts, EnvironmentNamesFontsFirst) {
  testing::ScopedEnv tavrin("KESTEL_FONT_TAVRIN", "/my/a.pcf:/my/b.ttf");
  testing::ScopedEnv sardel("KESTEL_FONT_SARDEL", nullptr);
  const TFontFiles files = DefaultFontFiles();
  // The two environment paths come first, followed by at least one default file. Sardel is unset,
  // so its list starts with the default mincho font.
  ASSERT_GE(files.Tavrin.size(), 3u);
  EXPECT_EQ(files.Tavrin[0], "/my/a.pcf");
  EXPECT_EQ(files.Tavrin[1], "/my/b.ttf");
  EXPECT_EQ(files.Sardel[0], kMisc + "shnmk12min.pcf.gz");
}

}  // namespace
}  // namespace kestel
