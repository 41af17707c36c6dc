// Compressed integers and strings of the catalog format, written.
#include "data/StreamUtils.h"

namespace kestel {

// Each byte carries seven bits. For example, 127 takes one byte, 128 takes two, and any value from
// 2^28 up takes five, including every negative int passed through WriteInt.
int CompressedSize(uint32_t value) {
  if (value < (1u << 7)) return 1;
  if (value < (1u << 14)) return 2;
  if (value < (1u << 21)) return 3;
  if (value < (1u << 28)) return 4;
  return 5;
}

// Writes the 7-bit groups high first and sets the top bit on every byte except the last. For
// example, 300 = 2·128 + 44 is written as 0x82, 0x2C.
void TByteWriter::WriteCompressed(uint32_t value) {
  int n = CompressedSize(value);
  for (int i = n - 1; i > 0; --i) bytes_.push_back(static_cast<uint8_t>(0x80 | ((value >> (7 * i)) & 0x7F)));
  bytes_.push_back(static_cast<uint8_t>(value & 0x7F));
}

void TByteWriter::WriteBytes(const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

// Length-prefixed with no terminator; an empty string writes the single byte 0.
void TByteWriter::WriteString(const std::string& s) {
  WriteCompressed(static_cast<uint32_t>(s.size()));
  WriteBytes(s.data(), s.size());
}

}  // namespace kestel
