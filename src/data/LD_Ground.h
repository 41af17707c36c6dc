// Terrain of the database (chunk 16): step damage, encounter weight, battle backdrop, which
// vehicles may cross it, and whether it hides the lower half of characters.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace kestel {

class TLcfGroundItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string Name;
  int32_t Damage = 0;
  int32_t EncounterPercent = 100;
  std::string BackdropName;
  uint8_t BoatPass = 0;
  uint8_t ShipPass = 0;
  uint8_t AirshipPass = 1;
  uint8_t AirshipLand = 1;
  uint8_t BushDepth = 0;
};

class TLcfGround : public TCatalogOf<TLcfGroundItem> {
public:
  TLcfGround() : TCatalogOf("Invalid Terrain") {}
};

}  // namespace kestel
