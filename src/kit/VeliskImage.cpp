#include "kit/VeliskImage.h"

#include <cstring>

#include "common/FileUtils.h"
#include "kit/VeliskBmp.h"
#include "kit/VeliskPng.h"
#include "kit/VeliskXyz.h"

namespace kestel {

TVeliskBitmap DecodeImage(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kPng[4] = {0x89, 'P', 'N', 'G'};
  TVeliskBitmap bitmap;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPng, 4) == 0) bitmap = DecodePng(bytes);
  else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "XYZ1", 4) == 0) bitmap = DecodeXyz(bytes);
  else bitmap = DecodeBmp(bytes);
  if (bitmap.Empty()) throw EInvalidGraphic("A bitmap is empty");
  return bitmap;
}

TVeliskBitmap LoadImageFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  try {
    return DecodeImage(bytes);
  } catch (const Error& e) {
    throw FileError(path, e.Message());
  }
}

}  // namespace kestel
