/*
 * Defines the stored layout of monsters and their actions, plus helpers for condition and
 * attribute ranks. Ranks are kept in byte lists and read with defaults of 1 and 2 beyond the list.
 * BeforeSave rewrites both count fields from the list lengths so each count chunk matches its
 * block.
 */
#include "data/LD_Monster.h"

#include "data/LD_FlagList.h"

namespace kestel {
using namespace fields;

using A = TLcfMonsterActItem;
// ActKind, BasicAction and ConditionKind are read as raw bytes straight into their enums.
constexpr TFieldRow kActRows[] = {
    Raw<&A::ActKind>(1, "ActKind"),
    Raw<&A::BasicAction>(2, "BasicAction"),
    Int<&A::SkillID>(3, "SkillID", 1),
    Int<&A::TransformID>(4, "TransformID", 1),
    Raw<&A::ConditionKind>(5, "ConditionKind"),
    Int<&A::ConditionA>(6, "ConditionA", 0),
    Int<&A::ConditionB>(7, "ConditionB", 0),
    Int<&A::ConditionSwitch>(8, "ConditionSwitch", 1),
    Byte<&A::SwitchOn>(9, "SwitchOn", 0),
    Int<&A::SwitchOnID>(10, "SwitchOnID", 1),
    Byte<&A::SwitchOff>(11, "SwitchOff", 0),
    Int<&A::SwitchOffID>(12, "SwitchOffID", 1),
    Int<&A::Rating>(13, "Rating", 50),
};
const TRecordSchema TLcfMonsterActItem::kSchema{"TLcfMonsterActItem", kActRows};

using M = TLcfMonsterItem;
// Each SizeOf row (31, 33) stores the length of the block named by its last argument (32, 34).
constexpr TFieldRow kMonsterRows[] = {
    Str<&M::Name>(1, "Name"),
    Str<&M::GraphicName>(2, "GraphicName"),
    Int<&M::Hue>(3, "Hue", 0),
    Int<&M::MaxHp>(4, "MaxHp", 10),
    Int<&M::MaxMp>(5, "MaxMp", 10),
    Int<&M::Attack>(6, "Attack", 10),
    Int<&M::Defense>(7, "Defense", 10),
    Int<&M::Intelligence>(8, "Intelligence", 10),
    Int<&M::Agility>(9, "Agility", 10),
    Byte<&M::Transparent>(10, "Transparent", 0),
    Int<&M::Exp>(11, "Exp", 0),
    Int<&M::Gold>(12, "Gold", 0),
    Int<&M::DropItem>(13, "DropItem", 0),
    Int<&M::DropChance>(14, "DropChance", 100),
    Byte<&M::CriticalEnabled>(21, "CriticalEnabled", 0),
    Int<&M::CriticalRate>(22, "CriticalRate", 30),
    Byte<&M::MissesOften>(26, "MissesOften", 0),
    Byte<&M::Flying>(28, "Flying", 0),
    SizeOf<&M::ConditionRankCount>(31, "ConditionRankCount", 32),
    Block<&M::ConditionRanks>(32, "ConditionRanks"),
    SizeOf<&M::AttributeRankCount>(33, "AttributeRankCount", 34),
    Block<&M::AttributeRanks>(34, "AttributeRanks"),
    Nested<&M::Actions>(42, "Actions"),
};
const TRecordSchema TLcfMonsterItem::kSchema{"TLcfMonsterItem", kMonsterRows};

void TLcfMonsterItem::Clear() {
  TCatalogBaseItem::Clear();
  // Action ID 1 is created if missing, so a cleared monster always has an action.
  Actions.FindOrCreate(1);
}

int TLcfMonsterItem::ConditionRank(int conditionID) const { return ListEntry(ConditionRanks, conditionID, 1); }
int TLcfMonsterItem::AttributeRank(int attributeID) const { return ListEntry(AttributeRanks, attributeID, 2); }

// The rank is stored in one byte, so 258 becomes 2 and -1 becomes 255. The default of 1 matches
// ConditionRank.
void TLcfMonsterItem::SetConditionRank(int conditionID, int rank) {
  SetListEntry(ConditionRanks, conditionID, static_cast<uint8_t>(rank), 1);
}

// The rank is cut to one byte the same way, and the default of 2 matches AttributeRank.
void TLcfMonsterItem::SetAttributeRank(int attributeID, int rank) {
  SetListEntry(AttributeRanks, attributeID, static_cast<uint8_t>(rank), 2);
}

void TLcfMonsterItem::BeforeSave() {
  // The counts follow the lists so each size row matches its block.
  ConditionRankCount = static_cast<int32_t>(ConditionRanks.size());
  AttributeRankCount = static_cast<int32_t>(AttributeRanks.size());
}

}  // namespace kestel
