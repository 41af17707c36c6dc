// XYZ pictures, the kit's own format: "XYZ1", width and height (16-bit little-endian), then one
// zlib stream of a 256-entry RGB palette followed by width x height indices.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kit/VeliskBitmap.h"

namespace kestel {

// Raises EInvalidGraphic("Invalid XYZ Image") or Error("Zlib Error"). A zlib stream that ends
// before the picture is complete leaves the rest at index 0.
TVeliskBitmap DecodeXyz(std::span<const uint8_t> bytes);

// Writes an 8-bit bitmap; a truecolour one or one wider or taller than 65535 raises Error.
std::vector<uint8_t> EncodeXyz(const TVeliskBitmap& bitmap);
// An indexed picture as EncodeIndexedPng takes it (indices rows top to bottom, 768-byte palette).
std::vector<uint8_t> EncodeIndexedXyz(int width, int height, std::span<const uint8_t> indices,
                                      std::span<const uint8_t> palette);
void SaveIndexedXyz(const std::string& path, int width, int height,
                    std::span<const uint8_t> indices, std::span<const uint8_t> palette);
void SaveXyz(const std::string& path, const TVeliskBitmap& bitmap);

}  // namespace kestel
