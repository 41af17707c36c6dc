// Byte streams of the catalog format: compressed integers, length-prefixed strings and bounded
// views. Every data file is read whole into memory and parsed through a TByteReader, which checks
// each length against what remains, so a damaged file raises EStreamRead instead of reading past
// its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Error.h"

namespace kestel {

// A damaged or truncated stream. Message() is "Stream read error", followed by the byte offset
// and the problem when there is one to tell; loaders rethrow it as a FileError naming the file.
class EStreamRead : public Error {
public:
  EStreamRead();  // the bare "Stream read error" (a wrong signature)
  EStreamRead(size_t offset, const std::string& problem);
  explicit EStreamRead(const std::string& problem);  // a problem with no single byte to blame
};

// Number of bytes the compressed form of `value` takes (1..5).
int CompressedSize(uint32_t value);

// Reads from a byte range it does not own. Offsets are counted from the start of the whole
// file, also inside a view made by Sub(), so errors point at the right byte.
class TByteReader {
public:
  TByteReader(const uint8_t* data, size_t size, size_t baseOffset = 0)
      : data_(data), size_(size), base_(baseOffset) {}
  explicit TByteReader(const std::vector<uint8_t>& bytes) : TByteReader(bytes.data(), bytes.size()) {}

  size_t Position() const { return pos_; }
  size_t Size() const { return size_; }
  size_t Remaining() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  size_t Offset() const { return base_ + pos_; }  // position within the file
  void Seek(size_t position);
  const uint8_t* Current() const { return data_ + pos_; }

  // Seven bits per byte, big-endian, bit 7 set on every byte but the last. Excess leading
  // groups are shifted out of the 32-bit value, as the format's own reader does.
  uint32_t ReadCompressed() {
    if (pos_ < size_ && data_[pos_] < 0x80) return data_[pos_++];  // the common one-byte case
    return ReadCompressedSlow();
  }
  int32_t ReadInt() { return static_cast<int32_t>(ReadCompressed()); }
  uint8_t ReadByte();
  void ReadBytes(void* out, size_t n);
  void ReadBytes(std::vector<uint8_t>& out, size_t n);
  std::string ReadString();  // compressed length, then the bytes
  void ReadString(std::string& out);
  void Skip(size_t n);
  // A reader over the next n bytes, which this reader steps over.
  TByteReader Sub(size_t n);
  // A count of items that each take at least `minItemSize` bytes; a larger count cannot be
  // honest and is refused before anything is allocated for it.
  uint32_t ReadCount(size_t minItemSize, const char* what);

  [[noreturn]] void Fail(const std::string& problem) const;

private:
  uint32_t ReadCompressedSlow();
  void Need(size_t n, const char* what) const;

  const uint8_t* data_;
  size_t size_;
  size_t base_;
  size_t pos_ = 0;
};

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
