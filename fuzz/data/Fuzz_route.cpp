// The move route codec: whatever decodes encodes into bytes that decode the same.
#include <cstdint>
#include <cstdlib>

#include "data/LD_MoveRoute.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestel::TByteReader r(data, size);
  std::vector<kestel::TLcfMoveRouteItem> commands;
  try {
    commands = kestel::DecodeMoveRoute(r);
  } catch (const kestel::Error&) {
    return 0;
  }
  kestel::TByteWriter w;
  kestel::EncodeMoveRoute(commands, w);
  kestel::TByteReader r2(w.Bytes());
  if (kestel::DecodeMoveRoute(r2) != commands) std::abort();
  return 0;
}
