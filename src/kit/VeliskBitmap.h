// TVeliskBitmap: a decoded picture as the image readers produce it and the writers take it,
// before it becomes a sheet. 8 bits per pixel with a 256-entry palette, or 24-bit truecolour
// (which sheets refuse). Also the error type of the image readers.
#pragma once

#include <array>
#include <span>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Error.h"

namespace kestel {

// A picture that a reader refuses ("Invalid PNG Image", "Unsupported PNG Image", ...).
class EInvalidGraphic : public Error {
public:
  explicit EInvalidGraphic(const std::string& message) : Error(message) {}
};

struct TPaletteEntry {
  uint8_t Red = 0, Green = 0, Blue = 0;
  uint8_t Flags = 0;  // the spare byte
};

// Readers refuse pictures above this many pixels so a hostile header cannot make them allocate
// without bound; game pictures are far smaller (a 320 x 240 screen).
inline constexpr int64_t kMaxImagePixels = int64_t{1} << 24;
inline constexpr int kMaxImageSide = 16384;

struct TVeliskBitmap {
  int Width = 0, Height = 0;
  int BitsPerPixel = 8;  // 8 (indexed) or 24 (truecolour)
  // Rows top to bottom without gaps: Width bytes per row at 8 bits, 3 x Width (red, green,
  // blue) at 24 bits.
  std::vector<uint8_t> Pixels;
  std::array<TPaletteEntry, 256> Palette{};

  bool Empty() const { return Width <= 0 || Height <= 0; }
  size_t RowBytes() const { return static_cast<size_t>(Width) * (BitsPerPixel / 8); }
  uint8_t* Row(int y) { return Pixels.data() + RowBytes() * static_cast<size_t>(y); }
  const uint8_t* Row(int y) const { return Pixels.data() + RowBytes() * static_cast<size_t>(y); }

  // Sizes and zero-fills; the caller has checked the size against the limits.
  void Allocate(int width, int height, int bitsPerPixel) {
    Width = width;
    Height = height;
    BitsPerPixel = bitsPerPixel;
    Pixels.assign(RowBytes() * static_cast<size_t>(height), 0);
  }
};

// True when a picture of this size may be allocated.
inline bool ImageSizeAllowed(int64_t width, int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

// Builds an 8-bit bitmap from width x height indices (rows top to bottom) and a palette of 256
// entries of red, green, blue (768 bytes), as the picture writers take it. Raises Error when the
// sizes do not fit.
TVeliskBitmap MakeIndexedBitmap(int width, int height, std::span<const uint8_t> indices,
                                std::span<const uint8_t> palette);

}  // namespace kestel
