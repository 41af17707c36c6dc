// The rules of one battler's action: damage with its variance, criticals and charging, the
// miss chances, defending, the 999 cap, double attacks on the dying, healing and reviving,
// parameter raises at their limit, and weapon conditions only on survivors.
#include <set>

#include "battle/BattleFixture.h"

namespace kestel {
namespace {

using namespace kestel::testing;

// Each test starts a battle game and sets up the slime troop, which holds two slimes at indices 0
// and 1.
struct BattleActionsTest : BattleFixture {
  void SetUp() override {
    StartBattleGame();
    Monsters().SetupTroop(kSlimeTroop);
  }
  TLcfgMonsterItem& Slime(int i = 0) { return Monsters().MonsterAt(i); }
  TLcfgPlayerItem& Alba() { return Actor(kAlba); }
  // The HP a hit of `attacker` takes from `target`, whose HP is restored first.
  int DamageOfHit(TLcfBattleActions& actions, TLcfgUnitItem& attacker, TLcfgUnitItem& target) {
    // Restores full HP before the hit, so earlier hits do not add up and the loss measures this
    // hit alone.
    target.Hp = target.MaxHp();
    actions.Hit(attacker, target);
    return target.MaxHp() - target.Hp;
  }
};

TEST_F(BattleActionsTest, AttackOf100OnDefense40SpreadsAroundItsBase) {
  LogStage log(Monsters());
  TLcfBattleActions actions(Parts(), log);
  // A sleeping target cannot dodge: every hit lands.
  Alba().AddCondition(kSleep);
  struct Case {
    const char* what;
    int critical;  // monster's critical rate, 0: none
    bool charged;
    int low, high;
  };
  // Each range is its base plus or minus 20%. For example, a base of 40 gives 32 to 48, a critical
  // 120 gives 96 to 144, and a charged 80 gives 64 to 96.
  const Case cases[] = {
      {"plain: 50 - 10 = 40 with a spread of 16", 0, false, 32, 48},
      {"critical: 120 with a spread of 48", 1, false, 96, 144},
      {"charged: 80 with a spread of 32", 0, true, 64, 96},
  };
  for (const Case& c : cases) {
    root->Database->Monsters.Get(kSlime).CriticalEnabled = c.critical > 0;
    // The rate is kept at 1 or above even when criticals are disabled. With rate 1 enabled, every
    // hit in the critical case has to land in the critical range.
    root->Database->Monsters.Get(kSlime).CriticalRate = std::max(1, c.critical);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      // Set again before each hit, because every hit spends the charge.
      Slime().Charged = c.charged;
      const int d = DamageOfHit(actions, Slime(), Alba());
      ASSERT_GE(d, c.low) << c.what;
      ASSERT_LE(d, c.high) << c.what;
      EXPECT_EQ(Slime().Charged, 0) << "the charge is spent";
      seen.insert(d);
    }
    // With 400 rolls, every value of the range is expected to appear: 17 values in the plain case,
    // 49 with a critical and 33 when charged.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1)) << c.what;
  }
  // Vocabulary entry 13, written when a critical hit lands on an actor.
  EXPECT_GT(log.Count("Ouch!"), 0) << "the critical line against an actor";
}

TEST_F(BattleActionsTest, WeakAttackDoesZeroOrOneAndShowsTheNoDamageLine) {
  LogStage log(Monsters());
  TLcfBattleActions actions(Parts(), log);
  // With attack 10 against defense 60, the base 10/2 - 60/4 falls below zero, yet the hits still
  // come out as 0 or 1.
  root->Database->Monsters.Get(kSlime).Attack = 10;
  Alba().AddCondition(kSleep);
  Alba().ChangeBonus(TUnitParam::Defense, 20);  // 60
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) seen.insert(DamageOfHit(actions, Slime(), Alba()));
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
  // A loss of 0 shows the unharmed line and a loss of 1 shows the hurt line, so both must appear
  // among 100 rolls.
  EXPECT_GT(log.Count("Alba unharmed"), 0);
  EXPECT_GT(log.Count("Alba  \x01" "1\x01 hurt"), 0);
}

TEST_F(BattleActionsTest, MissChancesFollowHitRateAgilityAndEvasion) {
  LogStage log(Monsters());
  TLcfBattleActions actions(Parts(), log);
  TLcfgMonsterItem& attacker = Slime();
  EXPECT_DOUBLE_EQ(actions.MissChance(attacker, Alba()), 10) << "hit rate 90, equal agility";
  Alba().ChangeBonus(TUnitParam::Agility, 20);  // twice as fast
  EXPECT_DOUBLE_EQ(actions.MissChance(attacker, Alba()), 15);
  // Item 9 is cleared and turned into an armour with only RaiseEvasion set, so nothing else on it
  // affects the miss chance.
  TLcfItemItem& cloak = root->Database->Items.FindOrCreate(9);
  cloak.Clear();
  cloak.ItemType = TItemType::Armour;
  cloak.RaiseEvasion = 1;
  Alba().SetEquipmentRaw(2, 9);
  EXPECT_DOUBLE_EQ(actions.MissChance(attacker, Alba()), 40) << "evasion armour adds 25";
  Alba().AddCondition(kSleep);
  EXPECT_DOUBLE_EQ(actions.MissChance(attacker, Alba()), 0) << "a target that cannot act";
}

// A condition that halves agility can bring an agility of 1 down to 0: the miss chance then takes
// its limit instead of dividing by zero (run under UBSan, a cast of infinity to int would abort).
TEST_F(BattleActionsTest, AnAgilityHalvedToZeroNeverHitsAFasterTarget) {
  LogStage log(Monsters());
  TLcfBattleActions actions(Parts(), log);
  // Condition 9 only halves agility. With a base agility of 1, the slime's agility drops to 0.
  TLcfStatusItem& slow = MakeCondition(*root->Database, 9, 50);
  slow.HalveAgility = 1;
  root->Database->Monsters.Get(kSlime).Agility = 1;
  Slime().AddCondition(9);
  ASSERT_EQ(Slime().Agility(), 0);
  EXPECT_GE(actions.MissChance(Slime(), Alba()), 100) << "a miss at every roll";
  // Every basic hit from a user with zero agility misses, so the target never loses HP.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(DamageOfHit(actions, Slime(), Alba()), 0);

  TLcfSkillItem& jab = MakeSkill(*root->Database, 30, TSkillScope::OneEnemy, "Jab");
  jab.AffectsHp = 1;
  jab.BaseValue = 40;
  jab.Variance = 0;
  jab.HitRate = 100;
  jab.AnimationID = 0;
  jab.FailureMessage = 3;  // evaded
  // The hit rate is lowered from 100 to 90. A skill from the same user must still miss every time.
  jab.HitRate = 90;
  for (int i = 0; i < 50; ++i) {
    Alba().Hp = Alba().MaxHp();
    actions.SkillOnTarget(Slime(), jab, Alba());
    EXPECT_EQ(Alba().Hp, Alba().MaxHp());
  }
  // Both at 0: as fast as each other, so only the hit rate counts.
  root->Database->Actors.Get(kAlba).SetCurve(5, 1, 1);
  Alba().AddCondition(9);
  ASSERT_EQ(Alba().Agility(), 0);
  EXPECT_DOUBLE_EQ(actions.MissChance(Slime(), Alba()), 10);
}

TEST_F(BattleActionsTest, DefendingHalvesOrQuartersBeforeTheCap) {
  LogStage log(Monsters());
  TLcfBattleActions actions(Parts(), log);
  TLcfgPlayerItem& alba = Alba();
  // The bonus makes room for the largest loss in the table without killing her.
  alba.ChangeBonus(TUnitParam::MaxHp, 999);
  struct Case {
    const char* what;
    bool defends, strong;
    int n, lost;
  };
  const Case cases[] = {
      {"plain", false, false, 100, 100},
      {"defending halves", true, false, 100, 50},
      {"strong defence quarters", true, true, 100, 25},
      {"the cap", false, false, 5000, 999},
      {"halved before the cap", true, false, 1500, 750},
  };
  for (const Case& c : cases) {
    root->Database->Actors.Get(kAlba).StrongDefense = c.strong;
    alba.Action.Reset();
    // The comma operator sets both fields only when the case defends; otherwise the action stays
    // reset.
    if (c.defends) alba.Action.Kind = TActionKind::Basic, alba.Action.BasicType = TBasicAction::Defend;
    alba.Hp = alba.MaxHp();
    EXPECT_TRUE(actions.Damage(alba, c.n, 0, 100));
    EXPECT_EQ(alba.MaxHp() - alba.Hp, c.lost) << c.what;
  }
}

TEST_F(BattleActionsTest, DoubleAttackStopsWhenTheFirstHitKills) {
  LogStage log(Monsters());
  TLcfBattleActions actions(Parts(), log);
  Slime().AddCondition(kSleep);  // never missed
  // One point of HP, so the first hit of the double attack kills.
  Slime().Hp = 1;
  TLcfgPlayerItem& alba = Alba();
  alba.Action.Kind = TActionKind::Basic;
  alba.Action.BasicType = TBasicAction::DoubleAttack;
  alba.Action.TargetKind = TTargetKind::Monster;
  alba.Action.TargetIndex = 0;
  actions.Attack(alba);
  EXPECT_EQ(Slime().Hp, 0);
  EXPECT_EQ(log.Count(" dmg"), 1) << "one hit only";
  EXPECT_EQ(log.Count("Slime is beaten"), 1);
  EXPECT_EQ(Slime().CollapseFrames, TLcfgMonsterItem::kCollapseFrames);

  Slime(1).AddCondition(kSleep);
  alba.Action.TargetIndex = 1;
  actions.Attack(alba);
  // The first attack wrote one damage line and this one adds two, which makes 3.
  EXPECT_EQ(log.Count(" dmg"), 3) << "a survivor takes both hits";
}

TEST_F(BattleActionsTest, AttackOnADeadTargetTurnsToTheFirstLivingOne) {
  LogStage log(Monsters());
  TLcfBattleActions actions(Parts(), log);
  Slime().AddCondition(TLcfgUnitItem::kDeath);
  TLcfgPlayerItem& alba = Alba();
  alba.Action.Kind = TActionKind::Basic;
  alba.Action.TargetKind = TTargetKind::Monster;
  alba.Action.TargetIndex = 0;
  EXPECT_TRUE(actions.CheckTarget(alba));
  // Slime 0 is dead, so CheckTarget moves the target to the first living monster and reports
  // success.
  EXPECT_EQ(alba.Action.TargetIndex, 1);
  Slime(1).AddCondition(TLcfgUnitItem::kDeath);
  // With both monsters dead there is no target left, and CheckTarget returns false.
  EXPECT_FALSE(actions.CheckTarget(alba));
}

TEST_F(BattleActionsTest, HealingAtFullHpStillCountsAndCosts) {
  LogStage log(Monsters());
  TLcfBattleActions actions(Parts(), log);
  TLcfgPlayerItem& alba = Alba();
  alba.Mp = 40;
  alba.Action.Kind = TActionKind::Skill;
  alba.Action.SkillId = kHeal;
  alba.Action.TargetKind = TTargetKind::Ally;
  alba.Action.TargetIndex = 0;
  actions.Skill(alba, kHeal, false);
  // Heal costs 4 MP, taking her from 40 to 36 even though she has nothing to heal.
  EXPECT_EQ(alba.Mp, 36);
  EXPECT_EQ(log.Count("Alba  HP- \x01" "0\x01 healed"), 1);
  EXPECT_EQ(log.Count(" failed"), 0);
}

TEST_F(BattleActionsTest, ARaiseAtItsLimitFailsWithTheSkillsFailureLine) {
  LogStage log(Monsters());
  TLcfBattleActions actions(Parts(), log);
  TLcfgPlayerItem& alba = Alba();
  alba.Action.Kind = TActionKind::Skill;
  alba.Action.TargetKind = TTargetKind::Ally;
  alba.Action.TargetIndex = 0;
  actions.SkillEffect(alba, kGuard);
  // Guard's base value is 50, but the raise stops at 40, which is Alba's defense from curve 3.
  EXPECT_EQ(alba.DefenseMod, 40) << "raised up to its base";
  EXPECT_EQ(log.Count(" nothing"), 0);
  actions.SkillEffect(alba, kGuard);
  EXPECT_EQ(alba.DefenseMod, 40);
  EXPECT_EQ(log.Count("Alba nothing"), 1) << "failure message 2";
}

TEST_F(BattleActionsTest, RevivingLeavesTheSkillsValueInHp) {
  LogStage log(Monsters());
  TLcfBattleActions actions(Parts(), log);
  TLcfgPlayerItem& brin = Actor(kBrin);
  brin.AddCondition(TLcfgUnitItem::kDeath);
  TLcfgPlayerItem& alba = Alba();
  alba.Action.Kind = TActionKind::Skill;
  alba.Action.TargetKind = TTargetKind::Ally;
  alba.Action.TargetIndex = 1;
  actions.SkillEffect(alba, kRevive);
  EXPECT_FALSE(brin.HasCondition(TLcfgUnitItem::kDeath));
  EXPECT_EQ(brin.Hp, 50) << "1 from the cure, then 49 more";
  // Heal's base value of 50 takes Brin from 50 to 100.
  actions.SkillEffect(alba, kHeal);
  EXPECT_EQ(brin.Hp, 100);
}

TEST_F(BattleActionsTest, WeaponConditionsOnlyOnSurvivors) {
  LogStage log(Monsters());
  TLcfBattleActions actions(Parts(), log);
  TLcfgPlayerItem& alba = Alba();
  alba.SetEquipmentRaw(0, kFang);
  Slime().AddCondition(kSleep);
  Slime(1).AddCondition(kSleep);
  Slime().Hp = 1;
  // Fang poisons with chance 100, but this hit kills the slime first.
  actions.Hit(alba, Slime());
  EXPECT_EQ(Slime().Hp, 0);
  EXPECT_FALSE(Slime().HasCondition(kPoison)) << "the dead are not poisoned";
  actions.Hit(alba, Slime(1));
  EXPECT_GT(Slime(1).Hp, 0);
  EXPECT_TRUE(Slime(1).HasCondition(kPoison));
  // Only the surviving slime gets the poison line, once.
  EXPECT_EQ(log.Count("Slime is poisoned"), 1);
}

TEST_F(BattleActionsTest, SelfDestructAndEscapeTakeTheMonsterOutOfTheFight) {
  LogStage log(Monsters());
  TLcfBattleActions actions(Parts(), log);
  // Self-destruct hides the slime and damages both actors.
  actions.SelfDestruct(Slime());
  EXPECT_EQ(Slime().Visible, 0);
  EXPECT_EQ(Slime().ExplodeFrames, TLcfgMonsterItem::kExplodeFrames);
  EXPECT_LT(Alba().Hp, Alba().MaxHp());
  EXPECT_LT(Actor(kBrin).Hp, Actor(kBrin).MaxHp());
  actions.MonsterEscape(Slime(1));
  EXPECT_EQ(Slime(1).Visible, 0);
  EXPECT_EQ(Slime(1).CollapseFrames, TLcfgMonsterItem::kCollapseFrames);
  // Both slimes are out of the fight, one exploded and one fled, so none is counted alive.
  EXPECT_EQ(Monsters().AliveCount(), 0);
}

}  // namespace
}  // namespace kestel
