#include "common/CodePage.h"

#include <iconv.h>

#include <cctype>
#include <string>

#include "common/ByteReader.h"

namespace kestel {
namespace {

// 0x80-0x9F of code page 1252; 0 marks the five unassigned bytes. The rest of the page is
// Latin-1, which is Unicode's first 256 code points.
constexpr char16_t kWestern80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

iconv_t AsIconv(void* handle) { return static_cast<iconv_t>(handle); }

}  // namespace

TCodePage::TCodePage(int number) {
  if (!Select(number)) Select(kJapanese);
}

TCodePage::~TCodePage() {
  if (iconv_) iconv_close(AsIconv(iconv_));
}

int TCodePage::Parse(std::string_view text) {
  std::string s;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s.rfind("cp", 0) == 0) s.erase(0, 2);
  if (s == "932") return kJapanese;
  if (s == "1252") return kWestern;
  return 0;
}

bool TCodePage::Select(int number) {
  if (number != kJapanese && number != kWestern) return false;
  if (number == number_) return true;
  if (iconv_) {
    iconv_close(AsIconv(iconv_));
    iconv_ = nullptr;
  }
  if (number == kJapanese) {
    // "CP932" keeps 0x5C a backslash and knows the NEC and IBM rows; "SHIFT_JIS" does neither.
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    iconv_ = cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;
  }
  number_ = number;
  return true;
}

bool TCodePage::IsLeadByte(uint8_t byte) const {
  return number_ == kJapanese && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

char32_t TCodePage::Decode(const uint8_t* bytes, int count) const {
  if (count < 1 || count > 2) return 0;
  if (number_ == kWestern) {
    if (count != 1) return 0;
    const uint8_t b = bytes[0];
    return b >= 0x80 && b < 0xA0 ? kWestern80[b - 0x80] : b;
  }
  if (count == 1 && bytes[0] < 0x80) return bytes[0];
  if (!iconv_) return 0;  // no converter for 932 in this C library: only ASCII
  char in[2] = {static_cast<char>(bytes[0]), count == 2 ? static_cast<char>(bytes[1]) : '\0'};
  unsigned char out[8] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = static_cast<size_t>(count), outLeft = sizeof out;
  iconv(AsIconv(iconv_), nullptr, nullptr, nullptr, nullptr);  // fresh state for each character
  if (iconv(AsIconv(iconv_), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
      inLeft != 0 || sizeof out - outLeft != 4)
    return 0;
  return static_cast<char32_t>(TByteReader(out, 4).ReadLE32());
}

uint16_t TCodePage::ShiftJisToJis(uint8_t lead, uint8_t trail) {
  if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF))) return 0;
  if (trail < 0x40 || trail > 0xFC || trail == 0x7F) return 0;
  int row = (lead - (lead <= 0x9F ? 0x70 : 0xB0)) * 2;
  int cell;
  if (trail < 0x9F) {
    row -= 1;
    cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  } else {
    cell = trail - 0x7E;
  }
  if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) return 0;
  return static_cast<uint16_t>(row << 8 | cell);
}

}  // namespace kestel
