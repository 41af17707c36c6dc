// The field table of each save section's object, where one exists. Kept apart from the JSON
// code: the game-state headers and the tool's code page class must not meet in one unit.
#pragma once

#include <cstdint>

#include "data/Catalog.h"

namespace kestel {

// nullptr for a section whose object has no field table yet, or an unknown ID.
const TRecordSchema* SaveSectionSchema(uint32_t id);

}  // namespace kestel
