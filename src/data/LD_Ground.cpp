/*
 * Declares the field layout of a terrain record: its name, step damage, encounter percent,
 * backdrop, vehicle flags and bush depth, each with the default its member starts with.
 */
#include "data/LD_Ground.h"

namespace kestel {
using namespace fields;

using G = TLcfGroundItem;
constexpr TFieldRow kGroundRows[] = {
    Str<&G::Name>(1, "Name"),
    Int<&G::Damage>(2, "Damage", 0),
    Int<&G::EncounterPercent>(3, "EncounterPercent", 100),
    Str<&G::BackdropName>(4, "BackdropName"),
    Byte<&G::BoatPass>(5, "BoatPass", 0),
    Byte<&G::ShipPass>(6, "ShipPass", 0),
    Byte<&G::AirshipPass>(7, "AirshipPass", 1),
    Byte<&G::AirshipLand>(9, "AirshipLand", 1),
    Raw<&G::BushDepth>(11, "BushDepth"),
};
const TRecordSchema TLcfGroundItem::kSchema{"TLcfGroundItem", kGroundRows};

}  // namespace kestel
