// The generic record reader on the record with the most kinds nested in it (an event page with
// its condition, route and script); what it reads must write and read back the same.
#include <cstdint>
#include <cstdlib>

#include "data/LD_Event.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestel::TLcfEventPage pages;
  kestel::TByteReader r(data, size);
  try {
    pages.LoadFromStream(r);
  } catch (const kestel::Error&) {
    return 0;
  }
  kestel::TByteWriter w;
  pages.SaveToStream(w);
  kestel::TLcfEventPage again;
  kestel::TByteReader r2(w.Bytes());
  again.LoadFromStream(r2);
  kestel::TByteWriter w2;
  again.SaveToStream(w2);
  if (w.Bytes() != w2.Bytes()) std::abort();
  return 0;
}
