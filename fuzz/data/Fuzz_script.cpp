// The event script codec: whatever parses packs into bytes that parse to the same lines.
#include <cstdint>
#include <cstdlib>

#include "data/LD_Event.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestel::TLcfEventScriptList list;
  kestel::TByteReader r(data, size);
  try {
    list.Parse(r);
  } catch (const kestel::Error&) {
    return 0;
  }
  kestel::TByteWriter w;
  list.Pack(w);
  kestel::TLcfEventScriptList again;
  kestel::TByteReader r2(w.Bytes());
  again.Parse(r2);
  if (again.All() != list.All()) std::abort();
  return 0;
}
