// Every code page the player knows: lead bytes, characters, whole texts to UTF-8, and the names
// the command line and KESTEL.ini may give.
#include "common/CodePage.h"

#include <gtest/gtest.h>

namespace kestel {
namespace {

struct PageCase {
  int page;
  std::string name;     // a name in the page's bytes
  std::string utf8;     // the same in UTF-8
  std::string doubled;  // a word of double-byte characters ("" for single-byte pages)
  std::string doubledUtf8;
};

// Names and vocabulary words as the editor stores them on a system with that code page.
const PageCase kPages[] = {
    {932, "\x97\x45\x8e\xd2\x83\x41\x83\x8c\x83\x62\x83\x4e\x83\x58", "勇者アレックス",
     "\x82\xe0\x82\xbf\x82\xe0\x82\xcc", "もちもの"},
    {936, "\xc0\xee\xe5\xd0\xd2\xa3", "李逍遥", "\xce\xef\xc6\xb7", "物品"},
    {949, "\xc3\xb6\xbc\xf6", "철수", "\xbe\xc6\xc0\xcc\xc5\xdb", "아이템"},
    {950, "\xa7\xf5\xb3\x70\xbb\xbb", "李逍遙", "\xaa\xab\xab\x7e", "物品"},
    {874, "\xca\xc1\xaa\xd2\xc2", "สมชาย", "", ""},
    {1250, "\xa3ukasz", "Łukasz", "", ""},
    {1251, "\xc0\xeb\xe5\xea\xf1\xe5\xe9", "Алексей", "", ""},
    {1252, "Zo\xeb", "Zoë", "", ""},
    {1253, "\xcc\xe1\xf1\xdf\xe1", "Μαρία", "", ""},
    {1254, "Ay\xfe" "e", "Ayşe", "", ""},
    {1255, "\xee\xf8\xe9\xed", "מרים", "", ""},
    {1256, "\xc3\xcd\xe3\xcf", "أحمد", "", ""},
    {1257, "\xd0" "ar\xfbnas", "Šarūnas", "", ""},
    {1258, "Vi\xea\xf2t", "Việt", "", ""},  // ê and a combining dot below, joined
};

TEST(CodePage, EveryPageReadsItsNamesAndWords) {
  for (const PageCase& c : kPages) {
    TCodePage page(c.page);
    ASSERT_EQ(page.Number(), c.page);
    EXPECT_EQ(page.ToUtf8(c.name), c.utf8) << c.page;
    EXPECT_EQ(page.IsDoubleByte(), !c.doubled.empty()) << c.page;
    if (!c.doubled.empty()) {
      EXPECT_EQ(page.ToUtf8(c.doubled), c.doubledUtf8) << c.page;
      // A lead byte at the end of a string is no character.
      EXPECT_EQ(page.ToUtf8(c.doubled.substr(0, 3)), c.doubledUtf8.substr(0, 3) + "\xef\xbf\xbd") << c.page;
    }
  }
}

TEST(CodePage, LeadBytesAreEachPagesOwn) {
  struct Case {
    int page;
    std::vector<int> lead, single;
  };
  const Case cases[] = {
      {932, {0x81, 0x9F, 0xE0, 0xFC}, {0x80, 0xA0, 0xA1, 0xDF, 0xFD, 0xFE}},
      {936, {0x81, 0xA1, 0xB0, 0xF7, 0xFE}, {0x41, 0x80, 0xFF}},
      {949, {0x81, 0xB0, 0xC8, 0xFE}, {0x41, 0x80, 0xFF}},
      {950, {0x81, 0xA4, 0xF9, 0xFE}, {0x41, 0x80, 0xFF}},
      {1251, {}, {0x81, 0xC0, 0xFF}},
      {874, {}, {0xA1, 0xE0}},
  };
  for (const Case& c : cases) {
    TCodePage page(c.page);
    for (int b : c.lead) EXPECT_TRUE(page.IsLeadByte(uint8_t(b))) << c.page << " " << std::hex << b;
    for (int b : c.single) EXPECT_FALSE(page.IsLeadByte(uint8_t(b))) << c.page << " " << std::hex << b;
  }
}

TEST(CodePage, DecodesCharactersAndRefusesNonCharacters) {
  struct Case {
    int page;
    std::vector<uint8_t> bytes;
    char32_t expected;
  };
  const Case cases[] = {
      {932, {0x5C}, U'\\'},            // a backslash, not a yen sign
      {932, {0xB1}, 0xFF71},            // half-width katakana
      {932, {0x81, 0x42}, 0x3002},      // 。
      {932, {0x81, 0x60}, 0xFF5E},      // wave dash as CP932 has it
      {932, {0x87, 0x40}, 0x2460},      // NEC row 13: circled one
      {932, {0x82, 0x20}, 0},           // no trail byte below 0x40
      {932, {0xA0}, 0},                 // unassigned single byte
      {932, {0x82}, 0},                 // a lead byte alone
      {936, {0x80}, 0x20AC},            // GBK's single-byte euro
      {936, {0xA1, 0xA3}, 0x3002},
      {949, {0x81, 0x41}, 0xAC02},      // a hangul syllable beyond KS X 1001
      {949, {0xC9, 0xA1}, 0},           // user-defined row
      {950, {0xA1, 0x43}, 0x3002},
      {950, {0x80}, 0},                 // a C1 control is no character
      {1252, {0x80}, 0x20AC},
      {1252, {0x81}, 0},                // one of the five holes
      {1252, {0x82, 0xA0}, 0},          // no double-byte characters at all
      {1251, {0xA8}, 0x401},            // Ё
      {1253, {0xD2}, 0},                // unassigned in Greek
      {874, {0xDB}, 0},                 // unassigned in Thai
      {1258, {0xCC}, 0x300},            // a combining grave, alone
  };
  for (const Case& c : cases) {
    TCodePage page(c.page);
    EXPECT_EQ(page.Decode(c.bytes.data(), int(c.bytes.size())), c.expected)
        << c.page << " " << std::hex << int(c.bytes[0]);
  }
}

TEST(CodePage, ParsesTheKnownPagesInTheirUsualSpellings) {
  struct Case {
    const char* text;
    int expected;
  };
  for (const Case& c : {Case{"932", 932}, Case{" CP949 ", 949}, Case{"cp1251", 1251}, Case{"windows-1258", 1258},
                        Case{"874", 874}, Case{"950", 950}, Case{"437", 0}, Case{"850", 0}, Case{"", 0},
                        Case{"cp", 0}, Case{"12345678901", 0}, Case{"-932", 0}})
    EXPECT_EQ(TCodePage::Parse(c.text), c.expected) << c.text;
  EXPECT_EQ(TCodePage::KnownList(), "874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258");
  TCodePage page(1252);
  EXPECT_FALSE(page.Select(437));
  EXPECT_EQ(page.Number(), 1252);
  EXPECT_TRUE(page.Select(949));
  EXPECT_TRUE(page.IsLeadByte(0xB0));
  EXPECT_TRUE(page.Select(1251));
  EXPECT_FALSE(page.IsLeadByte(0xB0));
  EXPECT_EQ(TCodePage(437).Number(), 932);
}

TEST(CodePage, ShiftJisToJisRowsAndCells) {
  EXPECT_EQ(TCodePage::ShiftJisToJis(0x81, 0x40), 0x2121);
  EXPECT_EQ(TCodePage::ShiftJisToJis(0x82, 0x9F), 0x2421);  // ぁ
  EXPECT_EQ(TCodePage::ShiftJisToJis(0x82, 0xA0), 0x2422);  // あ
  EXPECT_EQ(TCodePage::ShiftJisToJis(0x88, 0x9F), 0x3021);  // 亜
  EXPECT_EQ(TCodePage::ShiftJisToJis(0xEA, 0xA4), 0x7426);  // last kanji of level 2
  EXPECT_EQ(TCodePage::ShiftJisToJis(0x81, 0x7F), 0);
  EXPECT_EQ(TCodePage::ShiftJisToJis(0xF0, 0x40), 0);  // user-defined area
  EXPECT_EQ(TCodePage::ShiftJisToJis(0x41, 0x41), 0);
}

TEST(CodePage, Utf8Checks) {
  EXPECT_TRUE(IsUtf8("plain"));
  EXPECT_TRUE(IsUtf8("Café 勇者"));
  EXPECT_FALSE(IsUtf8("Caf\xe9"));
  EXPECT_FALSE(IsUtf8("\x82\xa0"));
  EXPECT_FALSE(IsUtf8("\xc0\x80"));  // an overlong NUL
  EXPECT_FALSE(IsUtf8("\xe3\x81"));  // cut short
}

}  // namespace
}  // namespace kestel
