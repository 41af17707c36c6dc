/*
 * Maps a skill record onto its file chunks and exposes its condition and attribute lists as per-ID
 * flags. The flag accessors go through the shared list helpers with 0 as the value beyond the
 * list, and BeforeSave updates both counts so each size chunk matches its block.
 */
#include "data/LD_Skill.h"

#include "data/LD_FlagList.h"

namespace kestel {
using namespace fields;

using S = TLcfSkillItem;
// SkillKind and Scope are raw enum bytes; ConditionCount and AttributeCount are declared as the
// sizes of chunks 42 and 44.
constexpr TFieldRow kSkillRows[] = {
    Str<&S::Name>(1, "Name"),
    Str<&S::Description>(2, "Description"),
    Str<&S::UseMessage1>(3, "UseMessage1"),
    Str<&S::UseMessage2>(4, "UseMessage2"),
    Int<&S::FailureMessage>(7, "FailureMessage", 0),
    Raw<&S::SkillKind>(8, "SkillKind"),
    Int<&S::MpCost>(11, "MpCost", 0),
    Raw<&S::Scope>(12, "Scope"),
    Int<&S::SwitchID>(13, "SwitchID", 1),
    Int<&S::AnimationID>(14, "AnimationID", 1),
    Nested<&S::Sound>(16, "Sound"),
    Byte<&S::UsableOnMap>(18, "UsableOnMap", 1),
    Byte<&S::UsableInBattle>(19, "UsableInBattle", 0),
    Int<&S::AttackInfluence>(21, "AttackInfluence", 0),
    Int<&S::IntelligenceInfluence>(22, "IntelligenceInfluence", 3),
    Int<&S::Variance>(23, "Variance", 4),
    Int<&S::BaseValue>(24, "BaseValue", 0),
    Int<&S::HitRate>(25, "HitRate", 100),
    Byte<&S::AffectsHp>(31, "AffectsHp", 0),
    Byte<&S::AffectsMp>(32, "AffectsMp", 0),
    Byte<&S::AffectsAttack>(33, "AffectsAttack", 0),
    Byte<&S::AffectsDefense>(34, "AffectsDefense", 0),
    Byte<&S::AffectsIntelligence>(35, "AffectsIntelligence", 0),
    Byte<&S::AffectsAgility>(36, "AffectsAgility", 0),
    Byte<&S::Absorb>(37, "Absorb", 0),
    Byte<&S::IgnoreDefense>(38, "IgnoreDefense", 0),
    SizeOf<&S::ConditionCount>(41, "ConditionCount", 42),
    Block<&S::Conditions>(42, "Conditions"),
    SizeOf<&S::AttributeCount>(43, "AttributeCount", 44),
    Block<&S::Attributes>(44, "Attributes"),
    Byte<&S::ChangesAttributeRank>(45, "ChangesAttributeRank", 0),
};
const TRecordSchema TLcfSkillItem::kSchema{"TLcfSkillItem", kSkillRows};

// Any nonzero byte counts as set; IDs past the end of the list read as 0 and so give false.
bool TLcfSkillItem::HasCondition(int conditionID) const { return ListEntry(Conditions, conditionID, 0) != 0; }
bool TLcfSkillItem::HasAttribute(int attributeID) const { return ListEntry(Attributes, attributeID, 0) != 0; }
// The bool is passed on as 1 or 0 for the byte list.
void TLcfSkillItem::SetCondition(int conditionID, bool on) { SetListEntry(Conditions, conditionID, on, 0); }
void TLcfSkillItem::SetAttribute(int attributeID, bool on) { SetListEntry(Attributes, attributeID, on, 0); }

void TLcfSkillItem::BeforeSave() {
  // Keeps both size chunks in step with their lists before writing.
  ConditionCount = static_cast<int32_t>(Conditions.size());
  AttributeCount = static_cast<int32_t>(Attributes.size());
}

}  // namespace kestel
