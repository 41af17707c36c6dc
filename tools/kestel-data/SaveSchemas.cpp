#include "SaveSchemas.h"

#include "data/SaveData.h"
#include "game/LGD_System.h"
#include "presentation/LGD_Screen.h"

namespace kestel {

const TRecordSchema* SaveSectionSchema(uint32_t id) {
  switch (id) {
    case ssHeader: return &TLcfgSaveHeader::kSchema;
    case ssSystem: return &TLcfgSystem::kSchema;
    case ssScreen: return &TLcfgScreen::kSchema;
  }
  // The objects of the other sections are not built yet: their bytes are dumped as hex.
  return nullptr;
}

}  // namespace kestel
