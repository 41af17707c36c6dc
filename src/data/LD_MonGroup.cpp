/*
 * Defines the stored layout of troops, their members, battle event triggers and battle pages, plus
 * the troop's terrain list helpers. Clear keeps one battle page. The terrain helpers read and
 * write Terrains through the list functions with a default of 1. BeforeSave keeps TerrainCount
 * equal to the list length.
 */
#include "data/LD_MonGroup.h"

#include "data/LD_FlagList.h"

namespace kestel {
using namespace fields;

using GM = TLcfMonGroupMonsterItem;
constexpr TFieldRow kMemberRows[] = {
    Int<&GM::MonsterID>(1, "MonsterID", 1),
    Int<&GM::X>(2, "X", 0),
    Int<&GM::Y>(3, "Y", 0),
    Byte<&GM::Hidden>(4, "Hidden", 0),
};
const TRecordSchema TLcfMonGroupMonsterItem::kSchema{"TLcfMonGroupMonsterItem", kMemberRows};

using T = TLcfBattleEventTrigger;
// Flags is stored as one raw byte that holds the trigger's k constants as bits.
constexpr TFieldRow kTriggerRows[] = {
    Raw<&T::Flags>(1, "Flags"),
    Int<&T::SwitchA>(2, "SwitchA", 1),
    Int<&T::SwitchB>(3, "SwitchB", 1),
    Int<&T::VariableID>(4, "VariableID", 1),
    Int<&T::VariableValue>(5, "VariableValue", 0),
    Int<&T::TurnInterval>(6, "TurnInterval", 0),
    Int<&T::TurnStart>(7, "TurnStart", 0),
    Int<&T::FatigueMin>(8, "FatigueMin", 0),
    Int<&T::FatigueMax>(9, "FatigueMax", 100),
    Int<&T::MonsterIndex>(10, "MonsterIndex", 0),
    Int<&T::MonsterHpMin>(11, "MonsterHpMin", 0),
    Int<&T::MonsterHpMax>(12, "MonsterHpMax", 100),
    Int<&T::ActorID>(13, "ActorID", 1),
    Int<&T::ActorHpMin>(14, "ActorHpMin", 0),
    Int<&T::ActorHpMax>(15, "ActorHpMax", 100),
};
const TRecordSchema TLcfBattleEventTrigger::kSchema{"TLcfBattleEventTrigger", kTriggerRows};

// Chunk 11 is the size row for the script block in chunk 12; both script fields belong to
// TLcfBaseEventPageItem.
constexpr TFieldRow kBattlePageRows[] = {
    Nested<&TLcfBattleEventPageItem::Trigger>(2, "Trigger"),
    SizeOf<&TLcfBaseEventPageItem::ScriptSize>(11, "ScriptSize", 12),
    Block<&TLcfBaseEventPageItem::ScriptData>(12, "ScriptData", TFieldHint::Script),
};
const TRecordSchema TLcfBattleEventPageItem::kSchema{"TLcfBattleEventPageItem", kBattlePageRows};

using G = TLcfMonGroupItem;
constexpr TFieldRow kMonGroupRows[] = {
    Str<&G::Name>(1, "Name"),
    Nested<&G::Members>(2, "Members"),
    SizeOf<&G::TerrainCount>(4, "TerrainCount", 5),
    Block<&G::Terrains>(5, "Terrains"),
    Nested<&G::BattlePages>(11, "BattlePages"),
};
const TRecordSchema TLcfMonGroupItem::kSchema{"TLcfMonGroupItem", kMonGroupRows};

void TLcfMonGroupItem::Clear() {
  TCatalogBaseItem::Clear();
  // Page ID 1 is created if missing, so a cleared troop keeps a page.
  BattlePages.FindOrCreate(1);
}

bool TLcfMonGroupItem::AllowsTerrain(int terrainID) const { return ListEntry(Terrains, terrainID, 1) != 0; }
// Uses the same default of 1 as AllowsTerrain.
void TLcfMonGroupItem::SetTerrain(int terrainID, bool allowed) { SetListEntry(Terrains, terrainID, allowed, 1); }

// A troop with eight terrain entries writes TerrainCount 8, so the count and the block agree.
void TLcfMonGroupItem::BeforeSave() { TerrainCount = static_cast<int32_t>(Terrains.size()); }

}  // namespace kestel
