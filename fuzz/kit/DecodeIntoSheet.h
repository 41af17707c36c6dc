// The body the picture-reader fuzz targets share: decode arbitrary bytes and, when the reader
// accepts them, check the bitmap's shape and load it into a sheet. Only the reader's own errors
// may come out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/Error.h"
#include "kit/VeliskSheet.h"

template <class Decode>
int DecodeIntoSheet(Decode decode, const uint8_t* data, size_t size) {
  try {
    const kestel::TVeliskBitmap bitmap = decode(std::span<const uint8_t>(data, size));
    if (bitmap.Pixels.size() != bitmap.RowBytes() * static_cast<size_t>(bitmap.Height)) __builtin_trap();
    kestel::TVeliskSheet sheet;
    sheet.AutoSize = true;
    sheet.LoadFromBitmap(bitmap);
  } catch (const kestel::Error&) {
  }
  return 0;
}
