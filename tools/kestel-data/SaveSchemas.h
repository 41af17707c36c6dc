// The field table of each save section's object, where one exists.
#pragma once

#include <cstdint>

#include "data/Catalog.h"

namespace kestel {

// nullptr for a section whose object has no field table yet, or an unknown ID.
const TRecordSchema* SaveSectionSchema(uint32_t id);

}  // namespace kestel
