#include "SaveSchemas.h"

#include "data/SaveData.h"

namespace kestel {

const TRecordSchema* SaveSectionSchema(uint32_t id) {
  switch (id) {
    case ssHeader: return &TLcfgSaveHeader::kSchema;
  }
  // FIXME: the system state (101) has its table in the engine, whose text code page class
  // shares its name with this tool's; linking it in clashes. Until one is renamed, 101 and the
  // sections of objects not built yet are dumped as hex.
  return nullptr;
}

}  // namespace kestel
