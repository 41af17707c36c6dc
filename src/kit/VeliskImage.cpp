/*
 * DecodeImage picks a decoder from the leading bytes, and refuses unknown data and empty results
 * as EInvalidGraphic. LoadImageFile reads a file, decodes it and rewraps any Error as a FileError
 * with the path.
 */
#include "kit/VeliskImage.h"

#include <cstring>
#include <string>

#include "common/FileUtils.h"
#include "kit/VeliskBmp.h"
#include "kit/VeliskPng.h"
#include "kit/VeliskXyz.h"

namespace kestel {

namespace {

// How a file that is no picture of ours begins, for the message.
std::string Opening(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return "the file is empty";
  static const char* kHex = "0123456789ABCDEF";
  std::string text, hex;
  bool printable = true;
  // At most four bytes are described. If all are printable they are quoted as text; otherwise they
  // are listed as hex pairs, so bytes 0x00 0x01 read "00 01".
  for (size_t i = 0; i < bytes.size() && i < 4; ++i) {
    const uint8_t c = bytes[i];
    printable = printable && c >= 0x20 && c < 0x7F;
    text += static_cast<char>(c);
    hex += std::string(hex.empty() ? "" : " ") + kHex[c >> 4] + kHex[c & 15];
  }
  return "it begins with " + (printable ? "\"" + text + "\"" : "the bytes " + hex);
}

}  // namespace

TVeliskBitmap DecodeImage(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kPng[4] = {0x89, 'P', 'N', 'G'};
  TVeliskBitmap bitmap;
  // The four-byte signatures are tested before "BM", which needs only two bytes.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPng, 4) == 0) bitmap = DecodePng(bytes);
  else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "XYZ1", 4) == 0) bitmap = DecodeXyz(bytes);
  else if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') bitmap = DecodeBmp(bytes);
  else throw EInvalidGraphic("not a BMP, PNG or XYZ picture (" + Opening(bytes) + ")");
  // Refused even when the signature matched.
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
