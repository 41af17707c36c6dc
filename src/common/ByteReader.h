// TByteReader: the bounded cursor every file reader parses through (catalog data, pictures,
// MIDI and WAV). Each read is checked against what remains; running short raises the owner's
// error, EStreamRead with the byte offset unless the owner gave another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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

// Reads from a byte range it does not own. Offsets are counted from the start of the whole
// file, also inside a view made by Sub(), so errors point at the right byte.
class TByteReader {
public:
  // Raises the owner's own error for a damaged stream, given the file offset and the problem.
  // Should it return, EStreamRead is raised after all.
  using TFailure = void (*)(size_t offset, const std::string& problem);

  TByteReader(const uint8_t* data, size_t size, size_t baseOffset = 0, TFailure failure = nullptr)
      : data_(data), size_(size), base_(baseOffset), failure_(failure) {}
  explicit TByteReader(std::span<const uint8_t> bytes, TFailure failure = nullptr)
      : TByteReader(bytes.data(), bytes.size(), 0, failure) {}
  explicit TByteReader(const std::vector<uint8_t>& bytes) : TByteReader(bytes.data(), bytes.size()) {}

  size_t Position() const { return pos_; }
  size_t Size() const { return size_; }
  size_t Remaining() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  size_t Offset() const { return base_ + pos_; }  // position within the file
  void Seek(size_t position);
  const uint8_t* Current() const { return data_ + pos_; }

  // The next n bytes, which the cursor steps over.
  const uint8_t* Take(size_t n) {
    Need(n, "block");
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  void Skip(size_t n) {
    Need(n, "skip");
    pos_ += n;
  }
  uint8_t PeekByte() const {
    Need(1, "byte");
    return data_[pos_];
  }
  uint8_t ReadByte() {
    Need(1, "byte");
    return data_[pos_++];
  }
  void ReadBytes(void* out, size_t n);
  void ReadBytes(std::vector<uint8_t>& out, size_t n);

  // Fixed-width unsigned integers, least or most significant byte first.
  uint16_t ReadLE16() {
    const uint8_t* p = TakeValue(2);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
  }
  uint32_t ReadLE32() {
    const uint8_t* p = TakeValue(4);
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  }
  uint16_t ReadBE16() {
    const uint8_t* p = TakeValue(2);
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
  }
  uint32_t ReadBE24() {
    const uint8_t* p = TakeValue(3);
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  uint32_t ReadBE32() {
    const uint8_t* p = TakeValue(4);
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  }

  // Seven bits per byte, most significant group first, bit 7 set on every byte but the last
  // (the catalog's compressed integer and MIDI's variable-length quantity). Excess leading
  // groups are shifted out of the 32-bit value, as the catalog format's own reader does.
  uint32_t ReadCompressed() {
    if (pos_ < size_ && data_[pos_] < 0x80) return data_[pos_++];  // the common one-byte case
    return ReadCompressedSlow();
  }
  int32_t ReadInt() { return static_cast<int32_t>(ReadCompressed()); }
  std::string ReadString();  // compressed length, then the bytes
  void ReadString(std::string& out);
  // A reader over the next n bytes, which this reader steps over; it keeps the file offsets
  // and the owner's error.
  TByteReader Sub(size_t n) {
    Need(n, "chunk");
    TByteReader sub(data_ + pos_, n, base_ + pos_, failure_);
    pos_ += n;
    return sub;
  }
  // A count of items that each take at least `minItemSize` bytes; a larger count cannot be
  // honest and is refused before anything is allocated for it.
  uint32_t ReadCount(size_t minItemSize, const char* what);

  [[noreturn]] void Fail(const std::string& problem) const { FailAt(Offset(), problem); }
  [[noreturn]] void FailAt(size_t offset, const std::string& problem) const;

private:
  void Need(size_t n, const char* what) const {
    if (n > size_ - pos_) [[unlikely]]
      Short(n, what);
  }
  const uint8_t* TakeValue(size_t n) {
    Need(n, "integer");
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  [[noreturn]] void Short(size_t n, const char* what) const;
  uint32_t ReadCompressedSlow();

  const uint8_t* data_;
  size_t size_;
  size_t base_;
  TFailure failure_;
  size_t pos_ = 0;
};

}  // namespace kestel
