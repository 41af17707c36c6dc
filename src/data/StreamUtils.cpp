// Compressed integers, strings and bounds-checked reading of the catalog format.
#include "data/StreamUtils.h"

#include <cstring>

namespace kestel {

EStreamRead::EStreamRead() : Error("Stream read error") {}

EStreamRead::EStreamRead(size_t offset, const std::string& problem)
    : Error("Stream read error at byte " + std::to_string(offset) + ": " + problem) {}

EStreamRead::EStreamRead(const std::string& problem) : Error("Stream read error: " + problem) {}

int CompressedSize(uint32_t value) {
  if (value < (1u << 7)) return 1;
  if (value < (1u << 14)) return 2;
  if (value < (1u << 21)) return 3;
  if (value < (1u << 28)) return 4;
  return 5;
}

void TByteReader::Fail(const std::string& problem) const { throw EStreamRead(Offset(), problem); }

void TByteReader::Need(size_t n, const char* what) const {
  if (n > size_ - pos_) {
    Fail(std::string(what) + " needs " + std::to_string(n) + " bytes, " +
         std::to_string(size_ - pos_) + " remain");
  }
}

void TByteReader::Seek(size_t position) {
  if (position > size_) Fail("seek past the end");
  pos_ = position;
}

uint32_t TByteReader::ReadCompressedSlow() {
  uint32_t value = 0;
  for (;;) {
    if (pos_ >= size_) Fail("integer runs past the end");
    uint8_t b = data_[pos_++];
    value = (value << 7) | (b & 0x7Fu);
    if (!(b & 0x80)) return value;
  }
}

uint8_t TByteReader::ReadByte() {
  Need(1, "byte");
  return data_[pos_++];
}

void TByteReader::ReadBytes(void* out, size_t n) {
  Need(n, "block");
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

void TByteReader::Skip(size_t n) {
  Need(n, "skip");
  pos_ += n;
}

TByteReader TByteReader::Sub(size_t n) {
  Need(n, "chunk");
  TByteReader sub(data_ + pos_, n, base_ + pos_);
  pos_ += n;
  return sub;
}

uint32_t TByteReader::ReadCount(size_t minItemSize, const char* what) {
  size_t at = Offset();
  uint32_t n = ReadCompressed();
  if (minItemSize && n > Remaining() / minItemSize) {
    throw EStreamRead(at, std::string(what) + " count " + std::to_string(n) +
                              " exceeds the " + std::to_string(Remaining()) + " bytes left");
  }
  return n;
}

void TByteWriter::WriteCompressed(uint32_t value) {
  int n = CompressedSize(value);
  for (int i = n - 1; i > 0; --i) bytes_.push_back(static_cast<uint8_t>(0x80 | ((value >> (7 * i)) & 0x7F)));
  bytes_.push_back(static_cast<uint8_t>(value & 0x7F));
}

void TByteWriter::WriteBytes(const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

void TByteWriter::WriteString(const std::string& s) {
  WriteCompressed(static_cast<uint32_t>(s.size()));
  WriteBytes(s.data(), s.size());
}

}  // namespace kestel
