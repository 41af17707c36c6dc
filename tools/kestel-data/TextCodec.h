// Game texts between the game's code page (932 or 1252) and UTF-8 for the JSON of kestel-data.
// Bytes that do not decode, or that would not encode back to themselves, become the escapes
// U+DC80..U+DCFF (one per byte), so every text round-trips byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestel {

class TTextCodec {
public:
  // 932 or 1252; raises kestel::Error for another number or when iconv lacks CP932.
  explicit TTextCodec(int number);

  int Number() const { return number_; }
  std::string Decode(const std::string& bytes) const;
  // Raises kestel::Error naming the first character the code page cannot hold.
  std::string Encode(const std::string& utf8) const;

private:
  int number_;
  std::vector<uint32_t> single_;  // code point of each single byte, 0xFFFFFFFF when none
  std::vector<uint32_t> double_;  // CP932: code point of lead * 256 + trail
  std::unordered_map<uint32_t, uint16_t> encode_;  // code point -> one or two bytes
};

}  // namespace kestel
