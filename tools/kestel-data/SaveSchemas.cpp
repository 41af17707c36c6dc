#include "SaveSchemas.h"

#include "data/SaveData.h"
#include "game/LGD_System.h"

namespace kestel {

const TRecordSchema* SaveSectionSchema(uint32_t id) {
  switch (id) {
    case ssHeader: return &TLcfgSaveHeader::kSchema;
    case ssSystem: return &TLcfgSystem::kSchema;
  }
  // The objects of the other sections are not built yet: their bytes are dumped as hex.
  return nullptr;
}

}  // namespace kestel
