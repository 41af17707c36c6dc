// LoadImageFile: reads a picture in any of the three formats, chosen by its first bytes (never
// by the name): PNG, "XYZ1", "BM"; anything else is refused as none of them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kit/VeliskBitmap.h"

namespace kestel {

// Decodes picture bytes; an empty result raises EInvalidGraphic("A bitmap is empty").
TVeliskBitmap DecodeImage(std::span<const uint8_t> bytes);

// Reads and decodes a file; every error is a FileError naming the path.
TVeliskBitmap LoadImageFile(const std::string& path);

}  // namespace kestel
