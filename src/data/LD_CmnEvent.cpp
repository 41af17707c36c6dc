/*
 * Declares the field layout of a common event: its name, trigger and switch, with field 21 giving
 * the size of block 22, the script bytes the base page item parses.
 */
#include "data/LD_CmnEvent.h"

namespace kestel {
using namespace fields;

using C = TLcfCommonEventItem;
constexpr TFieldRow kCommonEventRows[] = {
    Str<&C::Name>(1, "Name"),
    Raw<&C::Trigger>(11, "Trigger", 5),
    Byte<&C::UseSwitch>(12, "UseSwitch", 0),
    Int<&C::SwitchID>(13, "SwitchID", 1),
    SizeOf<&TLcfBaseEventPageItem::ScriptSize>(21, "ScriptSize", 22),
    Block<&TLcfBaseEventPageItem::ScriptData>(22, "ScriptData", TFieldHint::Script),
};
const TRecordSchema TLcfCommonEventItem::kSchema{"TLcfCommonEventItem", kCommonEventRows};

}  // namespace kestel
