// Conditions of the database (chunk 18): what a condition does to a battler, how it is caught
// and recovered from, and its battle messages. Condition 1 is the knock-out condition.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace kestel {

enum class TStatusRestriction : uint8_t { None = 0, CannotAct = 1, AttackEnemies = 2, AttackAllies = 3 };

class TLcfStatusItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  static constexpr int kRanks = 5;
  static constexpr int32_t kKnockOut = 1;
  std::string Name;
  uint8_t Persistence = 0;  // 1: stays after battle
  int32_t Color = 6;
  int32_t Priority = 50;
  TStatusRestriction Restriction = TStatusRestriction::None;
  std::array<int32_t, kRanks> Chance{100, 80, 60, 30, 0};  // percent for ranks 0..4
  int32_t HoldTurns = 0;
  int32_t RecoveryChance = 0;
  int32_t RecoverOnHit = 0;
  uint8_t HalveAttack = 0;
  uint8_t HalveDefense = 0;
  uint8_t HalveIntelligence = 0;
  uint8_t HalveAgility = 0;
  int32_t HitRatePercent = 100;
  uint8_t LimitsSkills1 = 0;
  int32_t SkillLimit1 = 0;
  uint8_t LimitsSkills2 = 0;
  int32_t SkillLimit2 = 0;
  std::string ActorMessage;
  std::string MonsterMessage;
  std::string AlreadyMessage;
  std::string ContinueMessage;
  std::string RecoveryMessage;
  int32_t BattleHpPercent = 0;
  int32_t BattleHpPoints = 0;
  int32_t MapHpSteps = 0;
  int32_t MapHpPoints = 0;
  int32_t BattleMpPercent = 0;
  int32_t BattleMpPoints = 0;
  int32_t MapMpSteps = 0;
  int32_t MapMpPoints = 0;

  // The knock-out condition (ID 1) clears to its own values: persistent, colour 5, priority
  // 100, cannot act.
  void Clear() override;
  // Condition 1 omits its colour and priority when they hold its own cleared values, not the
  // common defaults: written against 6 and 50 its colour 6 or priority 50 would read back as
  // 5 and 100.
  void DescribeField(int chunk, TCatalogVarData& d, bool reading) override;
  // The chance of rank 0..4; 0 for another rank.
  int ChanceOf(int rank) const { return rank >= 0 && rank < kRanks ? Chance[rank] : 0; }
};

class TLcfStatus : public TCatalogOf<TLcfStatusItem> {
public:
  TLcfStatus() : TCatalogOf("Invalid Condition") {}
};

}  // namespace kestel
