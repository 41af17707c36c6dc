// The rules every battler shares: HP with the may-kill rule, parameter limits and halving,
// condition priorities and what they do to the action in battle, attribute shifts, and the
// damage and effect values.
#include <set>

#include "BattlerFixture.h"

namespace kestel {
namespace {

using namespace kestel::testing;

// Each test gets a fresh TestWorld and one monster built in it with AddMonster(10). The HP cases
// below treat 10 as the monster's maximum HP, so 8 HP healed by 5 stops at 10.
class UnitTest : public ::testing::Test {
protected:
  UnitTest() : unit(world.AddMonster(10)) {}

  // Returns the held conditions as a set, so the expected sets in the cases compare without regard
  // to order.
  std::set<int> Held() const {
    const std::vector<int> held = unit.HeldConditions();
    return {held.begin(), held.end()};
  }

  // Members are built in the order they are declared, not the order of the constructor's list. The
  // world must come first because unit is bound to a monster the world creates; swapping these two
  // lines would call AddMonster on a world not yet built.
  TestWorld world;
  // A reference into the world, so the monster is owned by the world and lives as long as the
  // fixture.
  FakeMonster& unit;
};

// The answer is the HP actually changed. For example, 3 HP damaged by 5 without may-kill loses 2
// and stops at 1. With may-kill it loses 3 and dies. Negative healing of -10 at 5 HP gives -4,
// leaving 1. A dead unit neither heals nor takes damage, so the answer is 0.
TEST_F(UnitTest, HpFollowsTheMayKillRule) {
  enum class Op { Damage, DamageKill, Heal };
  struct Case {
    const char* what;
    int hp;  // 0: dead
    Op op;
    int n, answer, hpAfter;
    bool deadAfter;
  };
  const Case cases[] = {
      {"damage past zero without may-kill", 3, Op::Damage, 5, 2, 1, false},
      {"damage past zero with may-kill", 3, Op::DamageKill, 5, 3, 0, true},
      {"damage to exactly zero without may-kill", 5, Op::Damage, 5, 4, 1, false},
      {"damage at 1 HP without may-kill", 1, Op::Damage, 5, 0, 1, false},
      {"healing stops at max HP", 8, Op::Heal, 5, 2, 10, false},
      {"negative healing stops at 1", 5, Op::Heal, -10, -4, 1, false},
      {"healing the dead", 0, Op::Heal, 5, 0, 0, true},
      {"damaging the dead", 0, Op::DamageKill, 5, 0, 0, true},
  };
  for (const Case& c : cases) {
    // Resets the unit between cases, so one case's HP or death cannot leak into the next.
    unit.FullRecovery();
    // Death is given as the condition rather than by setting Hp to 0; adding it is what puts Hp at
    // 0, as the next test shows.
    if (c.hp == 0) unit.AddCondition(TLcfgUnitItem::kDeath);
    else unit.Hp = c.hp;
    const int answer = c.op == Op::Heal ? unit.HealHp(c.n) : unit.DamageHp(c.n, c.op == Op::DamageKill);
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(unit.Hp, c.hpAfter) << c.what;
    EXPECT_EQ(unit.HasCondition(TLcfgUnitItem::kDeath), c.deadAfter) << c.what;
  }
}

// Removing death leaves exactly 1 HP, so healing 4 adds the full 4 and reaches 5.
TEST_F(UnitTest, RevivingSetsOneHpBeforeHealing) {
  unit.AddCondition(TLcfgUnitItem::kDeath);
  EXPECT_EQ(unit.Hp, 0);
  EXPECT_FALSE(unit.IsAlive());
  unit.RemoveCondition(TLcfgUnitItem::kDeath);
  EXPECT_EQ(unit.Hp, 1);
  EXPECT_EQ(unit.HealHp(4), 4);
  EXPECT_EQ(unit.Hp, 5);
}

// The HP colour depends on Hp against the maximum of 10, and the MP colour on Mp against maxMp.
// With maxMp 0 the MP colour is 0.
TEST_F(UnitTest, HpAndMpColours) {
  struct Case { int hp, mp, maxMp, hpColor, mpColor; };
  const Case cases[] = {{0, 5, 20, 5, 4}, {2, 6, 20, 4, 0}, {3, 0, 0, 0, 0}};  // max HP 10
  for (const Case& c : cases) {
    unit.Hp = c.hp;
    unit.Mp = c.mp;
    unit.maxMp = c.maxMp;
    EXPECT_EQ(unit.HpColor(), c.hpColor) << c.hp;
    EXPECT_EQ(unit.MpColor(), c.mpColor) << c.mp << "/" << c.maxMp;
  }
}

// Condition 2 halves attack. The change is clamped first and halved after. Worked cases: base 7
// can fall to 7 - 7 div 2 = 4, so asking -100 gives -3; it can rise to twice the base, 14, so +100
// gives +7. At 9999 the clamp keeps 9999 and halving gives 4999. Base 1 cannot go lower, since 1 -
// 0 = 1, and halving 1 gives 0.
TEST_F(UnitTest, ParameterChangesStayWithinTheirLimitsAndHalveAfterTheClamp) {
  MakeCondition(world.db, 2, 50).HalveAttack = 1;
  struct Case { int base, change; bool halved; int answer, attack; };
  const Case cases[] = {
      {7, -100, false, -3, 4},  // down to base - base div 2
      {7, 100, false, 7, 14},   // up to twice the base
      {7, 100, true, 7, 7},
      {9999, 9999, false, 9999, 9999},
      {9999, 9999, true, 9999, 4999},  // halved after the clamp to 9999
      {1, -5, false, 0, 1},
      {1, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    // RaiseParameter adds to AttackMod, so it is cleared here. Zero turns on condition 2 removes
    // the halving in cases that do not want it.
    unit.AttackMod = 0;
    unit.SetConditionTurns(2, c.halved ? 1 : 0);
    unit.attack = c.base;
    EXPECT_EQ(unit.RaiseParameter(TUnitParam::Attack, c.change), c.answer) << c.base << " " << c.change;
    EXPECT_EQ(unit.Attack(), c.attack) << c.base << " " << c.change;
  }
  // Base defence 20 can fall by at most 20 div 2 = 10. The answer is that amount, given as a
  // positive number.
  EXPECT_EQ(unit.LowerParameter(TUnitParam::Defense, 100), 10);  // base 20
  EXPECT_EQ(unit.Defense(), 10);
  // Raising MaxHp this way changes nothing and answers 0.
  EXPECT_EQ(unit.RaiseParameter(TUnitParam::MaxHp, 5), 0);
}

// Priorities are 100, 95, 92, 90 and 85. A condition 10 or more below the highest held one is
// refused when added and dropped when already held. Worked cases: 92 is 8 below 100, so it stays.
// 90 is exactly 10 below, so it is refused. Adding 100 over a held 90 pushes the 90 out.
TEST_F(UnitTest, AConditionTenPointsAboveAnotherSuppressesIt) {
  MakeCondition(world.db, 2, 100);
  MakeCondition(world.db, 3, 95);
  MakeCondition(world.db, 4, 92);
  MakeCondition(world.db, 5, 90);
  MakeCondition(world.db, 6, 85);
  struct Case {
    const char* what;
    std::set<int> before;
    int added;
    std::set<int> after;
  };
  const Case cases[] = {
      {"nothing held", {}, 5, {5}},
      {"within ten points of the top", {2, 3}, 4, {2, 3, 4}},
      {"added ten below the top goes again", {2}, 5, {2}},
      {"added ten above pushes the other out", {5}, 2, {2}},
      // Both lower ones are ten or more below the top.
      {"held far below the top", {2, 6}, 5, {2}},
  };
  for (const Case& c : cases) {
    unit.FullRecovery();
    // SetConditionTurns places conditions directly, without the priority rule, which is how {2, 6}
    // can be held together although 85 is 15 below 100.
    for (int id : c.before) unit.SetConditionTurns(id, 1);
    unit.AddCondition(c.added);
    EXPECT_EQ(Held(), c.after) << c.what;
  }
}

// Adding a condition already held puts its turns back to 1. An id with no condition reads 0 turns,
// but adding it throws Error.
TEST_F(UnitTest, AddingAHeldConditionStartsItsTurnsAgain) {
  MakeCondition(world.db, 2, 50);
  unit.SetConditionTurns(2, 4);
  unit.AddCondition(2);
  EXPECT_EQ(unit.ConditionTurns(2), 1);
  EXPECT_EQ(unit.ConditionTurns(99), 0);
  EXPECT_THROW(unit.AddCondition(99), Error);
}

// With nothing held, TopCondition is 0, the name comes from vocabulary entry 126, and the colour
// is 0. Conditions 2 and 3 tie at 60, so the larger id, 3, gives the name and colour 4.
TEST_F(UnitTest, TopConditionPrefersTheLargerIdAmongEqualPriorities) {
  world.db.Vocabulary.SetText(126, "Normal");
  MakeCondition(world.db, 2, 60).Color = 3;
  MakeCondition(world.db, 3, 60).Color = 4;
  MakeCondition(world.db, 4, 40);
  EXPECT_EQ(unit.TopCondition(), 0);
  EXPECT_EQ(unit.ConditionName(), "Normal");
  EXPECT_EQ(unit.ConditionColor(), 0);
  for (int id : {2, 3, 4}) unit.SetConditionTurns(id, 1);
  EXPECT_EQ(unit.TopCondition(), 3);
  EXPECT_EQ(unit.ConditionName(), "Condition3");
  EXPECT_EQ(unit.ConditionColor(), 4);
}

// A CannotAct condition with a recovery chance is not permanent. Death is, and it also leaves the
// unit uncontrollable. Only condition 4 lowers the hit rate, to its 60 percent; everything else
// gives 100.
TEST_F(UnitTest, RestrictionsDecideWhetherABattlerActs) {
  MakeCondition(world.db, 2, 50, TStatusRestriction::CannotAct).RecoveryChance = 20;
  MakeCondition(world.db, 3, 50, TStatusRestriction::AttackEnemies);
  MakeCondition(world.db, 4, 50, TStatusRestriction::AttackAllies).HitRatePercent = 60;
  struct Case { int held; bool canAct, berserk, confused, controllable, disabled; };
  const Case cases[] = {
      {0, true, false, false, true, false},
      {1, false, false, false, false, true},  // death: cannot act, never recovers
      {2, false, false, false, false, false},
      {3, true, true, false, false, false},
      {4, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    unit.FullRecovery();
    // Case 0 holds nothing; case 1 is death.
    if (c.held) unit.SetConditionTurns(c.held, 1);
    EXPECT_EQ(unit.CanAct(), c.canAct) << c.held;
    EXPECT_EQ(unit.IsBerserk(), c.berserk) << c.held;
    EXPECT_EQ(unit.IsConfused(), c.confused) << c.held;
    EXPECT_EQ(unit.IsControllable(), c.controllable) << c.held;
    EXPECT_EQ(unit.IsPermanentlyDisabled(), c.disabled) << c.held;
    EXPECT_EQ(unit.HitRateFactor(), c.held == 4 ? 60 : 100) << c.held;
  }
}

// Only in battle does a change in conditions touch the chosen action. CannotAct clears the action
// and Charged. Becoming berserk, or gaining a condition while berserk, makes the unit choose
// again; choices counts those re-choices.
TEST_F(UnitTest, InBattleANewConditionRevisitsTheChosenAction) {
  world.mode = TGameMode::Battle;
  MakeCondition(world.db, 2, 50, TStatusRestriction::CannotAct);
  MakeCondition(world.db, 3, 50, TStatusRestriction::AttackEnemies);
  MakeCondition(world.db, 4, 50);

  unit.Action.Kind = TActionKind::Skill;
  unit.Charged = 1;
  unit.AddCondition(2);
  EXPECT_EQ(unit.Action.Kind, TActionKind::None);
  EXPECT_EQ(unit.Charged, 0);

  unit.FullRecovery();
  unit.Charged = 1;
  unit.AddCondition(3);
  EXPECT_EQ(unit.choices, 1);  // berserk chooses again
  EXPECT_EQ(unit.Charged, 0);
  unit.AddCondition(4);  // still berserk: chosen again
  EXPECT_EQ(unit.choices, 2);
  // An Auto action is decided when the turn starts, so this add does not re-choose.
  unit.Action.Kind = TActionKind::Auto;
  unit.AddCondition(4);
  EXPECT_EQ(unit.choices, 2);  // decided when the turn starts
  // When berserk ends, an action left from berserk is cleared rather than carried out.
  unit.Action.Kind = TActionKind::Basic;
  unit.RemoveCondition(3);  // no longer berserk
  EXPECT_EQ(unit.Action.Kind, TActionKind::None);

  // Outside battle the action is left alone.
  world.mode = TGameMode::Menu;
  unit.Action.Kind = TActionKind::Skill;
  unit.AddCondition(2);
  EXPECT_EQ(unit.Action.Kind, TActionKind::Skill);
}

// Condition 2 at 100 is held, so the berserk condition at 50 is 50 below and is refused. No
// berserk means no re-choice, and the skill aimed at one enemy stays.
TEST_F(UnitTest, ASuppressedBerserkConditionLeavesTheActionAlone) {
  world.mode = TGameMode::Battle;
  MakeCondition(world.db, 2, 100);
  MakeCondition(world.db, 3, 50, TStatusRestriction::AttackEnemies);
  unit.SetConditionTurns(2, 1);
  unit.Action.Kind = TActionKind::Skill;
  unit.Action.SkillId = 1;
  world.db.Skills.Get(1).Scope = TSkillScope::OneEnemy;
  unit.AddCondition(3);
  EXPECT_FALSE(unit.HasCondition(3));
  EXPECT_EQ(unit.choices, 0);
  EXPECT_EQ(unit.Action.Kind, TActionKind::Skill);
}

// Rank 2 gives the weakening room to move. The may-kill hit of 100 on 10 HP kills, and death
// clears the parameter change, the attribute shift and Charged.
TEST_F(UnitTest, DeathClearsTheBattleChanges) {
  MakeAttribute(world.db, 1, TAttribType::Physical);
  unit.ranks = {2};
  unit.RaiseParameter(TUnitParam::Attack, 10);
  unit.WeakenAttribute(1);
  unit.Charged = 1;
  unit.DamageHp(100, true);
  EXPECT_EQ(unit.AttackMod, 0);
  EXPECT_EQ(unit.AttributeShift(1), 0);
  EXPECT_EQ(unit.Charged, 0);
}

// Only a persistent condition with no recovery chance survives the battle. Condition 4 is
// persistent but ends because it can recover. The parameter change and the action are cleared, and
// death is kept through a second clear.
TEST_F(UnitTest, ClearBattleStateKeepsOnlyConditionsThatOutlastBattles) {
  MakeCondition(world.db, 2, 40);  // ends with the battle
  MakeCondition(world.db, 3, 41).Persistence = 1;  // stays
  auto& recovering = MakeCondition(world.db, 4, 42);
  recovering.Persistence = 1;
  recovering.RecoveryChance = 10;  // persistent, but recovers: ends too
  for (int id : {2, 3, 4}) unit.SetConditionTurns(id, 2);
  unit.RaiseParameter(TUnitParam::Agility, 5);
  unit.Action.Kind = TActionKind::Skill;
  unit.ClearBattleState();
  EXPECT_EQ(Held(), (std::set<int>{3}));
  EXPECT_EQ(unit.AgilityMod, 0);
  EXPECT_EQ(unit.Action.Kind, TActionKind::None);

  unit.AddCondition(TLcfgUnitItem::kDeath);
  unit.ClearBattleState();
  EXPECT_TRUE(unit.HasCondition(TLcfgUnitItem::kDeath));
}

// 40 div 4 + 3 = 13, so the added amount runs 0 to 12 and the initiative 40 to 52. The test relies
// on 300 rolls reaching both ends.
TEST_F(UnitTest, InitiativeIsAgilityPlusUpToAQuarterOfItMore) {
  unit.agility = 40;
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    unit.RollInitiative();
    seen.insert(unit.Initiative);
  }
  EXPECT_EQ(*seen.begin(), 40);
  EXPECT_EQ(*seen.rbegin(), 52);  // 40 + Random(40 div 4 + 3)
}

// Attributes 1 to 3 get base ranks 2, 0 and 4. Shifts may move a rank at most one step from its
// base and never outside 0 to 4. So attribute 1 can go to 1 or 3, but not to 0 or 4.
TEST_F(UnitTest, AttributeShiftsMoveTheRankOneStepAtMost) {
  for (int id = 1; id <= 3; ++id) MakeAttribute(world.db, id, TAttribType::Magical);
  unit.ranks = {2, 0, 4};
  EXPECT_TRUE(unit.WeakenAttribute(1));
  EXPECT_EQ(unit.EffectiveAttributeRank(1), 1);
  EXPECT_FALSE(unit.WeakenAttribute(1));
  EXPECT_TRUE(unit.StrengthenAttribute(1));
  EXPECT_TRUE(unit.StrengthenAttribute(1));
  EXPECT_EQ(unit.EffectiveAttributeRank(1), 3);
  EXPECT_FALSE(unit.StrengthenAttribute(1));
  EXPECT_FALSE(unit.WeakenAttribute(2));      // rank 0 is already the weakest
  EXPECT_FALSE(unit.StrengthenAttribute(3));  // rank 4 is already the strongest
  EXPECT_FALSE(unit.WeakenAttribute(9));      // no such attribute
}

// 100 div 2 - 40 div 4 = 50 - 10 = 40. Defence 400 gives 50 - 100, which is negative and becomes
// 0.
TEST_F(UnitTest, AttackDamageUsesDefenceAndTheStrongestRateOfEachKind) {
  FakeMonster& target = world.AddMonster(500);
  unit.attack = 100;
  target.defense = 40;
  EXPECT_EQ(unit.AttackDamage(target), 40);  // 100 div 2 - 40 div 4
  target.defense = 400;
  EXPECT_EQ(unit.AttackDamage(target), 0);
}

// Within each kind the strongest rate applies. For the physical attributes, 300 beats 0; magical
// gives 50. So 20 becomes 60 and then 30.
TEST_F(UnitTest, SkillEffectAppliesDefenceAttributesAndVariance) {
  FakeMonster& target = world.AddMonster(500);
  MakeAttribute(world.db, 1, TAttribType::Physical);
  MakeAttribute(world.db, 2, TAttribType::Magical);
  MakeAttribute(world.db, 3, TAttribType::Physical);
  target.ranks = {0, 3, 4};  // rates 300, 50, 0
  TLcfSkillItem& s = MakeSkill(world.db, 1, TSkillScope::OneEnemy);
  s.BaseValue = 20;
  s.IntelligenceInfluence = 0;
  s.Variance = 0;
  EXPECT_EQ(unit.SkillEffect(1, target), 20);
  s.SetAttribute(1, true);
  s.SetAttribute(2, true);
  s.SetAttribute(3, true);
  EXPECT_EQ(unit.SkillEffect(1, target), 30);  // 20 x 300% (the larger physical) x 50%
  s.Attributes.clear();

  // The attack influence brings 20 + 10 - 2 = 28. Ignoring defence drops the subtracted 2, giving
  // 30.
  s.AttackInfluence = 4;  // + 50 x 4 div 20 - 20 x 4 div 40
  EXPECT_EQ(unit.SkillEffect(1, target), 28);
  s.IgnoreDefense = 1;
  EXPECT_EQ(unit.SkillEffect(1, target), 30);
  s.IgnoreDefense = 0;
  s.Scope = TSkillScope::OneAlly;  // helping skills ignore defence
  EXPECT_EQ(unit.SkillEffect(1, target), 30);
}

// The spread h is centred on the value, so the results run from value - h/2 to value + h/2. With
// base 100 and variance 4, h is 40 and the range is 80 to 120. A zero base still has h = 1, so it
// gives 0 or 1. The test relies on 400 rolls reaching both ends.
TEST_F(UnitTest, VarianceSpreadsTheValueAroundItsMiddle) {
  TLcfSkillItem& s = MakeSkill(world.db, 1, TSkillScope::User);
  s.IntelligenceInfluence = 0;
  struct Case { int base, variance, low, high; };
  const Case cases[] = {
      {10, 0, 10, 10},   // no variance: always the same
      {0, 4, 0, 1},      // e = 0: h = 1, so 0 or 1
      {100, 4, 80, 120}, // h = 40: 100 - 20 .. 100 + 20
  };
  for (const Case& c : cases) {
    s.BaseValue = c.base;
    s.Variance = c.variance;
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(unit.SkillEffect(1, unit));
    EXPECT_EQ(*seen.begin(), c.low) << c.base << "/" << c.variance;
    EXPECT_EQ(*seen.rbegin(), c.high) << c.base << "/" << c.variance;
  }
}

// Skill 1 costs 5 MP. Condition 3 limits skills through SkillLimit2 2, and the skill's
// IntelligenceInfluence of 2 is what it catches. Condition 2 is made persistent, so curing it
// counts as useful in the menu.
TEST_F(UnitTest, SkillUseDependsOnCostLimitsAndTheGameMode) {
  MakeCondition(world.db, 2, 50);
  auto& silence = MakeCondition(world.db, 3, 50);
  silence.LimitsSkills2 = 1;
  silence.SkillLimit2 = 2;
  world.db.Conditions.Get(2).Persistence = 1;

  enum Kind { Damage, Heal, Cure, Teleport, Escape, MapSwitch, BattleSwitch, Bookless };
  struct Case { const char* what; Kind kind; TGameMode mode; int mp; bool silenced; bool usable; };
  const Case cases[] = {
      {"damage in battle", Damage, TGameMode::Battle, 10, false, true},
      {"damage in the menu", Damage, TGameMode::Menu, 10, false, false},
      {"damage on the field", Damage, TGameMode::Field, 10, false, false},
      {"short of MP", Damage, TGameMode::Battle, 4, false, false},
      {"intelligence at the limit", Damage, TGameMode::Battle, 10, true, false},
      {"healing in the menu", Heal, TGameMode::Menu, 10, false, true},
      {"curing a lasting condition in the menu", Cure, TGameMode::Menu, 10, false, true},
      {"helping without effect in the menu", Bookless, TGameMode::Menu, 10, false, false},
      {"teleport in the menu", Teleport, TGameMode::Menu, 10, false, true},
      {"teleport in battle", Teleport, TGameMode::Battle, 10, false, false},
      {"escape in the menu, no target", Escape, TGameMode::Menu, 10, false, false},
      {"map switch in the menu", MapSwitch, TGameMode::Menu, 10, false, true},
      {"map switch in battle", MapSwitch, TGameMode::Battle, 10, false, false},
      {"battle switch in battle", BattleSwitch, TGameMode::Battle, 10, false, true},
  };
  // Teleport is allowed and escape is not, which decides the teleport and escape cases.
  world.teleport = true;
  world.escape = false;
  for (const Case& c : cases) {
    // Skill 1 is set up again with MakeSkill in each case, then changed for that case's kind.
    TLcfSkillItem& s = MakeSkill(world.db, 1, TSkillScope::OneEnemy);
    s.MpCost = 5;
    s.IntelligenceInfluence = 2;
    switch (c.kind) {
      case Damage: s.AffectsHp = 1; break;
      case Heal: s.AffectsHp = 1, s.Scope = TSkillScope::OneAlly; break;
      case Cure: s.SetCondition(2, true), s.Scope = TSkillScope::AllAllies; break;
      case Bookless: s.Scope = TSkillScope::User; break;
      case Teleport: s.SkillKind = TSkillKind::Teleport; break;
      case Escape: s.SkillKind = TSkillKind::Escape; break;
      case MapSwitch: s.SkillKind = TSkillKind::Switch; break;
      case BattleSwitch: s.SkillKind = TSkillKind::Switch, s.UsableInBattle = 1; break;
    }
    world.mode = c.mode;
    unit.Mp = c.mp;
    // Zero turns removes the limiting condition in cases that are not silenced.
    unit.SetConditionTurns(3, c.silenced ? 1 : 0);
    EXPECT_EQ(unit.CanUseSkill(1), c.usable) << c.what;
  }
  // Id 0 names no skill and is never usable.
  EXPECT_FALSE(unit.CanUseSkill(0));
}

}  // namespace
}  // namespace kestel
