/*
 * Converts text in one of the Windows code pages listed in kPages into UTF-8, and decodes single
 * characters of those pages. Select builds two 256-entry tables for the current page: which bytes
 * start a two-byte character, and what each other byte decodes to. It fills them through an iconv
 * converter to UTF-32LE, opened only while a table is being filled. The much larger two-byte table
 * is built on the first two-byte Decode after a page change. ToUtf8 walks text with these tables,
 * except for the Hebrew and Vietnamese pages, which go through iconv whole when it succeeds.
 */
#include "common/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>

#include "common/ByteReader.h"

namespace kestel {
namespace {

using Range = std::pair<uint8_t, uint8_t>;
// Select skips any range whose first byte is 0, so a page with only kNone ranges has no lead
// bytes.
constexpr Range kNone{0, 0};

// The order is the order of preference when the text fits several pages equally well.
constexpr TCodePageInfo kPages[] = {
    // "CP932" keeps 0x5C a backslash and knows the NEC and IBM rows; "SHIFT_JIS" does neither.
    {932, "CP932", "Japanese", {Range{0x81, 0x9F}, Range{0xE0, 0xFC}}, false},
    {949, "CP949", "Korean", {Range{0x81, 0xFE}, kNone}, false},
    {936, "CP936", "Simplified Chinese", {Range{0x81, 0xFE}, kNone}, false},
    {950, "CP950", "Traditional Chinese", {Range{0x81, 0xFE}, kNone}, false},
    {1252, "CP1252", "Western", {kNone, kNone}, true},
    {1254, "CP1254", "Turkish", {kNone, kNone}, true},
    {1250, "CP1250", "Central European", {kNone, kNone}, true},
    {1257, "CP1257", "Baltic", {kNone, kNone}, true},
    {1258, "CP1258", "Vietnamese", {kNone, kNone}, true},
    {1255, "CP1255", "Hebrew", {kNone, kNone}, false},
    {1256, "CP1256", "Arabic", {kNone, kNone}, false},
    {874, "CP874", "Thai", {kNone, kNone}, false},
    {1251, "CP1251", "Cyrillic", {kNone, kNone}, true},
    {1253, "CP1253", "Greek", {kNone, kNone}, true},
};

iconv_t AsIconv(void* handle) { return static_cast<iconv_t>(handle); }

// One character through iconv; 0 when the bytes are not exactly one character. Some pages
// (1255, 1258) hold a base letter back to combine it with a following mark, so the converter
// is flushed after each character.
char32_t DecodeOne(iconv_t cd, const uint8_t* bytes, size_t count) {
  char in[2] = {static_cast<char>(bytes[0]), count > 1 ? static_cast<char>(bytes[1]) : '\0'};
  unsigned char out[16] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = count, outLeft = sizeof out;
  // Resets the converter's state so nothing from the previous character carries into this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
    return 0;
  // The flush pushes out a base letter the converter held back waiting for a combining mark.
  if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
  // Exactly 4 output bytes is one UTF-32 code point; a letter plus a mark would give 8 and is
  // refused.
  if (sizeof out - outLeft != 4) return 0;
  const char32_t c = static_cast<char32_t>(TByteReader(out, 4).ReadLE32());
  // C1 controls are what some converters give for bytes the page leaves unassigned.
  return c >= 0x80 && c < 0xA0 ? 0 : c;
}

// Holds an iconv converter from a page to UTF-32 for as long as a table is being read.
class TConverter {
public:
  // iconv_open answers (iconv_t)-1 when it cannot convert from this page; ok() tests that, and
  // only an opened handle is closed.
  explicit TConverter(const char* name) : cd_(iconv_open("UTF-32LE", name)) {}
  ~TConverter() {
    if (ok()) iconv_close(cd_);
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  char32_t Decode(const uint8_t* bytes, size_t count) const { return DecodeOne(cd_, bytes, count); }

private:
  iconv_t cd_;
};

}  // namespace

// Picks 1 to 4 bytes by the code point's range: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
// 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    // The length comes from the lead byte's top bits: 110 gives 2, 1110 gives 3, 11110 gives 4. A
    // stray continuation byte gives 0 and fails. Leads 0xC0 and 0xC1 would only write overlong
    // forms of ASCII and are refused.
    const size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size() || (length == 2 && b < 0xC2)) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

std::span<const TCodePageInfo> TCodePage::All() { return kPages; }

const TCodePageInfo* TCodePage::Find(int number) {
  for (const TCodePageInfo& page : kPages)
    if (page.Number == number) return &page;
  return nullptr;
}

// " Windows-1252 " becomes "1252" and answers 1252; "CP437" parses but is not in kPages, so it
// answers 0. The five-digit limit keeps stoi in range.
int TCodePage::Parse(std::string_view text) {
  std::string s;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* prefix : {"windows-", "cp"})
    if (s.rfind(prefix, 0) == 0) s.erase(0, std::string_view(prefix).size());
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int number = std::stoi(s);
  return Find(number) ? number : 0;
}

// Page numbers ascending, joined by ", ".
std::string TCodePage::KnownList() {
  std::vector<int> numbers;
  for (const TCodePageInfo& page : kPages) numbers.push_back(page.Number);
  std::sort(numbers.begin(), numbers.end());
  std::string list;
  for (int n : numbers) list += (list.empty() ? "" : ", ") + std::to_string(n);
  return list;
}

TCodePage::TCodePage(int number) {
  // An unknown number falls back to the Japanese page.
  if (!Select(number)) Select(kJapanese);
}

TCodePage::~TCodePage() = default;

bool TCodePage::Select(int number) {
  const TCodePageInfo* info = Find(number);
  if (!info) return false;
  // The same page again keeps the tables as built.
  if (info == info_) return true;
  info_ = info;
  lead_.fill(false);
  for (const auto& [first, last] : info->LeadBytes)
    for (int b = first; first != 0 && b <= last; ++b) lead_[static_cast<size_t>(b)] = true;
  // Clearing double_ makes the next two-byte Decode rebuild that table for the new page.
  double_.clear();
  single_.fill(0);
  for (int b = 0; b < 0x80; ++b) single_[static_cast<size_t>(b)] = static_cast<char32_t>(b);
  // Without the converter (a C library with no such page) only ASCII is known.
  const TConverter converter(info->IconvName);
  if (converter.ok()) {
    for (int b = 0x80; b < 0x100; ++b) {
      // Lead bytes keep 0 in single_, so Decode of a lone lead byte answers 0.
      if (lead_[static_cast<size_t>(b)]) continue;
      const uint8_t byte = static_cast<uint8_t>(b);
      single_[static_cast<size_t>(b)] = converter.Decode(&byte, 1);
    }
  }
  return true;
}

void TCodePage::ReadDoubleBytes() const {
  // One row of 256 per byte from 0x80 up: lead 0x81 with trail 0x40 lands at 1 * 256 + 64 = 320.
  // Without a converter the table stays all zero but is not empty, so it is not rebuilt on every
  // call.
  double_.assign(0x80 * 0x100, 0);
  const TConverter converter(info_->IconvName);
  if (!converter.ok()) return;
  for (int lead = 0x80; lead < 0x100; ++lead) {
    if (!lead_[static_cast<size_t>(lead)]) continue;
    // Only trails 0x40..0xFE are decoded; the other cells stay 0 and read as unmapped.
    for (int trail = 0x40; trail < 0xFF; ++trail) {
      const uint8_t pair[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
      double_[static_cast<size_t>((lead - 0x80) * 0x100 + trail)] = converter.Decode(pair, 2);
    }
  }
}

char32_t TCodePage::Decode(const uint8_t* bytes, int count) const {
  if (count == 1) return lead_[bytes[0]] ? 0 : single_[bytes[0]];
  // A pair is valid only when its first byte is a lead byte of the current page.
  if (count != 2 || !lead_[bytes[0]]) return 0;
  if (double_.empty()) ReadDoubleBytes();
  return double_[static_cast<size_t>((bytes[0] - 0x80) * 0x100 + bytes[1])];
}

std::string TCodePage::ToUtf8(std::string_view text) const {
  // 1255 and 1258 write accented letters as a letter and a combining mark; the converter joins
  // them into the one character that file names unpacked on this system carry.
  if (Number() == kHebrew || Number() == kVietnamese) {
    if (iconv_t cd = iconv_open("UTF-8", info_->IconvName); cd != reinterpret_cast<iconv_t>(-1)) {
      // Four output bytes per input byte, plus spare room for the flush, so one call converts the
      // whole text.
      std::string out(text.size() * 4 + 8, '\0');
      char* in = const_cast<char*>(text.data());
      char* o = out.data();
      size_t inLeft = text.size(), outLeft = out.size();
      const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1) &&
                      iconv(cd, nullptr, nullptr, &o, &outLeft) != static_cast<size_t>(-1);
      iconv_close(cd);
      // On failure the table walk below is used instead.
      if (ok) {
        out.resize(out.size() - outLeft);
        return out;
      }
    }
  }
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t i = 0; i < text.size();) {
    // A lead byte at the very end is decoded alone, answers 0 and becomes U+FFFD.
    const int count = lead_[bytes[i]] && i + 1 < text.size() ? 2 : 1;
    const char32_t c = Decode(bytes + i, count);
    // A real NUL byte passes through as NUL; any other byte that decodes to 0 becomes U+FFFD.
    AppendUtf8(out, c != 0 || bytes[i] == 0 ? c : U'\uFFFD');
    i += static_cast<size_t>(count);
  }
  return out;
}

uint16_t TCodePage::ShiftJisToJis(uint8_t lead, uint8_t trail) {
  // Only lead bytes 0x81..0x9F and 0xE0..0xEF are accepted; 0xF0 and above answer 0.
  if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF))) return 0;
  if (trail < 0x40 || trail > 0xFC || trail == 0x7F) return 0;
  // Each lead byte covers two JIS rows; trails below 0x9F give the odd row, the rest the even row.
  // Lead 0x81 with trail 0x40 gives row 0x22 - 1 = 0x21 and cell 0x40 - 0x1F = 0x21, so 0x2121.
  // Lead 0x88 with trail 0x9F gives row 0x30 and cell 0x21, so 0x3021.
  int row = (lead - (lead <= 0x9F ? 0x70 : 0xB0)) * 2;
  int cell;
  if (trail < 0x9F) {
    row -= 1;
    // Trails above 0x7F take one less so the unused 0x7F leaves no gap: 0x7E gives cell 0x5F and
    // 0x80 gives 0x60.
    cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  } else {
    cell = trail - 0x7E;
  }
  if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) return 0;
  return static_cast<uint16_t>(row << 8 | cell);
}

}  // namespace kestel
