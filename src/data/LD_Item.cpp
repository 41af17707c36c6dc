/*
 * Declares the item field layout and answers per-actor, per-condition and per-attribute questions
 * from byte lists that may be stored trimmed. Each list is saved as a count chunk followed by its
 * block (61/62, 63/64, 65/66). BeforeSave sets the counts from the list sizes so each count
 * matches its block.
 */
#include "data/LD_Item.h"

#include "data/LD_FlagList.h"

namespace kestel {
using namespace fields;

using I = TLcfItemItem;
constexpr TFieldRow kItemRows[] = {
    Str<&I::Name>(1, "Name"),
    Str<&I::Description>(2, "Description"),
    Raw<&I::ItemType>(3, "ItemType"),
    Int<&I::Price>(5, "Price", 0),
    Int<&I::Uses>(6, "Uses", 1),
    Int<&I::Attack>(11, "Attack", 0),
    Int<&I::Defense>(12, "Defense", 0),
    Int<&I::Intelligence>(13, "Intelligence", 0),
    Int<&I::Agility>(14, "Agility", 0),
    Raw<&I::TwoHanded>(15, "TwoHanded"),
    Int<&I::WeaponMpCost>(16, "WeaponMpCost", 0),
    Int<&I::WeaponHitRate>(17, "WeaponHitRate", 90),
    Int<&I::CriticalBonus>(18, "CriticalBonus", 0),
    Int<&I::AnimationID>(20, "AnimationID", 1),
    Byte<&I::FirstStrike>(21, "FirstStrike", 0),
    Byte<&I::AttackTwice>(22, "AttackTwice", 0),
    Byte<&I::AttackAll>(23, "AttackAll", 0),
    Byte<&I::IgnoreEvasion>(24, "IgnoreEvasion", 0),
    Byte<&I::PreventCritical>(25, "PreventCritical", 0),
    Byte<&I::RaiseEvasion>(26, "RaiseEvasion", 0),
    Byte<&I::HalfMpCost>(27, "HalfMpCost", 0),
    Byte<&I::NoTerrainDamage>(28, "NoTerrainDamage", 0),
    Raw<&I::WholeParty>(31, "WholeParty"),
    Int<&I::HpPercent>(32, "HpPercent", 0),
    Int<&I::HpPoints>(33, "HpPoints", 0),
    Int<&I::MpPercent>(34, "MpPercent", 0),
    Int<&I::MpPoints>(35, "MpPoints", 0),
    Byte<&I::MapOnly>(37, "MapOnly", 0),
    Byte<&I::DeadOnly>(38, "DeadOnly", 0),
    Int<&I::GainMaxHp>(41, "GainMaxHp", 0),
    Int<&I::GainMaxSp>(42, "GainMaxSp", 0),
    Int<&I::GainAttack>(43, "GainAttack", 0),
    Int<&I::GainDefense>(44, "GainDefense", 0),
    Int<&I::GainIntelligence>(45, "GainIntelligence", 0),
    Int<&I::GainAgility>(46, "GainAgility", 0),
    Raw<&I::ShowSkillMessage>(51, "ShowSkillMessage"),
    Int<&I::SkillID>(53, "SkillID", 1),
    Int<&I::SwitchID>(55, "SwitchID", 1),
    Byte<&I::UsableOnMap>(57, "UsableOnMap", 1),
    Byte<&I::UsableInBattle>(58, "UsableInBattle", 0),
    SizeOf<&I::ActorCount>(61, "ActorCount", 62),
    Block<&I::Actors>(62, "Actors"),
    SizeOf<&I::ConditionCount>(63, "ConditionCount", 64),
    Block<&I::Conditions>(64, "Conditions"),
    SizeOf<&I::AttributeCount>(65, "AttributeCount", 66),
    Block<&I::Attributes>(66, "Attributes"),
    Int<&I::ConditionChance>(67, "ConditionChance", 0),
};
const TRecordSchema TLcfItemItem::kSchema{"TLcfItemItem", kItemRows};

int TLcfItemItem::EquipSlot() const {
  // The slot is the type's distance from Weapon, so a weapon gives 0 and an armour type gives its
  // own distance; any other item gives -1.
  return IsWeapon() || IsArmour() ? static_cast<int>(ItemType) - static_cast<int>(TItemType::Weapon) : -1;
}

// An actor beyond the stored list may use the item: with 3 stored bytes, actor 5 reads the fixed
// value 1 and gets true, and IDs below 1 also answer 1.
bool TLcfItemItem::MayBeUsedBy(int actorID) const { return ListEntry(Actors, actorID, 1) != 0; }
// Conditions and attributes beyond their lists answer 0, so they count as off.
bool TLcfItemItem::HasCondition(int conditionID) const { return ListEntry(Conditions, conditionID, 0) != 0; }
bool TLcfItemItem::HasAttribute(int attributeID) const { return ListEntry(Attributes, attributeID, 0) != 0; }
// Growing fills with each list's own beyond value, so the IDs in between keep their old answer:
// SetUsableBy(7, false) on 3 bytes fills IDs 4..6 with 1 and sets ID 7 to 0.
void TLcfItemItem::SetUsableBy(int actorID, bool on) { SetListEntry(Actors, actorID, on, 1); }
void TLcfItemItem::SetCondition(int conditionID, bool on) { SetListEntry(Conditions, conditionID, on, 0); }
void TLcfItemItem::SetAttribute(int attributeID, bool on) { SetListEntry(Attributes, attributeID, on, 0); }

// Must run before writing, so each count chunk matches its block after the Set calls have grown a
// list.
void TLcfItemItem::BeforeSave() {
  ActorCount = static_cast<int32_t>(Actors.size());
  ConditionCount = static_cast<int32_t>(Conditions.size());
  AttributeCount = static_cast<int32_t>(Attributes.size());
}

}  // namespace kestel
