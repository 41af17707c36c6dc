#include "common/CodePageGuess.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <string_view>

#include "common/CodePage.h"
#include "common/FileUtils.h"

namespace kestel {
namespace {

// Points per character. A double-byte character of a page's everyday set counts as much as two
// letters, so double- and single-byte pages weigh text by its bytes alike.
constexpr long kLetter = 1, kEveryday = 2, kFrequent = 1, kBroken = -4;

// Enough text to tell, per tier. Beyond it every n-th text is read, so a huge game is sampled
// from its first map to its last rather than read up to the middle.
constexpr size_t kSampleBytes = size_t{2} << 20;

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
// letters of each language written in it: the same byte is such a letter only in the right
// page. A game is written in one language, so besides every accented letter of the page, those
// of its best-fitting language count once more: a Hungarian text holds ő and ű, bytes that read
// as õ and û in 1252, letters of Portuguese and of French, but the text read in 1252 is neither
// Portuguese nor French, while in 1250 all its accents are Hungarian.
constexpr size_t kMaxLanguages = 10;
struct TAlphabet {
  int Page;
  TScript Letters, Marks;
  bool Latin;
  std::array<std::u32string_view, kMaxLanguages> Languages = {};
};
constexpr TAlphabet kAlphabets[] = {
    {1252, TScript::Latin, TScript::None, true,
     {U"äöüßÄÖÜ",                                   // German
      U"àâæçéèêëîïôœùûüÿÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ",          // French
      U"áéíóúñüÁÉÍÓÚÑÜ",                            // Spanish
      U"áâãàçéêíóôõúÁÂÃÀÇÉÊÍÓÔÕÚ",                  // Portuguese
      U"àèéìíîòóùúÀÈÉÌÍÎÒÓÙÚ",                      // Italian
      U"éëïèöüáóúÉËÏÈÖÜÁÓÚ",                        // Dutch
      U"æøåéÆØÅÉ",                                  // Danish, Norwegian
      U"åäöéšžÅÄÖÉŠŽ",                              // Swedish, Finnish
      U"áéíóúýðþæöÁÉÍÓÚÝÐÞÆÖ",                      // Icelandic
      U"àéèíïòóúüçÀÉÈÍÏÒÓÚÜÇ"}},                    // Catalan
    {1254, TScript::Latin, TScript::None, true, {U"çğıöşüâîûÇĞİÖŞÜÂÎÛ"}},
    {1250, TScript::Latin, TScript::None, true,
     {U"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ",                        // Polish
      U"áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ",            // Czech
      U"áäčďéíĺľňóôŕšťúýžÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ",        // Slovak
      U"áéíóöőúüűÁÉÍÓÖŐÚÜŰ",                        // Hungarian
      U"čćđšžČĆĐŠŽ",                                // Slovene, Croatian, Bosnian
      U"ăâîşţĂÂÎŞŢ",                                // Romanian
      U"çëÇË"}},                                    // Albanian
    {1257, TScript::Latin, TScript::None, true,
     {U"ąčęėįšųūžĄČĘĖĮŠŲŪŽ",                        // Lithuanian
      U"āčēģīķļņšūžĀČĒĢĪĶĻŅŠŪŽ",                    // Latvian
      U"äöõüšžÄÖÕÜŠŽ"}},                            // Estonian
    {1258, TScript::Latin, TScript::Combining, true,
     {U"àáâãèéêìíòóôõùúýăđơưÀÁÂÃÈÉÊÌÍÒÓÔÕÙÚÝĂĐƠƯ\u0300\u0301\u0303\u0309\u0323"}},
    {1251, TScript::Cyrillic, TScript::None, false},
    {1253, TScript::Greek, TScript::None, false},
    {1255, TScript::Hebrew, TScript::HebrewPoint, false},
    {1256, TScript::Arabic, TScript::ArabicMark, false},
    {874, TScript::Thai, TScript::ThaiMark, false},
};

// What a byte is under a single-byte page, worked out once so words are scored without
// decoding them again.
struct TByteClass {
  TScript Script = TScript::None;
  bool Broken = false;  // beyond ASCII and no character of the page
  bool Upper = false, Lower = false;
  bool FinalSigma = false;
  bool Accented = false;      // an accented letter of one of the page's languages
  uint16_t Languages = 0;     // which of them, one bit each
};

// Texts worth scoring: those with a byte beyond ASCII (the rest read alike in every page), at
// most kSampleBytes of them, taken evenly across the list.
std::vector<const std::string*> Sample(std::span<const std::string> texts) {
  auto beyondAscii = [](const std::string& t) {
    return std::any_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  };
  std::vector<const std::string*> sample;
  size_t bytes = 0;
  for (const std::string& text : texts) {
    if (beyondAscii(text)) {
      sample.push_back(&text);
      bytes += text.size();
    }
  }
  if (bytes <= kSampleBytes) return sample;
  const size_t step = (bytes + kSampleBytes - 1) / kSampleBytes;
  std::vector<const std::string*> every;
  for (size_t i = 0; i < sample.size(); i += step) every.push_back(sample[i]);
  return every;
}

// One single-byte page's reading of text: points for each word (a run of letters) whose letters
// are the page's own and shaped as words of its languages are.
class TAlphabetReader {
public:
  TAlphabetReader(const TAlphabet& alphabet, const TCodePage& page) : a_(alphabet) {
    for (int b = 0; b < 256; ++b) {
      const uint8_t byte = static_cast<uint8_t>(b);
      const char32_t c = page.Decode(&byte, 1);
      TByteClass& k = classes_[static_cast<size_t>(b)];
      k.Broken = b >= 0x80 && c == 0;
      if (k.Broken) continue;
      k.Script = ScriptOf(c);
      k.Upper = IsUpper(c);
      k.Lower = IsLower(c);
      k.FinalSigma = c == 0x3C2;
      for (size_t l = 0; l < kMaxLanguages; ++l) {
        if (!a_.Languages[l].empty() && a_.Languages[l].find(c) != std::u32string_view::npos) {
          k.Accented = true;
          k.Languages = static_cast<uint16_t>(k.Languages | 1u << l);
        }
      }
    }
  }

  // `words`: the stretches of letters and bytes beyond ASCII that hold such a byte (Segments).
  long Score(const std::vector<std::string_view>& words) const {
    TTally tally;
    TWord word;
    for (const std::string_view segment : words) {
      for (unsigned char b : segment) {
        const TByteClass& k = classes_[b];
        if (k.Broken) {
          ++tally.Broken;
          EndWord(word, tally);
        } else if (k.Script == TScript::None) {
          EndWord(word, tally);
        } else {
          AddLetter(word, k);
        }
      }
      EndWord(word, tally);
    }
    long best = 0;
    for (long n : tally.Languages) best = std::max(best, n);
    return tally.Points + best * kFrequent + tally.Broken * kBroken;
  }

private:
  struct TWord {
    bool Started = false, Bad = false;
    long Own = 0, Accented = 0;
    int Ascii = 0;
    TScript Before = TScript::None;
    bool BeforeLower = false, BeforeFinalSigma = false, EndsInLeadVowel = false;
    uint16_t Touched = 0;
    std::array<long, kMaxLanguages> Languages{};
  };
  struct TTally {
    long Points = 0, Broken = 0;
    std::array<long, kMaxLanguages> Languages{};
  };

  void AddLetter(TWord& w, const TByteClass& k) const {
    const TScript before = w.Before;
    const bool beforeLower = w.BeforeLower, first = !w.Started;
    w.Started = true;
    w.Before = k.Script;
    w.BeforeLower = k.Lower;
    w.EndsInLeadVowel = false;
    if (w.Bad) return;
    if (w.BeforeFinalSigma) w.Bad = true;  // Greek's final sigma only at the end
    w.BeforeFinalSigma = k.FinalSigma;
    if (k.Script == TScript::AsciiLetter) {
      ++w.Ascii;
      return;
    }
    if (k.Script == TScript::ThaiLeadVowel && a_.Letters == TScript::Thai) {
      w.EndsInLeadVowel = true;  // a vowel written before its consonant needs one
      ++w.Own;
      return;
    }
    if (k.Accented) {
      ++w.Accented;
      for (uint16_t bits = k.Languages; bits; bits &= static_cast<uint16_t>(bits - 1))
        ++w.Languages[static_cast<size_t>(std::countr_zero(bits))];
      w.Touched |= k.Languages;
    }
    if (k.Script == a_.Marks && a_.Marks != TScript::None) {
      // A mark sits on a letter (or on another mark).
      if (before != a_.Letters && before != a_.Marks && !(a_.Latin && before == TScript::AsciiLetter))
        w.Bad = true;
      ++w.Own;
      return;
    }
    if (k.Script != a_.Letters) w.Bad = true;  // letters of another script inside the word
    if (!first && k.Upper && beforeLower) w.Bad = true;  // no capital after a small letter
    ++w.Own;
  }

  void EndWord(TWord& w, TTally& tally) const {
    const bool counts = w.Started && !w.Bad && !w.EndsInLeadVowel && (a_.Latin ? w.Ascii != 0 : w.Ascii == 0);
    if (counts) tally.Points += w.Own * kLetter + w.Accented * kFrequent;
    for (uint16_t bits = w.Touched; bits; bits &= static_cast<uint16_t>(bits - 1)) {
      const auto l = static_cast<size_t>(std::countr_zero(bits));
      if (counts) tally.Languages[l] += w.Languages[l];
      w.Languages[l] = 0;
    }
    // The language counts are zero again; the rest starts afresh.
    w.Started = w.Bad = w.BeforeLower = w.BeforeFinalSigma = w.EndsInLeadVowel = false;
    w.Own = w.Accented = 0;
    w.Ascii = 0;
    w.Before = TScript::None;
    w.Touched = 0;
  }

  const TAlphabet& a_;
  std::array<TByteClass, 256> classes_{};
};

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

// One double-byte page's reading of text: points for characters of its everyday set, more for
// its language's commonest ones. Every lead and trail byte pair is classed once.
class TDoubleByteReader {
public:
  explicit TDoubleByteReader(const TCodePage& page) {
    const std::u32string_view frequent = FrequentOf(page.Number());
    pairs_.assign(0x80 * 0x100, 0);
    for (int b = 0x80; b < 0x100; ++b) {
      const uint8_t lead = static_cast<uint8_t>(b);
      lead_[lead] = page.IsLeadByte(lead);
      if (!lead_[lead]) {
        brokenSingle_[lead] = page.Decode(&lead, 1) == 0;
        continue;
      }
      for (int t = 0; t < 0x100; ++t) {
        const uint8_t pair[2] = {lead, static_cast<uint8_t>(t)};
        const char32_t c = page.Decode(pair, 2);
        long points = 0;
        if (c == 0 || (c >= 0xE000 && c <= 0xF8FF)) {
          points = kBroken;
        } else if (Everyday(page.Number(), lead, pair[1], c)) {
          points = kEveryday + (frequent.find(c) != std::u32string_view::npos ? kFrequent : 0);
        }
        pairs_[static_cast<size_t>((b - 0x80) * 0x100 + t)] = static_cast<int8_t>(points);
      }
    }
  }

  // `stretches`: the parts of the texts that hold bytes beyond ASCII (Stretches).
  long Score(const std::vector<std::string_view>& stretches) const {
    long score = 0;
    for (const std::string_view text : stretches) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
      const size_t n = text.size();
      for (size_t i = 0; i < n;) {
        const uint8_t b = bytes[i];
        if (b < 0x80) {
          ++i;
        } else if (!lead_[b]) {
          if (brokenSingle_[b]) score += kBroken;
          ++i;
        } else if (i + 1 >= n) {  // a lead byte without its trail byte
          score += kBroken;
          break;
        } else {
          score += pairs_[static_cast<size_t>((b - 0x80) * 0x100 + bytes[i + 1])];
          i += 2;
        }
      }
    }
    return score;
  }

private:
  std::array<bool, 256> lead_{}, brokenSingle_{};
  std::vector<int8_t> pairs_;  // points per (lead - 0x80) * 256 + trail
};

// Each known page's reading of text, in the pages' order of preference.
class TPageReaders {
public:
  TPageReaders() {
    for (const TCodePageInfo& info : TCodePage::All()) {
      const TCodePage page(info.Number);
      TReader& r = readers_.emplace_back();
      r.Number = info.Number;
      if (page.IsDoubleByte()) {
        r.DoubleByte = std::make_unique<TDoubleByteReader>(page);
      } else {
        for (const TAlphabet& a : kAlphabets)
          if (a.Page == info.Number) r.Alphabet = std::make_unique<TAlphabetReader>(a, page);
      }
    }
  }

  // Scores in the pages' order.
  std::vector<TCodePageScore> Score(const std::vector<const std::string*>& texts) const {
    const std::vector<std::string_view> words = Segments(texts), stretches = Stretches(texts);
    std::vector<TCodePageScore> scores;
    for (const TReader& r : readers_) {
      long score = 0;
      if (r.DoubleByte) score = r.DoubleByte->Score(stretches);
      if (r.Alphabet) score = r.Alphabet->Score(words);
      scores.push_back({r.Number, score});
    }
    return scores;
  }

  // The stretches that run from a byte beyond ASCII for as long as each byte is beyond ASCII or
  // follows one. A double-byte page skips every other byte as ASCII and meets each stretch in
  // step (its first byte follows an ASCII byte that paired with nothing, and the byte after any
  // lead byte lies inside), so reading the stretches scores exactly as reading the texts.
  static std::vector<std::string_view> Stretches(const std::vector<const std::string*>& texts) {
    std::vector<std::string_view> stretches;
    for (const std::string* text : texts) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(text->data());
      const size_t n = text->size();
      for (size_t i = 0; i < n;) {
        if (bytes[i] < 0x80) {
          ++i;
          continue;
        }
        const size_t start = i;
        while (i < n && (bytes[i] >= 0x80 || bytes[i - 1] >= 0x80)) ++i;
        stretches.emplace_back(text->data() + start, i - start);
      }
    }
    return stretches;
  }

  // The stretches of ASCII letters and bytes beyond ASCII that hold at least one such byte. Every
  // other byte is an ASCII sign, which ends a word in every single-byte page, and a word of ASCII
  // letters alone scores nothing in any of them: so these stretches are all the single-byte
  // pages need to read, a small part of a Western game's text.
  static std::vector<std::string_view> Segments(const std::vector<const std::string*>& texts) {
    std::vector<std::string_view> segments;
    for (const std::string* text : texts) {
      const size_t n = text->size();
      for (size_t i = 0; i < n;) {
        auto inWord = [&](size_t at) {
          const auto b = static_cast<unsigned char>((*text)[at]);
          return b >= 0x80 || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        };
        if (!inWord(i)) {
          ++i;
          continue;
        }
        const size_t start = i;
        bool beyond = false;
        for (; i < n && inWord(i); ++i) beyond |= static_cast<unsigned char>((*text)[i]) >= 0x80;
        if (beyond) segments.emplace_back(text->data() + start, i - start);
      }
    }
    return segments;
  }

private:
  struct TReader {
    int Number = 0;
    std::unique_ptr<TDoubleByteReader> DoubleByte;
    std::unique_ptr<TAlphabetReader> Alphabet;
  };
  std::vector<TReader> readers_;
};

std::string PageName(int number) {
  const TCodePageInfo* info = TCodePage::Find(number);
  return std::to_string(number) + " (" + (info ? info->Name : "?") + ")";
}

// "1252 (Western) 812, 1250 (Central European) 640": the best two of `scores`.
std::string TopTwo(std::vector<TCodePageScore> scores) {
  std::stable_sort(scores.begin(), scores.end(),
                   [](const TCodePageScore& a, const TCodePageScore& b) { return a.Score > b.Score; });
  std::string line;
  for (size_t i = 0; i < scores.size() && i < 2; ++i)
    line += (i ? ", " : "") + PageName(scores[i].Number) + " " + std::to_string(scores[i].Score);
  return line;
}

constexpr const char* kIfWrong = "; set CodePage in KESTEL.ini or --encoding if this is wrong";
constexpr const char* kToChoose = " (set CodePage in KESTEL.ini or --encoding to choose another)";

}  // namespace

std::vector<TCodePageScore> ScoreCodePages(std::span<const std::string> texts) {
  std::vector<TCodePageScore> scores = TPageReaders().Score(Sample(texts));
  std::stable_sort(scores.begin(), scores.end(),
                   [](const TCodePageScore& a, const TCodePageScore& b) { return a.Score > b.Score; });
  return scores;
}

std::string TCodePageChoice::Describe() const { return PageName(Number) + ": " + Reason; }

TCodePageChoice DetectCodePage(std::span<const std::string> texts) { return DetectCodePage(texts, {}); }

// The author's own text ranks the pages by itself; the editor's defaults count only among the
// pages it leaves level, and only for the page they read best in themselves. Weighing them in at
// any rate would not do: a Japanese editor's untranslated battle messages are dozens of dense
// double-byte strings that outweigh the few umlauts of a German game's names and dialogue at
// almost any weight. Where the author's text says nothing (all ASCII) or cannot tell pages
// apart (a little hangul reads as well in 936 and 950), defaults written by a translated editor
// in the game's own language settle it; defaults in another language (the Japanese messages in
// a German game whose text reads alike in 1252 and 1257) name a page the author's text already
// ruled out, and the order of preference settles it instead.
TCodePageChoice DetectCodePage(std::span<const std::string> ownTexts,
                               std::span<const std::string> editorDefaults) {
  TCodePageChoice choice;
  choice.Number = TCodePage::kJapanese;
  const std::vector<const std::string*> own = Sample(ownTexts), defaults = Sample(editorDefaults);
  if (own.empty() && defaults.empty()) {
    choice.Reason = std::string("the game's text is all ASCII, so the default") + kToChoose;
    return choice;
  }
  const TPageReaders readers;
  const std::vector<TCodePageScore> ownScores = readers.Score(own), defaultScores = readers.Score(defaults);
  choice.Details.push_back("scores of the author's own text: " +
                           (own.empty() ? std::string("none (all ASCII)") : TopTwo(ownScores)));
  if (!defaults.empty()) choice.Details.push_back("scores of the editor's defaults: " + TopTwo(defaultScores));

  // The pages the author's text leaves level at the top, in the order of preference.
  long bestOwn = ownScores[0].Score;
  for (const TCodePageScore& s : ownScores) bestOwn = std::max(bestOwn, s.Score);
  std::vector<size_t> level;
  for (size_t i = 0; i < ownScores.size(); ++i)
    if (ownScores[i].Score == bestOwn) level.push_back(i);
  // The pages the defaults read best in (when they read as anything at all), and the first of
  // them that the author's text leaves level.
  long bestDefault = 0;
  for (const TCodePageScore& s : defaultScores) bestDefault = std::max(bestDefault, s.Score);
  size_t byDefaults = defaultScores.size(), runnerUp = defaultScores.size();
  for (size_t i = 0; i < defaultScores.size() && bestDefault > 0; ++i) {
    const bool isLevel = std::find(level.begin(), level.end(), i) != level.end();
    if (defaultScores[i].Score == bestDefault && isLevel && byDefaults == defaultScores.size()) byDefaults = i;
  }
  // The defaults' best page besides that one (their best of all when none is level).
  for (size_t i = 0; i < defaultScores.size(); ++i)
    if (i != byDefaults && (runnerUp == defaultScores.size() || defaultScores[i].Score > defaultScores[runnerUp].Score))
      runnerUp = i;

  // The best other page by the author's text, for the reasons.
  auto nextAfter = [&](size_t chosen) {
    size_t next = chosen == 0 ? 1 : 0;
    for (size_t i = 0; i < ownScores.size(); ++i)
      if (i != chosen && ownScores[i].Score > ownScores[next].Score) next = i;
    return next;
  };
  const std::string defaultsNote = "the editor's defaults count only among pages the author's own text reads equally well in";
  if (level.size() == 1) {
    const size_t chosen = level[0], next = nextAfter(chosen);
    choice.Number = ownScores[chosen].Number;
    choice.Reason = "detected from the game's text, which reads best in it (score " +
                    std::to_string(ownScores[chosen].Score) + "; next " + PageName(ownScores[next].Number) +
                    " " + std::to_string(ownScores[next].Score) + ")" + kIfWrong;
    if (!defaults.empty()) choice.Details.push_back(defaultsNote + ": not needed here");
    return choice;
  }
  if (byDefaults < defaultScores.size()) {
    const size_t other = level[0] == byDefaults ? level[1] : level[0];
    choice.Number = defaultScores[byDefaults].Number;
    choice.Reason = "detected from the game's text: the author's own text " +
                    (own.empty() ? std::string("is all ASCII")
                                 : "reads as well in " + PageName(ownScores[other].Number) + " (score " +
                                       std::to_string(bestOwn) + ")") +
                    ", and the editor's defaults read best in it (score " +
                    std::to_string(defaultScores[byDefaults].Score) + "; next " +
                    PageName(defaultScores[runnerUp].Number) + " " +
                    std::to_string(defaultScores[runnerUp].Score) + ")" + kIfWrong;
    choice.Details.push_back(defaultsNote + ": here they chose among " + std::to_string(level.size()) +
                             " such pages");
    return choice;
  }
  // A tie the defaults do not settle: the first of the level pages in the order of preference.
  const size_t chosen = level[0], other = level[1];
  choice.Number = ownScores[chosen].Number;
  if (!defaults.empty())
    choice.Details.push_back(defaultsNote + (bestDefault > 0 ? ": here they read best in " +
                                                                   PageName(defaultScores[runnerUp].Number) +
                                                                   ", which it does not, so they were passed over"
                                                             : ": here they read as nothing"));
  if (choice.Number == TCodePage::kJapanese) {
    choice.Reason = "the game's text reads as well in " + PageName(ownScores[other].Number) +
                    " as in 932, so the default" + kToChoose;
    return choice;
  }
  choice.Reason = "detected from the game's text, which reads as well in " + PageName(ownScores[other].Number) +
                  " as in it (score " + std::to_string(bestOwn) + "), so the first of them in the order of "
                  "preference" + kIfWrong;
  return choice;
}

TCodePageChoice ChooseCodePage(const std::string& option, const std::string& iniValue,
                               const std::string& iniFile, const std::function<TCodePageChoice()>& detect) {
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
  choice = detect ? detect() : DetectCodePage(std::span<const std::string>{});
  choice.Warnings = warnings;
  return choice;
}

}  // namespace kestel
