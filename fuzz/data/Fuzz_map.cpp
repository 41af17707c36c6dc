// The map unit file and tile lookups with wrapping.
#include <cstdint>

#include "data/LD_Map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestel::TLcfMap map;
  kestel::TByteReader r(data, size);
  try {
    map.LoadFile(r);
  } catch (const kestel::Error&) {
    return 0;
  }
  for (int d : {-1000001, -1, 0, 7, 1000003}) {
    map.Lower.TileAt(d, d);
    map.Upper.TileAt(map.Width + d, -d);
  }
  kestel::TByteWriter w;
  map.SaveFile(w);
  return 0;
}
