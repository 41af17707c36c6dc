// TCodePage: the code page of a game's text. Strings stay bytes as the editor wrote them; the
// text renderer asks this object where a character ends and which character it is. 932
// (Japanese, Shift-JIS with the vendor extensions) is the default; Western games use 1252. The
// root picks it from the game's INI or the command line.
#pragma once

#include <cstdint>
#include <string_view>

namespace kestel {

class TCodePage {
public:
  static constexpr int kJapanese = 932, kWestern = 1252;

  explicit TCodePage(int number = kJapanese);
  ~TCodePage();
  TCodePage(const TCodePage&) = delete;
  TCodePage& operator=(const TCodePage&) = delete;

  // 932 or 1252 ("932", "CP932", "cp1252", ...); 0 for anything else.
  static int Parse(std::string_view text);
  // Switches to 932 or 1252; false, keeping the current one, for another number.
  bool Select(int number);
  int Number() const { return number_; }

  // True for the first byte of a double-byte character (none in 1252).
  bool IsLeadByte(uint8_t byte) const;
  // The Unicode code point of the character in `bytes` (one byte, or a lead and a trail byte);
  // 0 when the bytes are no character of the code page.
  char32_t Decode(const uint8_t* bytes, int count) const;
  // The JIS X 0208 code (0x2121..0x7E7E) of a Shift-JIS double-byte character, 0 outside it.
  static uint16_t ShiftJisToJis(uint8_t lead, uint8_t trail);

private:
  int number_ = 0;
  void* iconv_ = nullptr;  // CP932 to UTF-32LE, opened while 932 is selected
};

}  // namespace kestel
