// kestel-data's dump of any file: building what it dumped never fails, and a built file dumps
// and builds back to itself byte for byte.
#include <cstdint>
#include <cstdlib>

#include "TextCodec.h"
#include "DataJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kestel::TTextCodec cp(932);
  if (size < 1) return 0;
  const auto kind = static_cast<kestel::TDataFileKind>(data[0] % 3);
  std::vector<uint8_t> bytes(data + 1, data + size);
  kestel::TDumpResult dump;
  try {
    dump = kestel::DumpFile(bytes, kind, cp);
  } catch (const kestel::Error&) {
    return 0;
  }
  std::vector<uint8_t> back = kestel::BuildFile(kestel::json::Parse(kestel::json::Write(dump.Value)), cp);
  if (kestel::BuildFile(kestel::DumpFile(back, kind, cp).Value, cp) != back) std::abort();
  return 0;
}
