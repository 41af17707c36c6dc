#include "common/CodePageGuess.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "common/CodePage.h"
#include "common/FileUtils.h"

namespace kestel {
namespace {

// Points per character. A double-byte character of a page's everyday set counts as much as two
// letters, so double- and single-byte pages weigh text by its bytes alike.
constexpr long kLetter = 1, kEveryday = 2, kFrequent = 1, kBroken = -4;

// Enough text to tell; a huge database is not read to its end.
constexpr size_t kSampleBytes = 1 << 20;

// The commonest characters of each double-byte language: text in the right page hits them far
// more often than bytes of another language read through it.
constexpr std::u32string_view kFrequentKorean =
    U"이다의는에고을를하가지기사서한로도리대수자아일어인나정시게보장해스여전상부있적그들주만제으니동원것면라구우과소학마생성되관없요습무모비내오저위유음연경세계방미신결문실영분";
constexpr std::u32string_view kFrequentSimplified =
    U"的一是不了人我在有他这为之大来以个中上们到说国和地也子时道出而要于就下得可你年生自会那后能对着事其里所去行过家十用发天如然作方成者多日都三小军二无同么经法当起与好看学进种将还分此心前面又定见只主没公从";
constexpr std::u32string_view kFrequentTraditional =
    U"的一是不了人我在有他這為之大來以個中上們到說國和地也子時道出而要於就下得可你年生自會那後能對著事其裡所去行過家十用發天如然作方成者多日都三小軍二無同麼經法當起與好看學進種將還分此心前面又定見只主沒公從";

enum class TScript : uint8_t {
  None, AsciiLetter, Latin, Combining, Greek, Cyrillic, Hebrew, HebrewPoint, Arabic, ArabicMark,
  Thai, ThaiMark, ThaiLeadVowel,
};

TScript ScriptOf(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return TScript::AsciiLetter;
  if ((c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF))
    return TScript::Latin;
  if (c >= 0x300 && c <= 0x36F) return TScript::Combining;
  if (c >= 0x386 && c <= 0x3CE && c != 0x387) return TScript::Greek;
  if (c >= 0x400 && c <= 0x4FF) return TScript::Cyrillic;
  if (c >= 0x5D0 && c <= 0x5F2) return TScript::Hebrew;
  if (c >= 0x5B0 && c <= 0x5C7) return TScript::HebrewPoint;
  if ((c >= 0x621 && c <= 0x64A) || (c >= 0x671 && c <= 0x6D3)) return TScript::Arabic;
  if (c >= 0x64B && c <= 0x652) return TScript::ArabicMark;
  if (c >= 0xE01 && c <= 0xE2E) return TScript::Thai;
  if (c == 0xE31 || (c >= 0xE34 && c <= 0xE3A) || (c >= 0xE47 && c <= 0xE4E)) return TScript::ThaiMark;
  if (c >= 0xE40 && c <= 0xE44) return TScript::ThaiLeadVowel;
  if ((c >= 0xE30 && c <= 0xE33) || c == 0xE45) return TScript::Thai;  // following vowels
  return TScript::None;
}

// Capitals and small letters of the cased scripts, by the file names' case folding.
// (The dotless i and the final sigma fold to other small letters.)
bool IsUpper(char32_t c) { return FoldCase(c) != c && c != 0x131 && c != 0x3C2; }
bool IsLower(char32_t c) { return !IsUpper(c) && FoldCase(c) == c && ScriptOf(c) != TScript::None; }

// The scripts a single-byte page's own letters are in, whether its words mix with ASCII letters
// (Latin pages) or stand apart from them (the others), and for the Latin pages the accented
// letters of their languages: the same byte is such a letter only in the right page.
struct TAlphabet {
  int Page;
  TScript Letters, Marks;
  bool Latin;
  std::u32string_view Own = {};
};
constexpr TAlphabet kAlphabets[] = {
    {1252, TScript::Latin, TScript::None, true,
     U"àáâãäåæçèéêëìíîïñòóôõöøùúûüýÿßœšžÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝŸŒŠŽ"},
    {1254, TScript::Latin, TScript::None, true, U"çğıöşüâîûÇĞİÖŞÜÂÎÛ"},
    {1250, TScript::Latin, TScript::None, true,
     U"ąćęłńóśźżáčďéěíňřšťúůýžäôĺľŕöőüűâăîşţđĄĆĘŁŃÓŚŹŻÁČĎÉĚÍŇŘŠŤÚŮÝŽÄÔĹĽŔÖŐÜŰÂĂÎŞŢĐ"},
    {1257, TScript::Latin, TScript::None, true, U"ąčęėįšųūžāēģīķļņõäöüĄČĘĖĮŠŲŪŽĀĒĢĪĶĻŅÕÄÖÜ"},
    {1258, TScript::Latin, TScript::Combining, true,
     U"àáâãèéêìíòóôõùúýăđơưÀÁÂÃÈÉÊÌÍÒÓÔÕÙÚÝĂĐƠƯ\u0300\u0301\u0303\u0309\u0323"},
    {1251, TScript::Cyrillic, TScript::None, false},
    {1253, TScript::Greek, TScript::None, false},
    {1255, TScript::Hebrew, TScript::HebrewPoint, false},
    {1256, TScript::Arabic, TScript::ArabicMark, false},
    {874, TScript::Thai, TScript::ThaiMark, false},
};

// Points for one word (a run of letters) read through a single-byte page: its own letters count
// when the word is shaped as words of that language are.
long WordScore(const TAlphabet& a, const std::u32string& word) {
  long own = 0, marked = 0;
  int ascii = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    const char32_t c = word[i];
    const TScript s = ScriptOf(c);
    const TScript before = i > 0 ? ScriptOf(word[i - 1]) : TScript::None;
    if (s == TScript::AsciiLetter) {
      ++ascii;
      continue;
    }
    if (s == TScript::ThaiLeadVowel && a.Letters == TScript::Thai) {
      if (i + 1 == word.size()) return 0;  // a vowel written before its consonant, with none
      ++own;
      continue;
    }
    if (a.Own.find(c) != std::u32string_view::npos) ++marked;
    if (s == a.Marks && a.Marks != TScript::None) {
      // A mark sits on a letter (or on another mark).
      if (before != a.Letters && before != a.Marks && !(a.Latin && before == TScript::AsciiLetter)) return 0;
      ++own;
      continue;
    }
    if (s != a.Letters) return 0;  // letters of another script inside the word
    // No capital after a small letter; Greek's final sigma only at the end.
    if (i > 0 && IsUpper(c) && IsLower(word[i - 1])) return 0;
    if (c == 0x3C2 && i + 1 < word.size()) return 0;
    ++own;
  }
  if (a.Latin ? ascii == 0 : ascii != 0) return 0;
  return own * kLetter + marked * kFrequent;
}

long ScoreAlphabet(const TAlphabet& a, const TCodePage& page, std::span<const std::string> texts) {
  long score = 0;
  std::u32string word;
  auto endWord = [&] {
    if (!word.empty()) score += WordScore(a, word);
    word.clear();
  };
  for (const std::string& text : texts) {
    for (unsigned char b : text) {
      const char32_t c = page.Decode(&b, 1);
      if (b >= 0x80 && c == 0) {
        score += kBroken;
        endWord();
      } else if (ScriptOf(c) != TScript::None) {
        word += c;
      } else {
        endWord();
      }
    }
    endWord();
  }
  return score;
}

// Whether a double-byte character is of the page's everyday set: kana, the first level of
// kanji and the full-width signs (932); the GB2312 hanzi and signs (936); KS X 1001 hangul and
// signs (949); Big5 hanzi and signs (950).
bool Everyday(int page, uint8_t lead, uint8_t trail, char32_t c) {
  const bool euc = trail >= 0xA1 && trail <= 0xFE;
  switch (page) {
    case TCodePage::kJapanese: {
      if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0xFF01 && c <= 0xFF5E)) return true;
      const int row = TCodePage::ShiftJisToJis(lead, trail) >> 8;
      return row >= 0x30 && row <= 0x4F;
    }
    case TCodePage::kSimplifiedChinese:
      return euc && ((lead >= 0xB0 && lead <= 0xF7) || (lead >= 0xA1 && lead <= 0xA3));
    case TCodePage::kKorean:
      return euc && ((lead >= 0xB0 && lead <= 0xC8) || (lead >= 0xA1 && lead <= 0xA3));
    case TCodePage::kTraditionalChinese:
      return (lead >= 0xA4 && lead <= 0xC6) || (lead >= 0xC9 && lead <= 0xF9) ||
             (lead >= 0xA1 && lead <= 0xA3);
  }
  return false;
}

std::u32string_view FrequentOf(int page) {
  switch (page) {
    case TCodePage::kKorean: return kFrequentKorean;
    case TCodePage::kSimplifiedChinese: return kFrequentSimplified;
    case TCodePage::kTraditionalChinese: return kFrequentTraditional;
  }
  return {};
}

long ScoreDoubleByte(const TCodePage& page, std::span<const std::string> texts) {
  const std::u32string_view frequent = FrequentOf(page.Number());
  long score = 0;
  for (const std::string& text : texts) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t i = 0; i < text.size();) {
      const uint8_t b = bytes[i];
      if (b < 0x80) {
        ++i;
        continue;
      }
      if (!page.IsLeadByte(b)) {
        if (page.Decode(&b, 1) == 0) score += kBroken;
        ++i;
        continue;
      }
      if (i + 1 >= text.size()) {  // a lead byte without its trail byte
        score += kBroken;
        break;
      }
      const char32_t c = page.Decode(bytes + i, 2);
      if (c == 0 || (c >= 0xE000 && c <= 0xF8FF)) {
        score += kBroken;
      } else if (Everyday(page.Number(), b, bytes[i + 1], c)) {
        score += kEveryday;
        if (frequent.find(c) != std::u32string_view::npos) score += kFrequent;
      }
      i += 2;
    }
  }
  return score;
}

std::string PageName(int number) {
  const TCodePageInfo* info = TCodePage::Find(number);
  return std::to_string(number) + " (" + (info ? info->Name : "?") + ")";
}

}  // namespace

std::vector<TCodePageScore> ScoreCodePages(std::span<const std::string> allTexts) {
  // Only texts with something beyond ASCII tell pages apart.
  std::vector<std::string> texts;
  size_t taken = 0;
  for (const std::string& text : allTexts) {
    if (taken >= kSampleBytes) break;
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
      texts.push_back(text);
      taken += text.size();
    }
  }
  std::vector<TCodePageScore> scores;
  for (const TCodePageInfo& info : TCodePage::All()) {
    const TCodePage page(info.Number);
    long score = 0;
    if (page.IsDoubleByte()) {
      score = ScoreDoubleByte(page, texts);
    } else {
      for (const TAlphabet& a : kAlphabets)
        if (a.Page == info.Number) score = ScoreAlphabet(a, page, texts);
    }
    scores.push_back({info.Number, score});
  }
  std::stable_sort(scores.begin(), scores.end(),
                   [](const TCodePageScore& a, const TCodePageScore& b) { return a.Score > b.Score; });
  return scores;
}

std::string TCodePageChoice::Describe() const { return PageName(Number) + ": " + Reason; }

TCodePageChoice DetectCodePage(std::span<const std::string> texts) {
  TCodePageChoice choice;
  choice.Number = TCodePage::kJapanese;
  const bool beyondAscii = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
    return std::any_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  });
  if (!beyondAscii) {
    choice.Reason = "the game's text is all ASCII, so the default (set CodePage in KESTEL.ini or "
                    "--encoding to choose another)";
    return choice;
  }
  // 932 stands first in the pages' order, so it is the best whenever it shares the best score.
  const std::vector<TCodePageScore> scores = ScoreCodePages(texts);
  const TCodePageScore& best = scores[0];
  const TCodePageScore& next = scores[1];
  choice.Number = best.Number;
  if (best.Number == TCodePage::kJapanese && next.Score == best.Score) {
    choice.Reason = "the game's text reads as well in " + PageName(next.Number) +
                    " as in 932, so the default (set CodePage in KESTEL.ini or --encoding to "
                    "choose another)";
    return choice;
  }
  choice.Reason = "detected from the game's text, which reads best in it (score " +
                  std::to_string(best.Score) + "; next " + PageName(next.Number) + " " +
                  std::to_string(next.Score) + "); set CodePage in KESTEL.ini or --encoding if "
                  "this is wrong";
  return choice;
}

TCodePageChoice ChooseCodePage(const std::string& option, const std::string& iniValue,
                               const std::string& iniFile,
                               const std::function<std::vector<std::string>()>& gameTexts) {
  std::vector<std::string> warnings;
  auto unknown = [&](const std::string& where, const std::string& value) {
    warnings.push_back("warning: " + where + " \"" + value + "\" is no code page this player knows (" +
                       TCodePage::KnownList() + "); ignored");
  };
  TCodePageChoice choice;
  if (!option.empty()) {
    if (const int number = TCodePage::Parse(option)) {
      choice.Number = number;
      choice.Reason = "given by --encoding";
      choice.Warnings = warnings;
      return choice;
    }
    unknown("--encoding", option);
  }
  if (!iniValue.empty()) {
    if (const int number = TCodePage::Parse(iniValue)) {
      choice.Number = number;
      choice.Reason = "CodePage in " + iniFile;
      choice.Warnings = warnings;
      return choice;
    }
    unknown(iniFile + ": CodePage", iniValue);
  }
  choice = DetectCodePage(gameTexts ? gameTexts() : std::vector<std::string>{});
  choice.Warnings = warnings;
  return choice;
}

}  // namespace kestel
