// Finding a game's code page from its text, and the order of the ways to choose one.
#include "common/CodePageGuess.h"

#include <gtest/gtest.h>

#include "common/CodePage.h"
#include "support/LanguageSamples.h"

namespace kestel {
namespace {

using testing::EncodedTexts;
using testing::LanguageSamples;

// Each language sample's texts must be detected as its own page. On failure, the message lists
// every page's score to show how close the others came.
TEST(CodePageGuess, EachLanguagesTextReadsBestInItsOwnPage) {
  for (const testing::LanguageSample& sample : LanguageSamples()) {
    const std::vector<std::string> texts = EncodedTexts(sample);
    const TCodePageChoice choice = DetectCodePage(texts);
    std::string scores;
    for (const TCodePageScore& s : ScoreCodePages(texts)) scores += " " + std::to_string(s.Number) + ":" + std::to_string(s.Score);
    EXPECT_EQ(choice.Number, sample.page) << scores;
    EXPECT_NE(choice.Reason.find("detected from the game's text"), std::string::npos) << choice.Reason;
  }
}

// Text that is all ASCII, and an empty list, give no evidence, so the result falls back to 932 and
// the reason says the text was all ASCII.
TEST(CodePageGuess, AsciiOnlyAndTiesGive932) {
  const std::vector<std::string> ascii = {"Alex", "Potion", "Fight", "Escape", "Save"};
  TCodePageChoice choice = DetectCodePage(ascii);
  EXPECT_EQ(choice.Number, 932);
  EXPECT_NE(choice.Reason.find("all ASCII"), std::string::npos) << choice.Reason;
  EXPECT_EQ(DetectCodePage(std::vector<std::string>{}).Number, 932);
}

// Five hundred ASCII-only words do not outvote one Cyrillic word, or three Korean ones. Pages are
// decided by the text that is not ASCII.
TEST(CodePageGuess, AFewWordsAmongManyAsciiOnesStillDecide) {
  std::vector<std::string> texts(500, "Potion");
  texts.push_back(testing::EncodeIn(1251, "Сохранить"));
  EXPECT_EQ(DetectCodePage(texts).Number, 1251);
  texts.pop_back();
  texts.push_back(testing::EncodeIn(949, "아이템"));
  texts.push_back(testing::EncodeIn(949, "장비"));
  texts.push_back(testing::EncodeIn(949, "저장"));
  EXPECT_EQ(DetectCodePage(texts).Number, 949);
}

TEST(CodePageGuess, TheEditorsDefaultsOnlySettlePagesTheAuthorsTextLeavesLevel) {
  using testing::EncodeIn;
  // Turns UTF-8 literals into the given page's bytes, so each case can be written readably.
  auto in = [](int page, std::vector<std::string> utf8) {
    for (std::string& t : utf8) t = EncodeIn(page, t);
    return utf8;
  };
  const std::vector<std::string> japanese = in(932, {"の攻撃！", "は逃げ出した！", "戦う", "逃げる", "アイテム", "装備"});
  const std::vector<std::string> korean = in(949, {"싸운다", "도망친다", "아이템", "장비", "저장"});
  const std::vector<std::string> chinese = in(936, {"战斗", "逃跑", "物品", "装备", "存档"});
  // A little hangul without the language's commonest syllables reads as well in 936 and 950.
  const std::vector<std::string> fewHangul = in(949, {"밥"});
  const std::vector<std::string> ascii = {"Alex", "Potion"};
  struct Case {
    const char* what;
    std::vector<std::string> own, defaults;
    int expected;
  } cases[] = {
      {"the author's German decides", in(1252, {"Größe", "Höhle", "Schlüssel"}), japanese, 1252},
      {"all-ASCII text takes the defaults' page", ascii, japanese, 932},
      {"all-ASCII text with Korean defaults", ascii, korean, 949},
      {"level pages settled by Chinese defaults", fewHangul, chinese, 936},
      {"level pages settled by Korean defaults", fewHangul, korean, 949},
      // Japanese defaults name a page the author's text rules out: the order of preference.
      {"level pages the defaults do not name", fewHangul, japanese, 949},
      {"nothing but ASCII anywhere", ascii, {"Fight", "Escape"}, 932},
  };
  // The editor's default texts are passed apart from the author's own, and the cases show they
  // count only where the author's text leaves pages level. When the defaults' page is one the
  // author's text rules out, the order of preference picks among the level pages. The details are
  // printed on failure.
  for (const Case& c : cases) {
    const TCodePageChoice choice = DetectCodePage(c.own, c.defaults);
    std::string details;
    for (const std::string& d : choice.Details) details += "\n  " + d;
    EXPECT_EQ(choice.Number, c.expected) << c.what << ": " << choice.Describe() << details;
  }
  // The few hangul really leave 936 level with 949, or the cases above test nothing.
  const std::vector<TCodePageScore> scores = ScoreCodePages(fewHangul);
  // Confirms 949 scores highest and the next page scores the same, so the cases above really start
  // from a tie.
  ASSERT_EQ(scores[0].Number, 949);
  EXPECT_EQ(scores[1].Score, scores[0].Score) << scores[1].Number;
}

// The option wins over the INI, and the INI over the text. An unknown value in either is warned
// about and passed over. The texts lambda counts its calls, so the test can check the text is read
// only when neither source decides.
TEST(CodePageGuess, CommandLineThenIniThenText) {
  const std::vector<std::string> korean = EncodedTexts(LanguageSamples()[3]);
  ASSERT_EQ(LanguageSamples()[3].page, 949);
  int asked = 0;
  auto texts = [&] {
    ++asked;
    return DetectCodePage(korean);
  };
  struct Case {
    std::string option, ini;
    int expected;
    const char* reason;
    size_t warnings;
  };
  const Case cases[] = {
      {"1251", "1252", 1251, "given by --encoding", 0},
      {"", "CP1252", 1252, "CodePage in /g/KESTEL.ini", 0},
      {"", "", 949, "detected", 0},
      {"", "850", 949, "detected", 1},  // an unknown INI value is passed over
      {"437", "1250", 1250, "CodePage in", 1},
  };
  for (const Case& c : cases) {
    asked = 0;
    const TCodePageChoice choice = ChooseCodePage(c.option, c.ini, "/g/KESTEL.ini", texts);
    EXPECT_EQ(choice.Number, c.expected) << c.option << "/" << c.ini;
    EXPECT_NE(choice.Reason.find(c.reason), std::string::npos) << choice.Reason;
    EXPECT_EQ(choice.Warnings.size(), c.warnings) << c.option << "/" << c.ini;
    // Here 949 is only ever reached by detection, so exactly those cases should have read the text
    // once.
    EXPECT_EQ(asked, c.expected == 949 ? 1 : 0) << "the text is read only when it decides";
  }
  // rfind from position 0 succeeds only at the start, so this checks that Describe begins with the
  // page, its language and the reason.
  EXPECT_EQ(ChooseCodePage("", "", "KESTEL.ini", texts).Describe().rfind("949 (Korean): detected", 0), 0u);
}

}  // namespace
}  // namespace kestel
