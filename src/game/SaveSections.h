// The save-section table: one row per section of a save file, in file order, with its name, the
// class of its object, that object's field table and where the container keeps the object. The
// container binds and resets its objects from it, and kestel-data names and dumps sections by
// it. A section whose object is not built yet has no field table and no object: the file
// format keeps its bytes as loaded.
#pragma once

#include <cstdint>
#include <span>

#include "data/Catalog.h"
#include "data/SaveData.h"

namespace kestel {

class TLcfgSaveData;

struct TSaveSectionRow {
  TSaveSection Id;
  const char* Name;   // the key kestel-data uses
  const char* Class;  // the object's class
  const TRecordSchema* Schema;  // null until the object exists
  TCatalogObject* (*Object)(TLcfgSaveData& save);  // null until the object exists
};

// The fifteen sections in file order.
std::span<const TSaveSectionRow> SaveSections();
const TSaveSectionRow* FindSaveSection(uint32_t id);

}  // namespace kestel
