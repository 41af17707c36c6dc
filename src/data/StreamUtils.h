// Byte streams of the catalog format. Every data file is read whole into memory and parsed
// through the common TByteReader (compressed integers, length-prefixed strings, bounded views),
// which checks each length against what remains, so a damaged file raises EStreamRead instead of
// reading past its end. The writing side lives here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteReader.h"

namespace kestel {

// Number of bytes the compressed form of `value` takes (1..5).
int CompressedSize(uint32_t value);

// Appends to a growing byte buffer (the memory stream of the writers).
class TByteWriter {
public:
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }
  size_t Size() const { return bytes_.size(); }
  void Clear() { bytes_.clear(); }

  void WriteCompressed(uint32_t value);
  void WriteInt(int32_t value) { WriteCompressed(static_cast<uint32_t>(value)); }
  void WriteByte(uint8_t b) { bytes_.push_back(b); }
  void WriteBytes(const void* data, size_t n);
  void WriteBytes(const std::vector<uint8_t>& data) { WriteBytes(data.data(), data.size()); }
  void WriteString(const std::string& s);  // compressed length, then the bytes

private:
  std::vector<uint8_t> bytes_;
};

}  // namespace kestel
