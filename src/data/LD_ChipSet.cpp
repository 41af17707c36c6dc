/*
 * Declares the chipset field layout, gives the cleared defaults, and looks up terrain and passage
 * per chip with range checks.
 */
#include "data/LD_ChipSet.h"

#include <bit>

namespace kestel {
using namespace fields;

// The terrain IDs are kept in memory as the file stores them.
static_assert(std::endian::native == std::endian::little);

using C = TLcfChipSetItem;
constexpr TFieldRow kChipSetRows[] = {
    Str<&C::Name>(1, "Name"),
    Str<&C::GraphicName>(2, "GraphicName"),
    Raw<&C::TerrainIDs>(3, "TerrainIDs", 0, TFieldHint::Words),
    Raw<&C::LowerPassage>(4, "LowerPassage", 15),
    Raw<&C::UpperPassage>(5, "UpperPassage", 15),
    Int<&C::WaterAnimation>(11, "WaterAnimation", 0),
    Int<&C::AnimationSpeed>(12, "AnimationSpeed", 0),
};
const TRecordSchema TLcfChipSetItem::kSchema{"TLcfChipSetItem", kChipSetRows};

// The passages get their 15 from their row defaults, but the terrain row's default is 0, so the
// terrain IDs are filled with 1 here. Upper chip 0 alone is then raised to 31.
void TLcfChipSetItem::Clear() {
  TCatalogBaseItem::Clear();
  TerrainIDs.fill(1);
  UpperPassage[0] = 31;
}

// Lower chips run 0..161 and upper chips 0..143; any other index, negative ones included, gives 0.
int TLcfChipSetItem::Terrain(int lowerChip) const {
  return lowerChip >= 0 && lowerChip < kLowerChips ? TerrainIDs[lowerChip] : 0;
}

int TLcfChipSetItem::LowerPass(int lowerChip) const {
  return lowerChip >= 0 && lowerChip < kLowerChips ? LowerPassage[lowerChip] : 0;
}

int TLcfChipSetItem::UpperPass(int upperChip) const {
  return upperChip >= 0 && upperChip < kUpperChips ? UpperPassage[upperChip] : 0;
}

}  // namespace kestel
