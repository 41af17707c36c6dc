/*
 * Gives each variable record a single Name field, stored in chunk 1 of its record.
 */
#include "data/LD_Variable.h"

namespace kestel {
using namespace fields;

constexpr TFieldRow kVariableRows[] = {Str<&TLcfVariableItem::Name>(1, "Name")};
const TRecordSchema TLcfVariableItem::kSchema{"TLcfVariableItem", kVariableRows};

}  // namespace kestel
