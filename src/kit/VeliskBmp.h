// BMP pictures as games ship them: 1, 4 and 8 bits per pixel with a palette (uncompressed, RLE4,
// RLE8; bottom-up or top-down) and 24-bit truecolour. Indexed pictures load as 8-bit indices.
#pragma once

#include <cstdint>
#include <span>

#include "kit/VeliskBitmap.h"

namespace kestel {

// Raises EInvalidGraphic("Invalid BMP Image") for damaged data and ("Unsupported BMP Image")
// for other depths and compressions.
TVeliskBitmap DecodeBmp(std::span<const uint8_t> bytes);

}  // namespace kestel
