// The cursor's cold paths: errors, and the reads too long to inline.
#include "common/ByteReader.h"

#include <cstring>

namespace kestel {

namespace {

// Running out of bytes: the file ends early, or a length in it was damaged.
constexpr const char* kCutShort = "file is cut short or damaged";

}  // namespace

EStreamRead::EStreamRead() : Error("Stream read error") {}

EStreamRead::EStreamRead(size_t offset, const std::string& problem)
    : Error("Stream read error at byte " + std::to_string(offset) + ": " + problem) {}

EStreamRead::EStreamRead(const std::string& problem) : Error("Stream read error: " + problem) {}

// The owner's callback runs first so it can throw its own error type. If it returns, EStreamRead
// with the file offset is thrown, so this never returns.
void TByteReader::FailAt(size_t offset, const std::string& problem) const {
  if (failure_) failure_(offset, problem);
  throw EStreamRead(offset, problem);
}

// A 4-byte integer read with 1 byte left gives "file is cut short or damaged (integer needs 4
// bytes, 1 remain)".
void TByteReader::Short(size_t n, const char* what) const {
  Fail(std::string(kCutShort) + " (" + what + " needs " + std::to_string(n) + " bytes, " +
       std::to_string(size_ - pos_) + " remain)");
}

// The position is within this view, not the file; seeking to exactly Size() is allowed and leaves
// AtEnd() true.
void TByteReader::Seek(size_t position) {
  if (position > size_) Fail("seek past the end");
  pos_ = position;
}

// Reached only when the first byte has bit 7 set or the data is exhausted; bytes 0x81 0x00 give (1
// << 7) | 0 = 128. A final byte with bit 7 clear must arrive before the end.
uint32_t TByteReader::ReadCompressedSlow() {
  uint32_t value = 0;
  for (;;) {
    if (pos_ >= size_) Fail(std::string(kCutShort) + " (integer runs past the end)");
    uint8_t b = data_[pos_++];
    value = (value << 7) | (b & 0x7Fu);
    if (!(b & 0x80)) return value;
  }
}

void TByteReader::ReadBytes(void* out, size_t n) {
  Need(n, "block");
  // With n of 0, memcpy is skipped, so an empty block may come with any out pointer.
  if (n) std::memcpy(out, data_ + pos_, n);
  pos_ += n;
}

void TByteReader::ReadBytes(std::vector<uint8_t>& out, size_t n) {
  Need(n, "block");
  out.assign(data_ + pos_, data_ + pos_ + n);
  pos_ += n;
}

std::string TByteReader::ReadString() {
  std::string s;
  ReadString(s);
  return s;
}

void TByteReader::ReadString(std::string& out) {
  uint32_t n = ReadCompressed();
  Need(n, "string");
  out.assign(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n;
}

uint32_t TByteReader::ReadCount(size_t minItemSize, const char* what) {
  // The offset is taken before the count is read so the error points at the count's first byte.
  size_t at = Offset();
  uint32_t n = ReadCompressed();
  // Dividing avoids overflow in n * minItemSize: with 100 bytes left and items of at least 8, a
  // count of 13 exceeds 12 and fails. A minItemSize of 0 skips the check.
  if (minItemSize && n > Remaining() / minItemSize) {
    FailAt(at, std::string(what) + " count " + std::to_string(n) + " exceeds the " +
                   std::to_string(Remaining()) + " bytes left");
  }
  return n;
}

}  // namespace kestel
