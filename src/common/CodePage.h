// TCodePage: the code page of a game's text. Strings stay bytes as the editor wrote them; the
// text renderer asks this object where a character ends and which character it is, and the
// resource lookup turns names into UTF-8 through it. Every Windows code page the editor's users
// had is here: four double-byte ones (932 Japanese, 936 Simplified Chinese, 949 Korean, 950
// Traditional Chinese), each with its own lead bytes, and ten single-byte ones (874, 1250-1258).
// Characters come from the C library's iconv; each page is read into tables once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestel {

// What a code page is, as one row of the table of known pages.
struct TCodePageInfo {
  int Number;
  const char* IconvName;
  const char* Name;  // "Korean", "Cyrillic", ...
  // Lead bytes of double-byte characters: up to two ranges; {0, 0} for none.
  std::array<std::pair<uint8_t, uint8_t>, 2> LeadBytes;
  // Its letters have an upper and a lower case beyond ASCII (Latin, Greek, Cyrillic).
  bool Cased;
};

class TCodePage {
public:
  static constexpr int kThai = 874, kJapanese = 932, kSimplifiedChinese = 936, kKorean = 949,
                       kTraditionalChinese = 950, kCentralEuropean = 1250, kCyrillic = 1251,
                       kWestern = 1252, kGreek = 1253, kTurkish = 1254, kHebrew = 1255,
                       kArabic = 1256, kBaltic = 1257, kVietnamese = 1258;

  explicit TCodePage(int number = kJapanese);
  ~TCodePage();
  TCodePage(const TCodePage&) = delete;
  TCodePage& operator=(const TCodePage&) = delete;

  // Every known page, in the order a tie between them is decided (932 first).
  static std::span<const TCodePageInfo> All();
  // The row of `number`, or null.
  static const TCodePageInfo* Find(int number);
  // A known page's number from "949", "CP949", "cp 1251", "windows-1251" ...; 0 for anything else.
  static int Parse(std::string_view text);
  // "874, 932, 936, ..., 1258", for messages.
  static std::string KnownList();

  // Switches to a known page; false, keeping the current one, for another number.
  bool Select(int number);
  int Number() const { return info_->Number; }
  const TCodePageInfo& Info() const { return *info_; }
  bool IsDoubleByte() const { return info_->LeadBytes[0].first != 0; }

  // True for the first byte of a double-byte character of this page.
  bool IsLeadByte(uint8_t byte) const { return lead_[byte]; }
  // The Unicode code point of the character in `bytes` (one byte, or a lead and a trail byte);
  // 0 when the bytes are no character of the code page.
  char32_t Decode(const uint8_t* bytes, int count) const;
  // The whole text in UTF-8; bytes that are no character become U+FFFD, a lead byte without
  // its trail byte too.
  std::string ToUtf8(std::string_view bytes) const;
  // The JIS X 0208 code (0x2121..0x7E7E) of a Shift-JIS double-byte character, 0 outside it.
  static uint16_t ShiftJisToJis(uint8_t lead, uint8_t trail);

private:
  void ReadDoubleBytes() const;

  const TCodePageInfo* info_ = nullptr;
  std::array<bool, 256> lead_{};
  std::array<char32_t, 256> single_{};
  // Double-byte characters, (lead - 0x80) * 256 + trail; read at the first one asked for.
  mutable std::vector<char32_t> double_;
};

// Appends the UTF-8 form of `c`.
void AppendUtf8(std::string& out, char32_t c);
// True when `text` is well-formed UTF-8 (plain ASCII is).
bool IsUtf8(std::string_view text);

}  // namespace kestel
