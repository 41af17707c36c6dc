// TByteReader: a cursor over a byte span for the picture readers; every take is checked against
// what remains, and running short raises EInvalidGraphic with the reader's message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "kit/VeliskBitmap.h"

namespace kestel {

class TByteReader {
public:
  TByteReader(std::span<const uint8_t> bytes, const char* shortMessage)
      : bytes_(bytes), shortMessage_(shortMessage) {}

  // Returns the next `count` bytes and moves past them.
  const uint8_t* Take(size_t count) {
    if (count > Remaining()) throw EInvalidGraphic(shortMessage_);
    const uint8_t* p = bytes_.data() + pos_;
    pos_ += count;
    return p;
  }
  size_t Remaining() const { return bytes_.size() - pos_; }
  size_t Position() const { return pos_; }

private:
  std::span<const uint8_t> bytes_;
  const char* shortMessage_;
  size_t pos_ = 0;
};

}  // namespace kestel
