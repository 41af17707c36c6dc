// Skills of the database (chunk 12): costs, targets, damage formula inputs, the conditions they
// inflict or cure and their attributes. Read once; used by battle actions and the menus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_System.h"

namespace kestel {

enum class TSkillKind : uint8_t { Ordinary = 0, Teleport = 1, Escape = 2, Switch = 3 };
enum class TSkillScope : uint8_t { OneEnemy = 0, AllEnemies = 1, User = 2, OneAlly = 3, AllAllies = 4 };

class TLcfSkillItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string Name;
  std::string Description;
  std::string UseMessage1;
  std::string UseMessage2;
  int32_t FailureMessage = 0;  // vocabulary 24..27
  TSkillKind SkillKind = TSkillKind::Ordinary;
  int32_t MpCost = 0;
  TSkillScope Scope = TSkillScope::OneEnemy;
  int32_t SwitchID = 1;
  int32_t AnimationID = 1;
  TLcfSound Sound;
  uint8_t UsableOnMap = 1;
  uint8_t UsableInBattle = 0;
  int32_t AttackInfluence = 0;
  int32_t IntelligenceInfluence = 3;
  int32_t Variance = 4;
  int32_t BaseValue = 0;
  int32_t HitRate = 100;
  uint8_t AffectsHp = 0;
  uint8_t AffectsMp = 0;
  uint8_t AffectsAttack = 0;
  uint8_t AffectsDefense = 0;
  uint8_t AffectsIntelligence = 0;
  uint8_t AffectsAgility = 0;
  uint8_t Absorb = 0;
  uint8_t IgnoreDefense = 0;
  int32_t ConditionCount = 0;
  std::vector<uint8_t> Conditions;  // 1 = inflicts or cures condition ID
  int32_t AttributeCount = 0;
  std::vector<uint8_t> Attributes;  // 1 = has attribute ID
  uint8_t ChangesAttributeRank = 0;

  bool HasCondition(int conditionID) const;  // false beyond the list
  bool HasAttribute(int attributeID) const;  // false beyond the list
  void SetCondition(int conditionID, bool on);
  void SetAttribute(int attributeID, bool on);

protected:
  void BeforeSave() override;
};

class TLcfSkill : public TCatalogOf<TLcfSkillItem> {
public:
  TLcfSkill() : TCatalogOf("Invalid Skill") {}
};

}  // namespace kestel
