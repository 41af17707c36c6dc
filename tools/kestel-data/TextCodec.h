// Game texts between the game's code page (any the player knows) and UTF-8 for the JSON of kestel-data.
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
  // A known page; raises kestel::Error for another number or when iconv lacks a double-byte one.
  explicit TTextCodec(int number);

  int Number() const { return number_; }
  std::string Decode(const std::string& bytes) const;
  // Raises kestel::Error naming the first character the code page cannot hold.
  std::string Encode(const std::string& utf8) const;

private:
  int number_;
  std::vector<uint32_t> single_;  // code point of each single byte, 0xFFFFFFFF when none
  std::vector<uint32_t> double_;  // double-byte pages: code point of lead * 256 + trail
  std::vector<bool> lead_;
  std::unordered_map<uint32_t, uint16_t> encode_;  // code point -> one or two bytes
};

}  // namespace kestel
