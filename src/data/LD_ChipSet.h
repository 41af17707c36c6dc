// Chipsets of the database (chunk 20): the tile picture of a map with the terrain of each lower
// chip and the passage bits of every chip; read by the tile renderer and the map runtime.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace kestel {

class TLcfChipSetItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  static constexpr int kLowerChips = 162;
  static constexpr int kUpperChips = 144;
  std::string Name;
  std::string GraphicName;
  std::array<uint16_t, kLowerChips> TerrainIDs{};
  std::array<uint8_t, kLowerChips> LowerPassage{};
  std::array<uint8_t, kUpperChips> UpperPassage{};
  int32_t WaterAnimation = 0;
  int32_t AnimationSpeed = 0;

  // Terrain 1 and passage 15 everywhere, except upper chip 0 with 31.
  void Clear() override;
  // 0 outside the chip ranges.
  int Terrain(int lowerChip) const;
  int LowerPass(int lowerChip) const;
  int UpperPass(int upperChip) const;
};

class TLcfChipSet : public TCatalogOf<TLcfChipSetItem> {
public:
  TLcfChipSet() : TCatalogOf("Invalid ChipSet Name") {}
};

}  // namespace kestel
