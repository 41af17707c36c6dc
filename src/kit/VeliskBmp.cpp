#include "kit/VeliskBmp.h"

#include <algorithm>
#include <cstdlib>

#include "common/ByteReader.h"

namespace kestel {

namespace {

constexpr const char* kInvalid = "Invalid BMP Image";
[[noreturn]] void Invalid() { throw EInvalidGraphic(kInvalid); }
[[noreturn]] void ShortFile(size_t, const std::string&) { Invalid(); }
[[noreturn]] void Unsupported() { throw EInvalidGraphic("Unsupported BMP Image"); }

enum TBmpCompression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2 };

// Writes run-length pixels into the bitmap; positions outside the picture are dropped.
class TRleTarget {
public:
  TRleTarget(TVeliskBitmap& bitmap, bool bottomUp) : bitmap_(bitmap), bottomUp_(bottomUp) {}
  void Put(uint8_t index) {
    if (x_ < bitmap_.Width && y_ < bitmap_.Height)
      bitmap_.Row(bottomUp_ ? bitmap_.Height - 1 - y_ : y_)[x_] = index;
    ++x_;
  }
  void EndOfLine() {
    x_ = 0;
    ++y_;
  }
  void Delta(int dx, int dy) {
    x_ += dx;
    y_ += dy;
  }
  bool Done() const { return y_ >= bitmap_.Height; }

private:
  TVeliskBitmap& bitmap_;
  bool bottomUp_;
  int64_t x_ = 0, y_ = 0;
};

// Decodes RLE8 or RLE4 data; data that ends early leaves the rest at index 0.
void DecodeRle(std::span<const uint8_t> data, bool fourBit, TRleTarget& out) {
  TByteReader in(data, ShortFile);
  while (!out.Done() && in.Remaining() >= 2) {
    const uint8_t count = in.ReadByte(), value = in.ReadByte();
    if (count > 0) {  // a run of one index, or of two alternating nibbles
      for (int i = 0; i < count; ++i)
        out.Put(fourBit ? ((i & 1) ? value & 15 : value >> 4) : value);
      continue;
    }
    if (value == 0) {
      out.EndOfLine();
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (in.Remaining() < 2) return;
      const uint8_t dx = in.ReadByte(), dy = in.ReadByte();
      out.Delta(dx, dy);
    } else {  // an absolute run of `value` pixels, padded to a 16-bit boundary
      const size_t bytes = fourBit ? (value + 1) / 2 : value;
      if (in.Remaining() < bytes) return;
      const uint8_t* p = in.Take(bytes);
      for (int i = 0; i < value; ++i)
        out.Put(fourBit ? ((i & 1) ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
      if ((bytes & 1) && in.Remaining() > 0) in.Skip(1);
    }
  }
}

}  // namespace

TVeliskBitmap DecodeBmp(std::span<const uint8_t> bytes) {
  TByteReader in(bytes, ShortFile);
  if (in.ReadByte() != 'B' || in.ReadByte() != 'M') Invalid();
  in.Skip(8);  // file size and two reserved words
  const uint32_t dataOffset = in.ReadLE32();
  const uint32_t headerSize = in.ReadLE32();
  if (headerSize < 12 || headerSize > in.Remaining() + 4) Invalid();
  TByteReader h = in.Sub(headerSize - 4);

  int64_t width, height;
  int bitCount;
  uint32_t compression = kRgb, colorsUsed = 0;
  size_t paletteEntrySize;
  if (headerSize == 12) {  // the old core header: 16-bit sizes, 3-byte palette entries
    width = h.ReadLE16();
    height = h.ReadLE16();
    h.Skip(2);  // planes
    bitCount = h.ReadLE16();
    paletteEntrySize = 3;
  } else {
    if (headerSize < 40) Invalid();
    width = static_cast<int32_t>(h.ReadLE32());
    height = static_cast<int32_t>(h.ReadLE32());
    h.Skip(2);  // planes
    bitCount = h.ReadLE16();
    compression = h.ReadLE32();
    h.Skip(12);  // image size and resolution
    colorsUsed = h.ReadLE32();
    paletteEntrySize = 4;
  }
  const bool bottomUp = height > 0;
  height = std::abs(height);
  if (width < 0) Invalid();
  if (!ImageSizeAllowed(width, height)) Unsupported();
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) Unsupported();
  if (compression == kRle8 ? bitCount != 8 : compression == kRle4 ? bitCount != 4 : compression != kRgb)
    Unsupported();
  if (compression != kRgb && !bottomUp) Invalid();  // compressed pictures are always bottom-up

  TVeliskBitmap bitmap;
  if (bitCount <= 8) {
    const uint32_t maxColors = 1u << bitCount;
    const uint32_t colors = (colorsUsed == 0 || colorsUsed > maxColors) ? maxColors : colorsUsed;
    // A palette cut short by the pixel data or the file end keeps the rest black.
    size_t room = in.Remaining();
    if (dataOffset >= in.Position() && dataOffset - in.Position() < room) room = dataOffset - in.Position();
    const size_t available = room / paletteEntrySize;
    const uint8_t* p = in.Take(std::min<size_t>(colors, available) * paletteEntrySize);
    for (uint32_t i = 0; i < std::min<size_t>(colors, available); ++i, p += paletteEntrySize)
      bitmap.Palette[i] = {p[2], p[1], p[0], paletteEntrySize == 4 ? p[3] : uint8_t{0}};
  }
  const size_t pixelsAt = dataOffset != 0 && dataOffset <= bytes.size() ? dataOffset : in.Position();
  const std::span<const uint8_t> data = bytes.subspan(pixelsAt);

  // Uncompressed rows must all be there before anything is allocated for them.
  const size_t stride = (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
  if (compression == kRgb && width > 0 && data.size() / stride < static_cast<size_t>(height)) Invalid();
  bitmap.Allocate(static_cast<int>(width), static_cast<int>(height), bitCount == 24 ? 24 : 8);
  if (bitmap.Empty()) return bitmap;
  if (compression != kRgb) {
    TRleTarget target(bitmap, bottomUp);
    DecodeRle(data, compression == kRle4, target);
    return bitmap;
  }
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* src = data.data() + stride * static_cast<size_t>(bottomUp ? height - 1 - y : y);
    uint8_t* dst = bitmap.Row(static_cast<int>(y));
    switch (bitCount) {
      case 24:
        for (int64_t x = 0; x < width; ++x) {  // stored blue, green, red
          dst[3 * x] = src[3 * x + 2];
          dst[3 * x + 1] = src[3 * x + 1];
          dst[3 * x + 2] = src[3 * x];
        }
        break;
      case 8:
        std::copy(src, src + width, dst);
        break;
      case 4:
        for (int64_t x = 0; x < width; ++x) dst[x] = (x & 1) ? src[x / 2] & 15 : src[x / 2] >> 4;
        break;
      case 1:
        for (int64_t x = 0; x < width; ++x) dst[x] = (src[x / 8] >> (7 - (x & 7))) & 1;
        break;
    }
  }
  return bitmap;
}

}  // namespace kestel
