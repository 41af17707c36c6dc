// Feeds arbitrary bytes to the BMP reader and loads what it accepts into a sheet.
#include "DecodeIntoSheet.h"
#include "kit/VeliskBmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return DecodeIntoSheet([](std::span<const uint8_t> bytes) { return kestel::DecodeBmp(bytes); }, data, size);
}
