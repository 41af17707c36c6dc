// The demo's monsters and troops: every action a monster lists can be chosen (rated within nine
// of its best unconditional action, or waiting for a condition), and the Cave Warden taunts at
// turn 0 and rages at half HP, when Flare Storm joins its actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DemoGenerator.h"
#include "data/DataBaseObj.h"
#include "interpreter/EventCode.h"

namespace kestel {
namespace {

std::unique_ptr<TLcfGameDatabase> DemoDatabase() {
  const demo::FileSet files = demo::BuildDemo(KESTEL_SOURCE_DIR "/games/demo");
  auto db = std::make_unique<TLcfGameDatabase>();
  TByteReader reader(files.at("KESTEL.ldb"));
  db->LoadFromStream(reader);
  return db;
}

bool Uses(const TLcfEventScriptList& script, EventCode code) {
  const auto& lines = script.All();
  return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.Code == CodeNumber(code); });
}

TEST(DemoMonsters, EveryActionCanBeChosen) {
  const auto demo = DemoDatabase();
  const TLcfGameDatabase& db = *demo;
  ASSERT_GE(db.Monsters.Count(), 5);
  for (int i = 0; i < db.Monsters.Count(); ++i) {
    const TLcfMonsterItem& m = *db.Monsters.Items(i);
    int best = 0;
    for (int a = 0; a < m.Actions.Count(); ++a)
      if (m.Actions.Items(a)->ConditionKind == TMonsterActCondition::Always) best = std::max(best, m.Actions.Items(a)->Rating);
    for (int a = 0; a < m.Actions.Count(); ++a) {
      const TLcfMonsterActItem& act = *m.Actions.Items(a);
      if (act.ConditionKind == TMonsterActCondition::Always)
        EXPECT_GT(act.Rating, best - 10) << m.Name << " action " << a + 1 << " is never chosen";
    }
  }
}

TEST(DemoMonsters, TheWardenTauntsAtTurnZeroAndRagesAtHalfHp) {
  const auto demo = DemoDatabase();
  const TLcfGameDatabase& db = *demo;
  const TLcfMonGroupItem* warden = nullptr;
  for (int i = 0; i < db.MonGroups.Count(); ++i)
    if (db.MonGroups.Items(i)->Name == "Cave Warden") warden = db.MonGroups.Items(i);
  ASSERT_NE(warden, nullptr);
  ASSERT_EQ(warden->BattlePages.Count(), 2);
  const TLcfBattleEventPageItem& taunt = *warden->BattlePages.Items(0);
  EXPECT_EQ(taunt.Trigger.Flags, TLcfBattleEventTrigger::kTurn);
  EXPECT_EQ(taunt.Trigger.TurnStart, 0);
  EXPECT_TRUE(Uses(taunt.Script, EventCode::ShowMessage));
  const TLcfBattleEventPageItem& rage = *warden->BattlePages.Items(1);
  // Pages run every turn their condition holds: the rage needs a switch that it turns off.
  EXPECT_EQ(rage.Trigger.Flags, TLcfBattleEventTrigger::kMonsterHp | TLcfBattleEventTrigger::kSwitchA);
  EXPECT_TRUE(Uses(rage.Script, EventCode::ControlSwitches));
  EXPECT_EQ(rage.Trigger.MonsterIndex, 0) << "the Warden is the troop's first monster";
  EXPECT_EQ(rage.Trigger.MonsterHpMax, 50);
  EXPECT_TRUE(Uses(rage.Script, EventCode::ShowBattleAnimationInBattle));
  const TLcfMonsterItem& boss = db.Monsters.Get(warden->Members.Items(0)->MonsterID);
  bool storm = false;
  for (int a = 0; a < boss.Actions.Count(); ++a)
    storm = storm || boss.Actions.Items(a)->ConditionKind == TMonsterActCondition::Switch;
  EXPECT_TRUE(storm) << "an action waits for the rage switch";
}

}  // namespace
}  // namespace kestel
