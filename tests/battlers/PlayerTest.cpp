// Actors: the experience curve and level changes with their lines, bonuses, equipment with the
// two-handed rule, overrides of name and looks, the new-game state, and computer control.
#include "BattlerFixture.h"

namespace kestel {
namespace {

using namespace kestel::testing;

// The test holds the database record of actor 1 by reference, so it can change the record before
// Actor() builds runtime state from it. The three vocabulary texts supply the words in the
// level-up lines.
class PlayerTest : public ::testing::Test {
protected:
  PlayerTest() : record(MakeActor(world.db, 1, "Alex")) {
    world.db.Vocabulary.SetText(123, "Level");
    world.db.Vocabulary.SetText(36, " up!");
    world.db.Vocabulary.SetText(37, " learned!");
  }

  // The actor in its new-game state, in the party.
  TLcfgPlayerItem& Actor() {
    // Resetting discards all runtime actor and party state, so every call rebuilds actor 1 from
    // the current record.
    world.actors.Reset();
    world.party.ResetParty();
    return world.actors.Get(1);
  }

  // Adds a learning entry, in list order, that teaches skillId on reaching level.
  void Learn(int level, int skillId, const std::string& name) {
    MakeSkill(world.db, skillId, TSkillScope::OneEnemy, name);
    auto& l = record.Learning.Add();
    l.Level = level;
    l.SkillID = skillId;
  }

  TestWorld world;
  TLcfPlayerItem& record;
};

// Each list holds the total experience for levels 1 to n, and level 1 always needs 0. Each total
// comes from its own level, not from the sum of the steps before it.
TEST_F(PlayerTest, EachLevelOfTheCurveIsEvaluatedOnItsOwn) {
  struct Curve { int base, inflation, correction; std::vector<int> totals; };
  const Curve curves[] = {
      {30, 30, 0, {0, 30, 84, 172, 307, 503, 767, 1112, 1549, 2082}},
      {10, 10, 5, {0, 15, 36, 64, 102, 150, 211}},
  };
  for (const Curve& c : curves) {
    record.ExpBase = c.base;
    record.ExpInflation = c.inflation;
    record.ExpCorrection = c.correction;
    TLcfgPlayerItem& a = Actor();
    for (size_t i = 0; i < c.totals.size(); ++i)
      EXPECT_EQ(a.ExpForLevel(static_cast<int>(i) + 1), c.totals[i]) << c.base << " level " << i + 1;
  }
}

// With this curve, MaxLevel is the last level whose total stays at or below 999999, lower than the
// record's maximum. The next level reports 1000000.
TEST_F(PlayerTest, MaxLevelStopsWhereTheCurvePassesTheExperienceCeiling) {
  record.ExpBase = 200;
  record.ExpInflation = 50;
  TLcfgPlayerItem& a = Actor();
  const int max = a.MaxLevel();
  EXPECT_LT(max, record.MaxLevel);
  EXPECT_LE(a.ExpForLevel(max), 999999);
  EXPECT_EQ(a.ExpForLevel(max + 1), 1000000);
  // Experience is capped at 999999 and the level at MaxLevel.
  a.GainExp(5000000);
  EXPECT_EQ(a.Exp, 999999);
  EXPECT_EQ(a.Level, max);

  // A record maximum below the curve's limit takes precedence.
  record.MaxLevel = 3;
  EXPECT_EQ(a.MaxLevel(), 3);
}

TEST_F(PlayerTest, ADegenerateCurveOrLevelStaysCheap) {
  // With a flat curve, the record's huge maximum is cut to kLevelLimit. Levels past the limit
  // report the experience ceiling.
  record.ExpBase = 0;  // the curve never rises: every level is within reach
  record.MaxLevel = 2000000000;
  TLcfgPlayerItem& a = Actor();
  EXPECT_EQ(a.MaxLevel(), TLcfgPlayerItem::kLevelLimit);
  a.GainLevels(2000000000);
  EXPECT_EQ(a.Level, TLcfgPlayerItem::kLevelLimit);
  EXPECT_EQ(a.ExpForLevel(2000000000), 1000000);
}

TEST_F(PlayerTest, GainingSeveralLevelsAddsOneLevelLineEverySkillOnTheWayAndAPageEnd) {
  Learn(1, 10, "Spark");
  Learn(3, 11, "Fire");
  Learn(2, 12, "Ice");
  Learn(5, 13, "Storm");
  TLcfgPlayerItem& a = Actor();
  // The record's default curve matches the first curve of the earlier test. At level 1, only Spark
  // (level 1) is known.
  EXPECT_EQ(a.Skills, (std::vector<uint16_t>{10}));

  std::vector<std::string> lines;
  // The lines are the level line, one line per skill learned (Fire before Ice, as in the learning
  // list, though Ice's level is lower), and an empty line ending the page.
  a.GainExp(200, &lines);  // 172 reaches level 4, 307 would be level 5
  EXPECT_EQ(a.Level, 4);
  EXPECT_EQ(lines, (std::vector<std::string>{"Alex  Level\x01" "4\x01 up!", "Fire learned!", "Ice learned!", ""}));
  EXPECT_EQ(a.Skills, (std::vector<uint16_t>{10, 11, 12}));

  // Without a lines pointer, no lines are produced.
  a.GainExp(10);  // no new level, no lines asked for
  EXPECT_EQ(a.Level, 4);
  // GainLevels sets experience to the new level's total, 307, and teaches Storm.
  a.GainLevels(1);
  EXPECT_EQ(a.Level, 5);
  EXPECT_EQ(a.Exp, 307);
  EXPECT_TRUE(a.KnowsSkill(13));

  // 307 - 260 = 47, and 30 ≤ 47 < 84 gives level 2. Falling levels unlearn nothing. Losing 5
  // levels from 2 stops at level 1 with 0 experience.
  a.LoseExp(260);  // 47: level 2; skills stay learned
  EXPECT_EQ(a.Level, 2);
  EXPECT_TRUE(a.KnowsSkill(13));
  a.LoseLevels(5);
  EXPECT_EQ(a.Level, 1);
  EXPECT_EQ(a.Exp, 0);
}

// Each bonus total is capped at 999. Maximum HP is also capped at 999: 40 + 999 = 1039 becomes
// 999.
TEST_F(PlayerTest, BonusesStopAt999AndMaximaCutHpAndMp) {
  TLcfgPlayerItem& a = Actor();
  a.ChangeBonus(TUnitParam::Attack, 2000);
  EXPECT_EQ(a.AttackBonus, 999);
  EXPECT_EQ(a.BaseAttack(), 999);
  a.ChangeBonus(TUnitParam::MaxHp, 2000);
  EXPECT_EQ(a.MaxHp(), 999);
  a.Hp = 999;
  a.Mp = 40;
  // The stored bonus becomes 999 - 1500 = -501. Maximum HP is kept at least 1, and current HP is
  // cut down to the new maximum.
  a.ChangeBonus(TUnitParam::MaxHp, -1500);  // 40 + (999 - 1500) is below 1
  EXPECT_EQ(a.MaxHpBonus, -501);
  EXPECT_EQ(a.MaxHp(), 1);
  EXPECT_EQ(a.Hp, 1);
  // Maximum MP 40 - 30 = 10 cuts MP from 40 to 10.
  a.ChangeBonus(TUnitParam::MaxMp, -30);
  EXPECT_EQ(a.Mp, 10);
}

TEST_F(PlayerTest, NewGameStateComesFromTheRecord) {
  // The curves set level 3's HP to 120 and MP to 15, and those become the starting values.
  record.InitialLevel = 3;
  record.SetCurve(0, 3, 120);
  record.SetCurve(1, 3, 15);
  MakeItem(world.db, 1, TItemType::Weapon);
  MakeItem(world.db, 2, TItemType::Weapon).SetUsableBy(1, false);  // not for this actor
  MakeItem(world.db, 3, TItemType::Armour);
  // Item 2, which this actor may not use, is left out of its slot and is not put in the inventory.
  record.InitialEquipment = {1, 2, 3, 0, 0};
  Learn(3, 10, "Fire");
  Learn(4, 11, "Ice");
  TLcfgPlayerItem& a = Actor();
  EXPECT_EQ(a.GetName(), "Alex");
  EXPECT_EQ(a.NameOverride, "\x01");
  EXPECT_EQ(a.Level, 3);
  EXPECT_EQ(a.Exp, a.ExpForLevel(3));
  EXPECT_EQ(a.Hp, 120);
  EXPECT_EQ(a.Mp, 15);
  // Only skills up to the starting level are learned: Fire at level 3, not Ice at level 4.
  EXPECT_EQ(a.Skills, (std::vector<uint16_t>{10}));
  EXPECT_EQ(a.Equipment, (std::array<uint16_t, 5>{1, 0, 3, 0, 0}));
  EXPECT_EQ(world.party.ItemKindCount(), 0);  // the inventory gave nothing
}

TEST_F(PlayerTest, SlotsTakeTheirTypeForActorsAllowedToWearIt) {
  MakeItem(world.db, 1, TItemType::Weapon);
  MakeItem(world.db, 2, TItemType::Shield);
  MakeItem(world.db, 3, TItemType::Helmet);
  MakeItem(world.db, 4, TItemType::Accessory).SetUsableBy(1, false);
  MakeItem(world.db, 5, TItemType::Medicine);
  struct Case { int slot, item; bool twoWeapons, fits; };
  // Slot 0 takes weapons, and slot 1 takes shields or, with TwoWeapons, weapons. The accessory is
  // refused because this actor is barred. Id 0 fits any slot, unknown id 99 fits none, and slot 7
  // takes anything.
  const Case cases[] = {
      {0, 1, false, true},  {1, 1, false, false}, {1, 1, true, true},  {1, 2, false, true},
      {0, 2, false, false}, {3, 3, false, true},  {4, 4, false, false}, {2, 5, false, false},
      {0, 0, false, true},  {0, 99, false, false}, {7, 5, false, true},  // other slot numbers take anything
  };
  for (const Case& c : cases) {
    record.TwoWeapons = c.twoWeapons;
    EXPECT_EQ(Actor().CanEquip(c.slot, c.item), c.fits) << c.slot << " " << c.item << " " << c.twoWeapons;
  }
}

TEST_F(PlayerTest, ATwoHandedWeaponSendsTheOtherHandsItemToTheInventory) {
  MakeItem(world.db, 1, TItemType::Weapon).TwoHanded = 1;
  MakeItem(world.db, 2, TItemType::Shield);
  MakeItem(world.db, 3, TItemType::Weapon);
  record.InitialEquipment = {3, 2, 0, 0, 0};
  TLcfgPlayerItem& a = Actor();
  TLcfgPartyInfo& party = world.party;
  party.GainItem(1, 1);

  // Equipping the two-handed weapon takes it from the inventory and returns both the old weapon
  // and the shield.
  a.Equip(0, 1);
  EXPECT_EQ(a.Equipment[0], 1);
  EXPECT_EQ(a.Equipment[1], 0);
  EXPECT_EQ(party.ItemCount(1), 0);
  EXPECT_EQ(party.ItemCount(2), 1);  // the shield came back
  EXPECT_EQ(party.ItemCount(3), 1);  // and so did the old weapon

  // A shield in the second hand returns the two-handed weapon to the inventory.
  a.Equip(1, 2);  // the shield pushes the two-handed weapon out
  EXPECT_EQ(a.Equipment[0], 0);
  EXPECT_EQ(a.Equipment[1], 2);
  EXPECT_EQ(party.ItemCount(1), 1);
  EXPECT_EQ(party.ItemCount(2), 0);

  // Previews touch no inventory.
  a.SetEquipmentRaw(0, 1);
  EXPECT_EQ(a.Equipment[1], 0);
  EXPECT_EQ(party.ItemCount(1), 1);
  EXPECT_EQ(party.ItemCount(2), 0);

  a.Equip(0, 2);  // a shield does not fit the weapon hand: ignored
  EXPECT_EQ(a.Equipment[0], 1);
  // Unequip returns the raw-set copy as well, so item 1's count rises to 2.
  a.Unequip(0);
  EXPECT_EQ(a.Equipment[0], 0);
  EXPECT_EQ(party.ItemCount(1), 2);
}

TEST_F(PlayerTest, EquipmentCandidatesFollowTheInventory) {
  MakeItem(world.db, 1, TItemType::Helmet);
  MakeItem(world.db, 2, TItemType::Weapon);
  MakeItem(world.db, 3, TItemType::Helmet).SetUsableBy(1, false);
  MakeItem(world.db, 4, TItemType::Helmet);
  TLcfgPlayerItem& a = Actor();
  for (int id : {4, 3, 2, 1}) world.party.GainItem(id, 1);
  // The candidates are inventory helmets this actor may wear, in id order (1 and 4; item 3 is
  // barred), followed by a final 0 for the empty choice. No shields are held, so slot 1 offers
  // only that empty choice.
  EXPECT_EQ(a.EquipCandidateCount(3), 3);
  EXPECT_EQ(a.EquipCandidate(3, 0), 1);
  EXPECT_EQ(a.EquipCandidate(3, 1), 4);
  EXPECT_EQ(a.EquipCandidate(3, 2), 0);
  EXPECT_EQ(a.EquipCandidateCount(1), 1);
}

TEST_F(PlayerTest, EquipmentShapesTheBattlerAnswers) {
  record.CriticalRate = 0;  // no critical hits of its own
  record.UnarmedAnimation = 7;
  record.SetAttributeRank(1, 2);
  TLcfItemItem& sword = MakeItem(world.db, 1, TItemType::Weapon);
  sword.Attack = 12;
  sword.WeaponHitRate = 80;
  sword.CriticalBonus = 5;
  sword.AnimationID = 4;
  sword.AttackAll = 1;
  sword.SetAttribute(1, true);
  sword.SetCondition(3, true);
  sword.ConditionChance = 40;
  TLcfItemItem& mail = MakeItem(world.db, 2, TItemType::Armour);
  mail.Defense = 9;
  mail.SetAttribute(1, true);
  mail.SetCondition(3, true);
  mail.ConditionChance = 70;
  mail.HalfMpCost = 1;
  TLcfgPlayerItem& a = Actor();
  const int attack = a.BaseAttack(), defense = a.BaseDefense();
  // Unarmed, the actor has hit rate 90, no critical chance and the record's own animation.
  EXPECT_EQ(a.HitRate(), 90);
  EXPECT_EQ(a.CriticalChance(), 0.0);
  EXPECT_EQ(a.WeaponAnimation(), 7);

  // Raw equipment is enough: the answers come from what is worn, not from the inventory.
  a.SetEquipmentRaw(0, 1);
  a.SetEquipmentRaw(2, 2);
  EXPECT_EQ(a.BaseAttack(), attack + 12);
  EXPECT_EQ(a.BaseDefense(), defense + 9);
  EXPECT_EQ(a.HitRate(), 80);
  EXPECT_EQ(a.CriticalChance(), 5.0);
  EXPECT_EQ(a.WeaponAnimation(), 4);
  EXPECT_TRUE(a.AttacksAll());
  EXPECT_TRUE(a.AttackHasAttribute(1));
  // Armour listing attribute 1 raises its rank from 2 to 3.
  EXPECT_EQ(a.AttributeRank(1), 3);  // armour listing it raises the rank
  EXPECT_EQ(a.AttackConditionChance(3), 40);
  EXPECT_EQ(a.ConditionGuard(3), 70);
  EXPECT_TRUE(a.HalvesMpCost());
  EXPECT_FALSE(a.FirstStrike());

  // A critical rate of its own raises the chance to 10 with the same weapon. With criticals
  // disabled, only the weapon's 5 remains.
  record.CriticalRate = 20;
  EXPECT_EQ(a.CriticalChance(), 10.0);

  // The first-strike bonus lifts the initiative of a plain attack to 9999 plus agility or more. A
  // skill action gets no bonus.
  sword.FirstStrike = 1;
  a.Action.Kind = TActionKind::Basic;  // a plain attack goes first
  a.RollInitiative();
  EXPECT_GE(a.Initiative, 9999 + a.Agility());
  a.Action.Kind = TActionKind::Skill;
  a.RollInitiative();
  EXPECT_LT(a.Initiative, 9999);
  record.CriticalEnabled = 0;
  EXPECT_EQ(a.CriticalChance(), 5.0);
}

TEST_F(PlayerTest, OverridesEqualToTheDatabaseAreNotKept) {
  record.Title = "Knight";
  record.CharSetName = "Heroes";
  record.CharSetIndex = 2;
  record.FaceName = "Faces";
  record.FaceIndex = 1;
  record.OwnSkillCommand = 1;
  record.SkillCommandName = "Arts";
  // There are no members, so no face pictures are loaded.
  world.db.System.SetParty({});  // no face pictures to load
  TLcfgPlayerItem& a = Actor();
  a.SetName("Sam");
  a.SetTitle("Knight");
  EXPECT_EQ(a.GetName(), "Sam");
  // A title equal to the record's is stored as the no-override value.
  EXPECT_EQ(a.TitleOverride, "\x01");
  a.SetName("Alex");
  EXPECT_EQ(a.NameOverride, "\x01");

  // A translucent charset is stored as 3. Setting the record's own file and index clears the
  // override and falls back to the record.
  a.SetCharset("Monsters", 5, true);
  EXPECT_EQ(a.CharsetTranslucent, 3);
  EXPECT_EQ(a.GetCharset().File, "Monsters");
  a.SetCharset("Heroes", 2, false);
  EXPECT_TRUE(a.CharsetFile.empty());
  EXPECT_EQ(a.GetCharset().Index, 2);

  a.SetFace("Faces", 3);
  EXPECT_EQ(a.GetFace().Index, 3);
  a.SetFace("Faces", 1);
  EXPECT_TRUE(a.FaceFile.empty());
  EXPECT_EQ(a.SkillCommandName(), "Arts");
}

TEST_F(PlayerTest, ComputerControlAttacksWhenNoSkillIsWorthMore) {
  // The only skill does nothing, so the basic attack wins. The dead monster at index 0 is skipped.
  MakeSkill(world.db, 10, TSkillScope::OneEnemy);  // changes nothing
  record.Learning.Clear();
  TLcfgPlayerItem& a = Actor();
  a.LearnSkill(10);
  a.Mp = 10;
  world.mode = TGameMode::Battle;
  world.AddMonster(500).Hp = 0;
  world.AddMonster(500);
  a.ChooseAction();
  EXPECT_EQ(a.Action.Kind, TActionKind::Basic);
  EXPECT_EQ(a.Action.BasicType, TBasicAction::Attack);
  EXPECT_EQ(a.Action.TargetKind, TTargetKind::Monster);
  EXPECT_EQ(a.Action.TargetIndex, 1);  // the living one

  // A weapon that hits all monsters turns the attack's target into all monsters.
  MakeItem(world.db, 1, TItemType::Weapon).AttackAll = 1;
  a.SetEquipmentRaw(0, 1);
  a.ChooseAction();
  EXPECT_EQ(a.Action.TargetKind, TTargetKind::AllMonsters);
}

TEST_F(PlayerTest, ComputerControlRevivesAFallenMember) {
  MakeActor(world.db, 2, "Bea");
  world.db.System.SetParty({1, 2});
  TLcfSkillItem& revive = MakeSkill(world.db, 10, TSkillScope::OneAlly);
  revive.SetCondition(TLcfgUnitItem::kDeath, true);
  // The high base value makes reviving the dead ally at party position 1 worth more than
  // attacking.
  revive.BaseValue = 1000;  // worth 2 or more: above any attack
  TLcfgPlayerItem& a = Actor();
  a.LearnSkill(10);
  world.actors.Get(2).AddCondition(TLcfgUnitItem::kDeath);
  world.mode = TGameMode::Battle;
  world.AddMonster(500);
  a.ChooseAction();
  EXPECT_EQ(a.Action.Kind, TActionKind::Skill);
  EXPECT_EQ(a.Action.SkillId, 10);
  EXPECT_EQ(a.Action.TargetKind, TTargetKind::Ally);
  EXPECT_EQ(a.Action.TargetIndex, 1);
}

TEST_F(PlayerTest, BerserkAndConfusedActorsAttackAtRandom) {
  MakeCondition(world.db, 2, 50, TStatusRestriction::AttackEnemies);
  MakeCondition(world.db, 3, 50, TStatusRestriction::AttackAllies);
  MakeCondition(world.db, 4, 50, TStatusRestriction::CannotAct);
  TLcfgPlayerItem& a = Actor();
  // All three monsters are dead, yet random attacks may still target any of them. The only ally is
  // the actor itself, at index 0.
  for (int i = 0; i < 3; ++i) world.AddMonster(50).Hp = 0;  // dead ones may be picked too
  struct Case { int condition; TActionKind kind; TTargetKind target; int targets; };
  const Case cases[] = {
      {2, TActionKind::Basic, TTargetKind::Monster, 3},
      {3, TActionKind::Basic, TTargetKind::Ally, 1},
      {4, TActionKind::None, TTargetKind::None, 1},
  };
  for (const Case& c : cases) {
    a.FullRecovery();
    a.SetConditionTurns(c.condition, 1);
    a.ChooseAction();
    EXPECT_EQ(a.Action.Kind, c.kind) << c.condition;
    EXPECT_EQ(a.Action.TargetKind, c.target) << c.condition;
    EXPECT_GE(a.Action.TargetIndex, 0);
    EXPECT_LT(a.Action.TargetIndex, c.targets);
  }
}

TEST_F(PlayerTest, ItemsForOtherActorsAreNotTheirsToUse) {
  MakeItem(world.db, 1, TItemType::Medicine).SetUsableBy(1, false);
  MakeItem(world.db, 2, TItemType::Seed).SetUsableBy(1, false);
  MakeItem(world.db, 3, TItemType::Seed);
  TLcfgPlayerItem& a = Actor();
  world.mode = TGameMode::Menu;
  // Medicine ignores the usable-by list, seeds respect it, id 0 is never usable, and Field mode
  // allows nothing.
  EXPECT_TRUE(a.MayUseItem(1));  // medicine ignores the list
  EXPECT_FALSE(a.MayUseItem(2));
  EXPECT_TRUE(a.MayUseItem(3));
  EXPECT_FALSE(a.MayUseItem(0));
  world.mode = TGameMode::Field;
  EXPECT_FALSE(a.MayUseItem(3));
}

TEST_F(PlayerTest, LookingUpAMissingActorIsAnError) {
  Actor();
  // Only actor 1 exists, so id 5 throws. The second lookup catches the error to check its message.
  EXPECT_THROW(world.actors.Get(5), Error);
  try {
    world.actors.Get(5);
  } catch (const Error& e) {
    EXPECT_EQ(e.Message(), "Invalid Hero");
  }
}

}  // namespace
}  // namespace kestel
