// Small helpers the battler units share: clamping wide intermediate values back into 32 bits,
// and the 16-bit lists the saves store as little-endian byte arrays.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace kestel {

// v within lo..hi, then within the int range. Unlike std::clamp, crossed bounds (a monster with a
// negative parameter) answer a bound instead of being undefined.
inline int ClampTo(int64_t v, int64_t lo = INT_MIN, int64_t hi = INT_MAX) {
  const int64_t r = v < lo ? lo : v > hi ? hi : v;
  return static_cast<int>(std::clamp<int64_t>(r, INT_MIN, INT_MAX));
}

inline std::vector<uint8_t> WordsToBytes(const std::vector<uint16_t>& words) {
  std::vector<uint8_t> bytes(words.size() * 2);
  for (size_t i = 0; i < words.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
  return bytes;
}

// An odd last byte is dropped.
inline std::vector<uint16_t> BytesToWords(const std::vector<uint8_t>& bytes) {
  std::vector<uint16_t> words(bytes.size() / 2);
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return words;
}

}  // namespace kestel
