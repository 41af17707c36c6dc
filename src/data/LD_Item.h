// Items of the database (chunk 13): equipment, medicine, seeds, skill books and items, switch
// items. Read once; used by the inventory, the menus, shops and battle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"

namespace kestel {

enum class TItemType : uint8_t {
  Common = 0,
  Weapon = 1,
  Shield = 2,
  Armour = 3,
  Helmet = 4,
  Accessory = 5,
  Medicine = 6,
  SkillBook = 7,
  Seed = 8,
  SkillItem = 9,
  SwitchItem = 10,
};

class TLcfItemItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string Name;
  std::string Description;
  TItemType ItemType = TItemType::Common;
  int32_t Price = 0;
  int32_t Uses = 1;  // 0: never used up
  int32_t Attack = 0;
  int32_t Defense = 0;
  int32_t Intelligence = 0;
  int32_t Agility = 0;
  uint8_t TwoHanded = 0;
  int32_t WeaponMpCost = 0;
  int32_t WeaponHitRate = 90;
  int32_t CriticalBonus = 0;
  int32_t AnimationID = 1;
  uint8_t FirstStrike = 0;
  uint8_t AttackTwice = 0;
  uint8_t AttackAll = 0;
  uint8_t IgnoreEvasion = 0;
  uint8_t PreventCritical = 0;
  uint8_t RaiseEvasion = 0;
  uint8_t HalfMpCost = 0;
  uint8_t NoTerrainDamage = 0;
  uint8_t WholeParty = 0;
  int32_t HpPercent = 0;
  int32_t HpPoints = 0;
  int32_t MpPercent = 0;
  int32_t MpPoints = 0;
  uint8_t MapOnly = 0;
  uint8_t DeadOnly = 0;
  int32_t GainMaxHp = 0;
  int32_t GainMaxSp = 0;
  int32_t GainAttack = 0;
  int32_t GainDefense = 0;
  int32_t GainIntelligence = 0;
  int32_t GainAgility = 0;
  uint8_t ShowSkillMessage = 0;
  int32_t SkillID = 1;
  int32_t SwitchID = 1;
  uint8_t UsableOnMap = 1;
  uint8_t UsableInBattle = 0;
  int32_t ActorCount = 0;
  std::vector<uint8_t> Actors;  // 1 = that actor may use or equip it
  int32_t ConditionCount = 0;
  std::vector<uint8_t> Conditions;
  int32_t AttributeCount = 0;
  std::vector<uint8_t> Attributes;
  int32_t ConditionChance = 0;

  // 0 weapon, 1 shield, 2 armour, 3 helmet, 4 accessory; -1 for an item that is not equipment.
  int EquipSlot() const;
  bool IsWeapon() const { return ItemType == TItemType::Weapon; }
  bool IsArmour() const { return ItemType >= TItemType::Shield && ItemType <= TItemType::Accessory; }
  bool IsTwoHanded() const { return IsWeapon() && TwoHanded == 1; }

  bool MayBeUsedBy(int actorID) const;       // true beyond the list
  bool HasCondition(int conditionID) const;  // false beyond the list
  bool HasAttribute(int attributeID) const;  // false beyond the list
  void SetUsableBy(int actorID, bool on);
  void SetCondition(int conditionID, bool on);
  void SetAttribute(int attributeID, bool on);

protected:
  void BeforeSave() override;
};

class TLcfItem : public TCatalogOf<TLcfItemItem> {
public:
  TLcfItem() : TCatalogOf("Invalid Item") {}
};

}  // namespace kestel
