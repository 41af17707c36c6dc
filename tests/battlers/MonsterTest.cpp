// Monsters in battle: building a troop, the rated choice of actions with its conditions, the
// healer that waits for a hurt ally, charging, flashes fading, and the drawing order.
#include <map>

#include "BattlerFixture.h"
#include "battlers/LGD_Monster.h"
#include "common/Error.h"
#include "shell/HelperUtils.h"

namespace kestel {
namespace {

using namespace kestel::testing;

// The values overlap because each names an ID in a different database table: monsters, troops and
// skills.
enum TMonsterTestId { kGoblin = 1, kHealer = 2, kTroop = 1, kHealSkill = 1, kCostly = 2 };

class MonsterTest : public ::testing::Test {
protected:
  MonsterTest() {
    TLcfGameDatabase& db = world.db;
    // Death takes priority 100 and stops all action. Condition 2, with priority 50, forces attacks
    // on enemies.
    MakeCondition(db, TLcfgUnitItem::kDeath, 100, TStatusRestriction::CannotAct);
    MakeCondition(db, 2, 50, TStatusRestriction::AttackEnemies);  // berserk
    TLcfMonsterItem& goblin = db.Monsters.FindOrCreate(kGoblin);
    goblin.Clear();
    goblin.Name = "Goblin";
    goblin.MaxHp = 50;
    goblin.MaxMp = 0;
    TLcfMonsterItem& healer = db.Monsters.FindOrCreate(kHealer);
    healer.Clear();
    healer.Name = "Healer";
    healer.MaxMp = 20;
    TLcfSkillItem& heal = MakeSkill(db, kHealSkill, TSkillScope::OneAlly, "Heal");
    heal.AffectsHp = 1;
    heal.BaseValue = 20;
    heal.MpCost = 2;
    MakeSkill(db, kCostly, TSkillScope::OneEnemy, "Costly").MpCost = 99;
    TLcfMonGroupItem& troop = db.MonGroups.FindOrCreate(kTroop);
    troop.Clear();
    // Three members side by side at x 60, 140 and 220: goblin, healer and a hidden goblin.
    for (int i = 0; i < 3; ++i) {
      TLcfMonGroupMonsterItem& m = troop.Members.Add();
      m.MonsterID = i == 1 ? kHealer : kGoblin;
      m.X = 60 + 80 * i;
      m.Y = 100;
      m.Hidden = i == 2;
    }
    for (int id : {1, 2}) MakeActor(db, id).SetCurve(0, 1, 40);
    world.actors.Reset();
    for (int id : {1, 2}) world.party.AddMember(id);
    world.mode = TGameMode::Battle;
    // The troop is built last, after the database, actors and party exist, because its members
    // read them.
    monsters.SetupTroop(kTroop);
  }

  // The goblin's action list: (kind, basic action or skill, rating) rows.
  void SetActions(int monsterId, std::initializer_list<std::tuple<TMonsterActKind, int, int>> rows) {
    TLcfMonsterAct& acts = world.db.Monsters.Get(monsterId).Actions;
    acts.Clear();
    for (const auto& [kind, what, rating] : rows) {
      TLcfMonsterActItem& act = acts.Add();
      act.ActKind = kind;
      if (kind == TMonsterActKind::Skill) act.SkillID = what;
      else act.BasicAction = static_cast<TMonsterBasicAction>(what);
      act.Rating = rating;
    }
  }

  // How often each basic action is chosen in `n` turns.
  std::map<TBasicAction, int> Choices(TLcfgMonsterItem& m, int n) {
    std::map<TBasicAction, int> seen;
    for (int i = 0; i < n; ++i) {
      m.ChooseAction();
      if (m.Action.Kind == TActionKind::Basic) ++seen[m.Action.BasicType];
    }
    return seen;
  }

  TestWorld world{11};
  // The folder does not exist, so no resource is found and the tests never depend on pictures.
  TResourceFinder resources{"/nonexistent/", ""};
  TLcfgMonster monsters{world, resources};
};

TEST_F(MonsterTest, TroopBuildsMembersInOrderWithHiddenOnesInvisible) {
  ASSERT_EQ(monsters.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const TLcfgMonsterItem& m = monsters.MonsterAt(i);
    EXPECT_EQ(m.ID, i + 1);
    EXPECT_EQ(m.Index(), i);
    EXPECT_EQ(m.X, 60 + 80 * i);
    EXPECT_EQ(m.Hp, m.MaxHp());
  }
  EXPECT_EQ(monsters.MonsterAt(1).GetName(), "Healer");
  EXPECT_EQ(monsters.MonsterAt(2).Visible, 0);
  // The hidden third member is not among the living, so two of three count.
  EXPECT_EQ(monsters.AliveCount(), 2);
  try {
    monsters.MonsterAt(3);
    FAIL() << "no error for an index past the list";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Invalid Monster Chara");
  }
}

TEST_F(MonsterTest, RatingsWithinNineOfTheBestShareTheChoice) {
  using K = TMonsterActKind;
  // The best rating is 50. The weights come out as rating − best + 10, clamped at 0: 50 → 10, 45 →
  // 5, 40 → 0. Attack therefore wins about 10 of every 15 choices.
  SetActions(kGoblin, {{K::Basic, 0, 50}, {K::Basic, 2, 45}, {K::Basic, 3, 40}});
  const auto seen = Choices(monsters.MonsterAt(0), 3000);
  EXPECT_EQ(seen.count(TBasicAction::Observe), 0u) << "rated 10 below the best: weight 0";
  const int attacks = seen.at(TBasicAction::Attack), defends = seen.at(TBasicAction::Defend);
  EXPECT_EQ(attacks + defends, 3000);
  EXPECT_NEAR(attacks / 3000.0, 2.0 / 3, 0.04) << "weights 10 and 5";
}

TEST_F(MonsterTest, NoActionWhenEveryConditionFailsOrNoSkillCanBeUsed) {
  using K = TMonsterActKind;
  TLcfgMonsterItem& goblin = monsters.MonsterAt(0);
  // The skill is rated higher, but its cost of 99 MP is never affordable. The attack is the only
  // candidate, and every failed condition leaves no action at all.
  SetActions(kGoblin, {{K::Basic, 0, 50}, {K::Skill, kCostly, 60}});
  TLcfMonsterActItem& attack = *world.db.Monsters.Get(kGoblin).Actions.Items(0);
  struct Case {
    const char* what;
    TMonsterActCondition kind;
    int a, b;
  };
  const Case cases[] = {
      {"a switch that is off", TMonsterActCondition::Switch, 0, 0},
      {"another turn", TMonsterActCondition::Turns, 0, 5},
      {"more monsters alive", TMonsterActCondition::MonsterCount, 3, 8},
      {"less HP", TMonsterActCondition::OwnHpPercent, 0, 50},
      // Without MP there is no percentage: the condition does not hold.
      {"an MP percentage of a monster without MP", TMonsterActCondition::OwnMpPercent, 0, 100},
      {"a higher party level", TMonsterActCondition::PartyLevel, 10, 99},
      {"a wearier party", TMonsterActCondition::PartyFatigue, 50, 100},
  };
  for (const Case& c : cases) {
    attack.ConditionKind = c.kind;
    attack.ConditionA = c.a;
    attack.ConditionB = c.b;
    goblin.ChooseAction();
    EXPECT_EQ(goblin.Action.Kind, TActionKind::None) << c.what;
  }
  attack.ConditionKind = TMonsterActCondition::OwnHpPercent;
  attack.ConditionA = 90;
  attack.ConditionB = 100;
  goblin.ChooseAction();
  // The goblin is at full HP, so 100 percent lies within 90..100 and the attack is chosen again.
  EXPECT_EQ(goblin.Action.Kind, TActionKind::Basic) << "full HP is 100 percent";
}

TEST_F(MonsterTest, HealerWaitsForAHurtAllyAndAimsAtIt) {
  using K = TMonsterActKind;
  // The heal has no target while nobody is hurt, so only the attack remains. Once slime 0 is at 10
  // HP, the ratings 60 and 55 give weights 10 and 5, so about two thirds of the turns heal.
  SetActions(kHealer, {{K::Skill, kHealSkill, 60}, {K::Basic, 0, 55}});
  TLcfgMonsterItem& healer = monsters.MonsterAt(1);
  for (int i = 0; i < 200; ++i) {
    healer.ChooseAction();
    ASSERT_EQ(healer.Action.Kind, TActionKind::Basic) << "nobody is hurt";
  }
  monsters.MonsterAt(0).Hp = 10;
  int heals = 0;
  for (int i = 0; i < 300; ++i) {
    healer.ChooseAction();
    if (healer.Action.Kind != TActionKind::Skill) continue;
    ++heals;
    EXPECT_EQ(healer.Action.TargetKind, TTargetKind::Monster);
    EXPECT_EQ(healer.Action.TargetIndex, 0) << "the hurt goblin";
  }
  EXPECT_NEAR(heals / 300.0, 2.0 / 3, 0.08);
}

TEST_F(MonsterTest, ChargedOrBerserkMonstersAttackALivingMember) {
  using K = TMonsterActKind;
  SetActions(kGoblin, {{K::Basic, 3, 50}});  // it would only observe
  TLcfgMonsterItem& goblin = monsters.MonsterAt(0);
  world.party.MemberAt(0)->AddCondition(TLcfgUnitItem::kDeath);
  // Charging overrides the action list and forces an attack on a living member. Member 0 is dead,
  // so the only target is index 1.
  goblin.Charged = 1;
  for (int i = 0; i < 50; ++i) {
    goblin.ChooseAction();
    ASSERT_TRUE(goblin.Action.IsPlainAttack());
    EXPECT_EQ(goblin.Action.TargetKind, TTargetKind::Ally);
    EXPECT_EQ(goblin.Action.TargetIndex, 1) << "the only living member";
  }
  goblin.Charged = 0;
  // Condition 2 forces attacks on enemies. Adding it makes the monster choose again at once,
  // without a ChooseAction call.
  goblin.AddCondition(2);
  EXPECT_TRUE(goblin.Action.IsPlainAttack()) << "berserk chooses again at once";
  EXPECT_EQ(goblin.Action.TargetIndex, 1);
}

TEST_F(MonsterTest, FlashFadesToNothingOverItsFrames) {
  TLcfgMonsterItem& m = monsters.MonsterAt(0);
  // A strength of 30 over 10 frames loses 3 per tick: 27 after one tick, 15 after five, 0 after
  // ten.
  m.StartFlash(31, 0, 0, 30, 10);
  m.Tick();
  EXPECT_DOUBLE_EQ(m.FlashStrength, 27);
  for (int i = 0; i < 4; ++i) m.Tick();
  EXPECT_DOUBLE_EQ(m.FlashStrength, 15) << "half way after half the frames";
  for (int i = 0; i < 5; ++i) m.Tick();
  EXPECT_EQ(m.FlashFrames, 0);
  EXPECT_DOUBLE_EQ(m.FlashStrength, 0);
  m.StartFlash(31, 31, 31, 20, 0);
  m.Tick();
  EXPECT_DOUBLE_EQ(m.FlashStrength, 0) << "a flash of 0 frames lasts until the next tick";
}

TEST_F(MonsterTest, DrawOrderByDepthThenHigherIndexFirst) {
  monsters.MonsterAt(2).Visible = 1;
  // Members 1 and 2 stay at y 100, and member 0 moves to 120. Order is by depth, with the higher
  // index first at equal depth, which gives 2, 1, 0.
  monsters.MonsterAt(0).Y = 120;  // the deepest, drawn last
  auto order = monsters.DrawOrder();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0]->Index(), 2) << "equal depth: the higher index goes behind";
  EXPECT_EQ(order[1]->Index(), 1);
  EXPECT_EQ(order[2]->Index(), 0);
  // An explosion moves that monster to the end of the order, whatever its depth.
  monsters.MonsterAt(1).StartExplosion();
  order = monsters.DrawOrder();
  EXPECT_EQ(order.back()->Index(), 1) << "an exploding monster is drawn over the others";
  monsters.MonsterAt(2).Hp = 0;
  EXPECT_EQ(monsters.DrawOrder().size(), 2u) << "the dead are not shown unless collapsing";
}

// A troop the database lacks keeps the game's message and says which troops there are.
TEST_F(MonsterTest, MissingTroopNamesTheTroopsThereAre) {
  // Returns the error message, or "(no error)" if SetupTroop accepts the ID.
  auto message = [&](int troopId) {
    try {
      monsters.SetupTroop(troopId);
    } catch (const Error& e) {
      return e.Message();
    }
    return std::string("(no error)");
  };
  // Together with troop 1 from the fixture, IDs 1 to 3 all exist, so the message names the full
  // range.
  for (int id : {2, 3}) world.db.MonGroups.FindOrCreate(id);
  EXPECT_EQ(message(99), "Invalid Monsters Group: troop 99: the database has troops 1\u20133");
  EXPECT_EQ(message(0), "Invalid Monsters Group: troop 0: the database has troops 1\u20133");
  world.db.MonGroups.Remove(2);
  // Once there is a gap in the IDs, the message gives a count within the range instead of the bare
  // range.
  EXPECT_EQ(message(-4), "Invalid Monsters Group: troop -4: the database has 2 troops within 1\u20133");
  world.db.MonGroups.Clear();
  // With no troops left, even ID 1 fails, and the message says there are none.
  EXPECT_EQ(message(1), "Invalid Monsters Group: troop 1: the database has no troops");
}

}  // namespace
}  // namespace kestel
