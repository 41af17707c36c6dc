// Feeds arbitrary bytes to the XYZ reader and loads what it accepts into a sheet.
#include "DecodeIntoSheet.h"
#include "kit/VeliskXyz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return DecodeIntoSheet([](std::span<const uint8_t> bytes) { return kestel::DecodeXyz(bytes); }, data, size);
}
