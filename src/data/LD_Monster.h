// Monsters of the database (chunk 14): parameters, rewards, condition and attribute ranks and
// the weighted action list the battle chooses from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"

namespace kestel {

// These values are the bytes files hold, read raw through the action schema, so renumbering them
// changes how existing data reads.
enum class TMonsterActKind : uint8_t { Basic = 0, Skill = 1, Transform = 2 };
enum class TMonsterBasicAction : uint8_t {
  Attack = 0,
  DoubleAttack = 1,
  Defend = 2,
  Observe = 3,
  Charge = 4,
  SelfDestruct = 5,
  Escape = 6,
};
// Always is 0, which is both the default and what a stored 0 reads as.
enum class TMonsterActCondition : uint8_t {
  Always = 0,
  Switch = 1,
  Turns = 2,
  MonsterCount = 3,
  OwnHpPercent = 4,
  OwnMpPercent = 5,
  PartyLevel = 6,
  PartyFatigue = 7,
};

// One entry of a monster's action list.
class TLcfMonsterActItem : public TCatalogItem {
public:
  // Ties the class to kSchema, whose rows in LD_Monster.cpp give each field its chunk number and
  // default.
  KESTEL_RECORD_SCHEMA
  TMonsterActKind ActKind = TMonsterActKind::Basic;
  TMonsterBasicAction BasicAction = TMonsterBasicAction::Attack;
  int32_t SkillID = 1;
  int32_t TransformID = 1;
  TMonsterActCondition ConditionKind = TMonsterActCondition::Always;
  int32_t ConditionA = 0;
  int32_t ConditionB = 0;
  int32_t ConditionSwitch = 1;
  uint8_t SwitchOn = 0;
  int32_t SwitchOnID = 1;
  uint8_t SwitchOff = 0;
  int32_t SwitchOffID = 1;
  int32_t Rating = 50;
};

class TLcfMonsterAct : public TCatalogOf<TLcfMonsterActItem> {
public:
  TLcfMonsterAct() : TCatalogOf("Invalid Monster Action") {}
};

class TLcfMonsterItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string Name;
  std::string GraphicName;
  int32_t Hue = 0;
  int32_t MaxHp = 10;
  int32_t MaxMp = 10;
  int32_t Attack = 10;
  int32_t Defense = 10;
  int32_t Intelligence = 10;
  int32_t Agility = 10;
  uint8_t Transparent = 0;
  int32_t Exp = 0;
  int32_t Gold = 0;
  int32_t DropItem = 0;
  int32_t DropChance = 100;
  uint8_t CriticalEnabled = 0;
  int32_t CriticalRate = 30;
  uint8_t MissesOften = 0;
  uint8_t Flying = 0;
  // BeforeSave rewrites this from ConditionRanks.size(), so editing the list alone is enough.
  int32_t ConditionRankCount = 0;
  std::vector<uint8_t> ConditionRanks;
  // This is likewise rewritten from AttributeRanks.size().
  int32_t AttributeRankCount = 0;
  std::vector<uint8_t> AttributeRanks;
  // Clear keeps action 1 here, so the list is never empty after a clear.
  TLcfMonsterAct Actions;

  // Leaves one default action (a basic attack rated 50).
  void Clear() override;
  int ConditionRank(int conditionID) const;  // 1 beyond the list
  int AttributeRank(int attributeID) const;  // 2 beyond the list
  // Ranks outside 0-255 do not survive, because only the low byte is stored.
  void SetConditionRank(int conditionID, int rank);
  void SetAttributeRank(int attributeID, int rank);

protected:
  void BeforeSave() override;
};

class TLcfMonster : public TCatalogOf<TLcfMonsterItem> {
public:
  TLcfMonster() : TCatalogOf("Invalid Monster Chara") {}
};

}  // namespace kestel
