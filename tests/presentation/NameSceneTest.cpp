// The name entry scene: the character table and its moves, the six-cell limit, "<Done>" and
// cancel, the cells of names taken from the actor and given back to it, and a picture of the
// first screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/CodePage.h"
#include "presentation/LS_Name.h"
#include "support/SceneRig.h"

namespace kestel {
namespace {

using namespace testing;
using namespace testing::keys;

struct NameFixture : SceneRig {
  TLcfNameScene* scene = nullptr;

  NameFixture() {
    TLcfPlayerItem& tova = MakeActor(db, 3, "Tova");
    tova.FaceName = "Faces";
    tova.FaceIndex = 2;
  }
  void Open(bool showCurrent, int page = 0) {
    std::filesystem::create_directories(game.File("FaceSet"));
    WriteFaces(game.File("FaceSet/Faces.png"));
    Start();
    scene = dynamic_cast<TLcfNameScene*>(&Scene(sidName));
    ASSERT_NE(scene, nullptr);
    scene->ActorId = 3;
    scene->Page = page;
    scene->ShowCurrentName = showCurrent;
    System().SceneId = sidName;
    Frame();
  }
  std::pair<int, int> Position() const { return {scene->InputWindow.Column(), scene->InputWindow.Row()}; }
  void MoveTo(int column, int row) { scene->InputWindow.SetPosition(column, row); }
  const std::string& Name() const { return scene->ViewWindow.Name(); }
};

TEST(NameTable, PagesHoldTheLettersMarksAndLabels) {
  struct Case { int page, column, row; std::string entry; };
  const Case cases[] = {
      {0, 0, 0, "A\xA0"}, {0, 1, 0, "B "},  {0, 5, 2, "Z "},   {0, 6, 2, "  "},   {0, 0, 3, "a "},
      {0, 0, 6, "1 "},    {0, 9, 6, "0 "},  {0, 4, 7, "  "},   {0, 5, 7, ". "},   {0, 9, 7, "- "},
      {0, 0, 8, ", "},    {0, 5, 8, "? "},  {0, 6, 8, "<\xD0\xF3\xF1\xF1>"},    {0, 7, 8, ""},
      {0, 8, 8, "<Done>"}, {0, 9, 8, ""},
      {1, 0, 0, "\xC0 "}, {1, 5, 0, "\xC5 "}, {1, 6, 0, "\xA8 "}, {1, 7, 0, "\xC6 "}, {1, 2, 3, "\xDF "},
      {1, 3, 3, "  "},    {1, 0, 4, "\xE0 "}, {1, 6, 4, "\xB8 "}, {1, 2, 7, "\xFF "}, {1, 4, 7, "  "},
      {1, 5, 7, ". "},    {1, 4, 8, "  "},  {1, 5, 8, "? "},    {1, 6, 8, "<Engl>"}, {1, 8, 8, "<Done>"},
  };
  const TCodePage cyrillic(TCodePage::kCyrillic);
  const TLcfNameTable table(cyrillic);
  for (const Case& c : cases)
    EXPECT_EQ(table.Entry(c.page, c.column, c.row), c.entry) << c.page << " " << c.column << " " << c.row;
}

// The second page and its label read correctly in every code page: Cyrillic as double-byte
// characters where the page has them, else the page's own letters.
TEST(NameTable, TheSecondPageIsWrittenForTheGamesCodePage) {
  struct Case { int codePage, page, column, row; std::string entry; };
  const Case cases[] = {
      // Shift-JIS: А is 84 40, Ё 84 46, я 84 91; the label fits two letters, "<Ру>".
      {932, 1, 0, 0, "\x84\x40"}, {932, 1, 6, 0, "\x84\x46"}, {932, 1, 2, 7, "\x84\x91"},
      {932, 0, 6, 8, "<\x84\x51\x84\x85>"}, {932, 1, 5, 7, ". "}, {932, 1, 6, 8, "<Engl>"},
      // Windows-1252: À Á Â ... from the top left, then the small letters; the label "<ÀÁÂÃ>".
      {1252, 1, 0, 0, "\xC0 "}, {1252, 1, 1, 0, "\xC1 "}, {1252, 1, 6, 2, "\xDB "},
      {1252, 1, 7, 2, "\xDC "}, {1252, 0, 6, 8, "<\xC0\xC1\xC2\xC3>"}, {1252, 1, 5, 7, ". "},
      // Windows-1250 has 81 letters: the last ones take the blank cells of row 8, then the marks.
      {1250, 0, 6, 8, "<\xC1\xC2\xC4\xC7>"}, {1250, 1, 0, 8, "\x8F "}, {1250, 1, 5, 7, "\x9E "},
  };
  for (const Case& c : cases) {
    const TCodePage codePage(c.codePage);
    EXPECT_EQ(TLcfNameTable(codePage).Entry(c.page, c.column, c.row), c.entry)
        << c.codePage << ": " << c.page << " " << c.column << " " << c.row;
  }
  const TCodePage hungarian(TCodePage::kCentralEuropean);
  const TLcfNameTable table(hungarian);
  std::string all;
  for (int row = 0; row < 9; ++row)
    for (int column = 0; column < 10; ++column) all += table.Entry(1, column, row);
  for (const char* letter : {"\xD5 ", "\xFB ", "\xBF ", "\x9E "})  // Ő ű ż ž
    EXPECT_NE(all.find(letter), std::string::npos) << letter;
}

TEST(NameCells, WholeCellsOnlyAndThePaddingComesAndGoes) {
  TCodePage japanese(TCodePage::kJapanese), western(TCodePage::kWestern);
  const std::string a = "\x82\xa0";  // a double-byte character
  // A single-byte character before a lead byte would split the next character.
  EXPECT_EQ(CutToCells("T o " + a, japanese), "T o " + a);
  EXPECT_EQ(CutToCells("T o" + a + "x ", japanese), "T ");
  EXPECT_EQ(CutToCells("Alex", japanese), "Alex");
  EXPECT_EQ(PadToCells("Tova", japanese), "T o v a ");
  EXPECT_EQ(PadToCells("A" + a + "b", japanese), "A " + a + "b ");
  EXPECT_EQ(PadToCells("Alexandra", western), "A l e x a n ");  // six cells at most
  EXPECT_EQ(StripCellPadding("T o v a ", japanese), "Tova");
  EXPECT_EQ(StripCellPadding("A\xA0" "b " + a + "  ", japanese), "Ab" + a + " ");
  // In 1252 the bytes of the Cyrillic page are single-byte characters like any other.
  EXPECT_EQ(StripCellPadding("\xC0 \xE0 ", western), "\xC0\xE0");
}

TEST_F(NameFixture, MovesWrapAndJumpOverTheEmptyCellsOfTheLabelRow) {
  Open(false);
  struct Case { int column, row, key, toColumn, toRow; };
  const Case cases[] = {
      {6, 8, kRight, 8, 8},  // over the empty 7
      {8, 8, kLeft, 6, 8},
      {0, 8, kLeft, 8, 8},   // around, over the empty 9
      {8, 8, kRight, 0, 8},
      {7, 7, kDown, 6, 8},   // onto the empty 7: one to the left
      {9, 7, kDown, 8, 8},
      {0, 0, kUp, 0, 8},
      {0, 8, kDown, 0, 0},
      {0, 0, kLeft, 9, 0},
      {5, 2, kRight, 6, 2},  // a blank cell is a cell
  };
  for (const Case& c : cases) {
    MoveTo(c.column, c.row);
    ClearSounds();
    Frame({c.key});
    EXPECT_EQ(Position(), std::make_pair(c.toColumn, c.toRow)) << c.column << "," << c.row << " key " << c.key;
    EXPECT_EQ(Sounds("Tick"), 1);
  }
  // The cursor is as wide as the entry under it.
  MoveTo(8, 8);
  EXPECT_EQ(scene->InputWindow.ItemWidth, 36);
  EXPECT_EQ(scene->InputWindow.LeftMargin, 14 + 24 * 8);
  MoveTo(2, 1);
  EXPECT_EQ(scene->InputWindow.ItemWidth, 12);
  EXPECT_EQ(scene->InputWindow.TopMargin, 24);
}

TEST_F(NameFixture, TheSixthCellJumpsToDoneAndASeventhIsRefused) {
  Open(false);
  for (int i = 0; i < 6; ++i) {
    MoveTo(i, 0);
    Frame({kDecision});
  }
  EXPECT_EQ(Name(), "A\xA0" "B C D E F ");
  EXPECT_EQ(Position(), std::make_pair(8, 8));
  EXPECT_EQ(scene->ViewWindow.LeftMargin, 48 + 16 * 6);
  MoveTo(0, 6);
  ClearSounds();
  Frame({kDecision});
  EXPECT_EQ(Sounds("Buzz"), 1);
  EXPECT_EQ(Name().size(), 12u);
  // Cancel takes the last cell back and never leaves.
  Frame({kCancel});
  Frame({kCancel});
  EXPECT_EQ(Name(), "A\xA0" "B C D ");
  EXPECT_EQ(scene->ViewWindow.LeftMargin, 48 + 16 * 4);
  EXPECT_EQ(System().SceneId, sidName);
  // The page label turns the page.
  MoveTo(6, 8);
  Frame({kDecision});
  EXPECT_EQ(scene->InputWindow.Page(), 1);
  MoveTo(0, 0);
  Frame({kDecision});
  EXPECT_EQ(Name(), "A\xA0" "B C D \x84\x40") << "Cyrillic A, double-byte in the fixture's 932";
}

TEST_F(NameFixture, DoneWithAnEmptyNamePutsTheCurrentNameBack) {
  Open(false);
  EXPECT_EQ(Name(), "");
  MoveTo(8, 8);
  Frame({kDecision});
  EXPECT_EQ(System().SceneId, sidName);
  EXPECT_EQ(Name(), "T o v a ");
  // Shortened and given back: the actor's name has no padding.
  Frame({kCancel});
  MoveTo(4, 3);  // "e"
  Frame({kDecision});
  MoveTo(8, 8);
  Frame({kDecision});
  EXPECT_EQ(System().SceneId, sidField);
  EXPECT_EQ(Actor(3).GetName(), "Tove");
  EXPECT_FALSE(scene->Entered);
  EXPECT_EQ(scene->ActorId, 0);
}

TEST_F(NameFixture, TheDatabaseNameGivenBackIsStoredAsTheDatabaseMarker) {
  Open(true, 1);
  EXPECT_EQ(scene->InputWindow.Page(), 1);
  EXPECT_EQ(Name(), "T o v a ");
  MoveTo(8, 8);
  Frame({kDecision});
  EXPECT_EQ(System().SceneId, sidField);
  EXPECT_EQ(Actor(3).NameOverride, TLcfgPlayerItem::kUseDatabase);
}

TEST_F(NameFixture, PictureOfTheFirstScreen) {
  Open(true);
  ExpectGoldenBoard(Picture(), "name_entry.png");
}

}  // namespace
}  // namespace kestel
