// Troops of the database (chunk 15): the monsters of a battle with their screen positions, the
// terrains the troop is met on, and its battle events with their trigger conditions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_Event.h"

namespace kestel {

// One monster of a troop.
class TLcfMonGroupMonsterItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  int32_t MonsterID = 1;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t Hidden = 0;  // starts the battle hidden
};

class TLcfMonGroupMonster : public TCatalogOf<TLcfMonGroupMonsterItem> {
public:
  TLcfMonGroupMonster() : TCatalogOf("Invalid Monsters Group Member") {}
};

// When a battle event page may run.
class TLcfBattleEventTrigger : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA
  enum : uint8_t {
    kSwitchA = 0x01,
    kSwitchB = 0x02,
    kVariable = 0x04,
    kTurn = 0x08,
    kFatigue = 0x10,
    kMonsterHp = 0x20,
    kActorHp = 0x40,
  };
  uint8_t Flags = 0;
  int32_t SwitchA = 1;
  int32_t SwitchB = 1;
  int32_t VariableID = 1;
  int32_t VariableValue = 0;
  int32_t TurnInterval = 0;
  int32_t TurnStart = 0;
  int32_t FatigueMin = 0;
  int32_t FatigueMax = 100;
  int32_t MonsterIndex = 0;
  int32_t MonsterHpMin = 0;
  int32_t MonsterHpMax = 100;
  int32_t ActorID = 1;
  int32_t ActorHpMin = 0;
  int32_t ActorHpMax = 100;
};

// One battle event page of a troop.
class TLcfBattleEventPageItem : public TLcfBaseEventPageItem {
public:
  KESTEL_RECORD_SCHEMA
  TLcfBattleEventTrigger Trigger;
};

class TLcfBattleEventPage : public TCatalogOf<TLcfBattleEventPageItem> {
public:
  TLcfBattleEventPage() : TCatalogOf("Invalid Battle Event Page") {}
};

class TLcfMonGroupItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string Name;
  TLcfMonGroupMonster Members;
  int32_t TerrainCount = 0;
  std::vector<uint8_t> Terrains;  // 1 = met on that terrain ID
  TLcfBattleEventPage BattlePages;

  // Leaves one default battle page.
  void Clear() override;
  bool AllowsTerrain(int terrainID) const;  // true beyond the list
  void SetTerrain(int terrainID, bool allowed);

protected:
  void BeforeSave() override;
};

class TLcfMonGroup : public TCatalogOf<TLcfMonGroupItem> {
public:
  TLcfMonGroup() : TCatalogOf("Invalid Monsters Group") {}
};

}  // namespace kestel
