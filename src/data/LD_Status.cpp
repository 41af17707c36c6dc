/*
 * Maps a condition record onto its file chunks and gives the knock-out condition, ID 1, its own
 * cleared values. Clear sets those values, and DescribeField substitutes the same colour and
 * priority as write defaults, so the omission test on writing compares against what condition 1
 * clears to.
 */
#include "data/LD_Status.h"

namespace kestel {
using namespace fields;

namespace {
// Shared by Clear and DescribeField, so the cleared value and the write default are the same
// numbers.
constexpr int32_t kKnockOutColor = 5;
constexpr int32_t kKnockOutPriority = 100;
}  // namespace

using S = TLcfStatusItem;
// Chunks 11 to 15 fill Chance[0] to Chance[4], one per rank, with defaults 100, 80, 60, 30 and 0.
constexpr TFieldRow kStatusRows[] = {
    Str<&S::Name>(1, "Name"),
    Raw<&S::Persistence>(2, "Persistence"),
    Int<&S::Color>(3, "Color", 6),
    Int<&S::Priority>(4, "Priority", 50),
    Raw<&S::Restriction>(5, "Restriction"),
    IntAt<&S::Chance, 0>(11, "ChanceA", 100),
    IntAt<&S::Chance, 1>(12, "ChanceB", 80),
    IntAt<&S::Chance, 2>(13, "ChanceC", 60),
    IntAt<&S::Chance, 3>(14, "ChanceD", 30),
    IntAt<&S::Chance, 4>(15, "ChanceE", 0),
    Int<&S::HoldTurns>(21, "HoldTurns", 0),
    Int<&S::RecoveryChance>(22, "RecoveryChance", 0),
    Int<&S::RecoverOnHit>(23, "RecoverOnHit", 0),
    Byte<&S::HalveAttack>(31, "HalveAttack", 0),
    Byte<&S::HalveDefense>(32, "HalveDefense", 0),
    Byte<&S::HalveIntelligence>(33, "HalveIntelligence", 0),
    Byte<&S::HalveAgility>(34, "HalveAgility", 0),
    Int<&S::HitRatePercent>(35, "HitRatePercent", 100),
    Byte<&S::LimitsSkills1>(41, "LimitsSkills1", 0),
    Int<&S::SkillLimit1>(42, "SkillLimit1", 0),
    Byte<&S::LimitsSkills2>(43, "LimitsSkills2", 0),
    Int<&S::SkillLimit2>(44, "SkillLimit2", 0),
    Str<&S::ActorMessage>(51, "ActorMessage"),
    Str<&S::MonsterMessage>(52, "MonsterMessage"),
    Str<&S::AlreadyMessage>(53, "AlreadyMessage"),
    Str<&S::ContinueMessage>(54, "ContinueMessage"),
    Str<&S::RecoveryMessage>(55, "RecoveryMessage"),
    Int<&S::BattleHpPercent>(61, "BattleHpPercent", 0),
    Int<&S::BattleHpPoints>(62, "BattleHpPoints", 0),
    Int<&S::MapHpSteps>(63, "MapHpSteps", 0),
    Int<&S::MapHpPoints>(64, "MapHpPoints", 0),
    Int<&S::BattleMpPercent>(65, "BattleMpPercent", 0),
    Int<&S::BattleMpPoints>(66, "BattleMpPoints", 0),
    Int<&S::MapMpSteps>(67, "MapMpSteps", 0),
    Int<&S::MapMpPoints>(68, "MapMpPoints", 0),
};
const TRecordSchema TLcfStatusItem::kSchema{"TLcfStatusItem", kStatusRows};

void TLcfStatusItem::Clear() {
  TCatalogBaseItem::Clear();
  // Relies on ID being set before Clear runs; any other ID keeps the common member defaults.
  if (ID == kKnockOut) {
    Persistence = 1;
    Color = kKnockOutColor;
    Priority = kKnockOutPriority;
    Restriction = TStatusRestriction::CannotAct;
  }
}

void TLcfStatusItem::DescribeField(int chunk, TCatalogVarData& d, bool reading) {
  TCatalogBaseItem::DescribeField(chunk, d, reading);
  // Reading keeps the base description; only writes of condition 1 are changed.
  if (reading || ID != kKnockOut) return;
  // Chunk 3 is Color and chunk 4 is Priority, per the schema above.
  if (chunk == 3) d.DefaultInt = kKnockOutColor;
  if (chunk == 4) d.DefaultInt = kKnockOutPriority;
}

}  // namespace kestel
