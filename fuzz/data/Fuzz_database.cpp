// The database file body.
#include <cstdint>

#include "data/DataBaseObj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestel::TLcfGameDatabase db;
  kestel::TByteReader r(data, size);
  try {
    // Only the library's own Error counts as rejected input; anything else escapes to the fuzzer.
    db.LoadFromStream(r);
  } catch (const kestel::Error&) {
    return 0;
  }
  // Uses the last index the data claims, which is -1 when the party is empty.
  db.System.PartyMember(db.System.PartySize - 1);
  db.SaveToBytes();
  return 0;
}
