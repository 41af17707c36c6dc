// The map tree file and the inheritance and encounter walks over whatever it holds.
#include <cstdint>

#include "data/LD_MapTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestel::TLcfMapIndex tree;
  kestel::TByteReader r(data, size);
  try {
    tree.LoadFile(r);
    for (int i = 0; i < tree.Count(); ++i) {
      int id = tree.Items(i)->ID;
      tree.Decider(id, kestel::TInherited::Music);
      tree.Permission(id, kestel::TInherited::Save);
      tree.EncounterCandidates(id, 1, 1);
    }
  } catch (const kestel::Error&) {
  }
  return 0;
}
