/*
 * Gives each switch record a single Name field, stored in chunk 1.
 */
#include "data/LD_Switch.h"

namespace kestel {
using namespace fields;

constexpr TFieldRow kSwitchRows[] = {Str<&TLcfSwitchItem::Name>(1, "Name")};
const TRecordSchema TLcfSwitchItem::kSchema{"TLcfSwitchItem", kSwitchRows};

}  // namespace kestel
