/*
 * Builds an 8-bit indexed bitmap from raw indices and a flat red, green, blue palette after three
 * checks in order: the size limits, the index count against width x height (worked out in size_t
 * so it cannot overflow int), and the 768-byte palette; each refusal names the numbers found.
 */
#include "kit/VeliskBitmap.h"

#include <algorithm>

namespace kestel {

TVeliskBitmap MakeIndexedBitmap(int width, int height, std::span<const uint8_t> indices,
                                std::span<const uint8_t> palette) {
  if (!ImageSizeAllowed(width, height))
    throw Error("Picture size " + std::to_string(width) + " x " + std::to_string(height) +
                " is out of range");
  if (indices.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    throw Error("Picture has " + std::to_string(indices.size()) + " indices, expected " +
                std::to_string(static_cast<size_t>(width) * height));
  if (palette.size() != 768)
    throw Error("Palette has " + std::to_string(palette.size()) + " bytes, expected 768");
  TVeliskBitmap bitmap;
  bitmap.Allocate(width, height, 8);
  std::copy(indices.begin(), indices.end(), bitmap.Pixels.begin());
  // Entry i reads bytes 3i to 3i+2, so entry 2 takes bytes 6, 7 and 8; the spare Flags byte is set
  // to 0.
  for (int i = 0; i < 256; ++i)
    bitmap.Palette[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], 0};
  return bitmap;
}

}  // namespace kestel
