// The party: membership limits, the inventory with its counts and spent uses, what may be used
// when, gold, the timer, the counters and the statistics of the members.
#include "BattlerFixture.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using namespace kestel::testing;

// Each test starts from a database holding actors 1 to 6, fresh runtime actors and an empty party.
class PartyInfoTest : public ::testing::Test {
protected:
  // The starting party list is cleared before ResetParty runs, so ResetParty yields no members
  // even though six actors exist.
  PartyInfoTest() {
    for (int id = 1; id <= 6; ++id) MakeActor(world.db, id, "Actor" + std::to_string(id));
    world.db.System.SetParty({});
    world.actors.Reset();
    party.ResetParty();
  }

  // Copies the member and item-id lists into plain int vectors, so EXPECT_EQ can compare them with
  // vector<int> literals whatever element type the party stores.
  std::vector<int> Members() const { return {party.Members.begin(), party.Members.end()}; }
  std::vector<int> Ids() const { return {party.ItemIds.begin(), party.ItemIds.end()}; }

  TestWorld world;
  TLcfgPartyInfo& party = world.party;
};

// Of 3, 9, 1, 3 and 0, only 3 and 1 join: 9 has no database actor, the second 3 is a duplicate and
// 0 names no actor. ResetParty also drops the 50 gold, and the first member becomes the leader.
TEST_F(PartyInfoTest, NewGamePartyComesFromTheDatabaseSkippingUnknownActors) {
  world.db.System.SetParty({3, 9, 1, 3, 0});
  party.GainGold(50);
  party.ResetParty();
  EXPECT_EQ(Members(), (std::vector<int>{3, 1}));
  EXPECT_EQ(party.Gold, 0);
  EXPECT_EQ(party.Leader()->GetName(), "Actor3");
}

// In the list 1, 2, 2, 3, 4, 5, 99, the second 2 is a duplicate, 5 arrives when four members are
// already in, and 99 is unknown. Removing 6, which never joined, changes nothing. MemberAt and
// PositionOf count from 0, and any index outside the party gives null.
TEST_F(PartyInfoTest, AtMostFourMembersWithoutDuplicates) {
  for (int id : {1, 2, 2, 3, 4, 5, 99}) party.AddMember(id);
  EXPECT_EQ(Members(), (std::vector<int>{1, 2, 3, 4}));
  party.RemoveMember(2);
  party.RemoveMember(6);
  EXPECT_EQ(Members(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(party.MemberAt(1)->ID, 3);
  EXPECT_EQ(party.MemberAt(3), nullptr);
  EXPECT_EQ(party.MemberAt(-1), nullptr);
  EXPECT_EQ(party.PositionOf(4), 2);
  EXPECT_FALSE(party.IsMember(2));
}

// In the picture written here, the first pixel of a copied cell equals the cell index plus one
// (cell 5 gives 6, cell 2 gives 3), and 0 marks a cleared sheet.
TEST_F(PartyInfoTest, FacesFollowTheirMembers) {
  TempDir dir;
  world.faceFolder = dir.Path();
  WriteFacePicture(dir.File("Faces.png"));
  world.db.Actors.Get(1).FaceName = "Faces";
  world.db.Actors.Get(1).FaceIndex = 5;
  world.db.Actors.Get(3).FaceName = "Faces";
  // Actor 3's database record names the file but no index, so the runtime SetFace supplies cell 2
  // and takes precedence.
  world.actors.Get(3).SetFace("Faces", 2);
  for (int id : {1, 2, 3}) party.AddMember(id);
  auto face = [&](int position) { return party.FaceSheet(position).Pixels()[0]; };
  EXPECT_EQ(face(0), 6);  // cell 5: second row, second column
  EXPECT_EQ(face(1), 0);  // no face: cleared
  EXPECT_EQ(face(2), 3);  // the actor's own face wins
  // Removing member 1 shifts the others left. Sheet 0 now belongs to actor 2, who has no face, and
  // sheet 1 to actor 3. Sheet 2 no longer has a member and keeps its old picture.
  party.RemoveMember(1);
  EXPECT_EQ(face(0), 0);
  EXPECT_EQ(face(1), 3);
  EXPECT_EQ(face(2), 3);  // beyond the party: left alone

  // The face is loaded when an actor joins, so an unreadable face file makes AddMember throw.
  world.db.Actors.Get(4).FaceName = "Missing";
  EXPECT_THROW(party.AddMember(4), Error);
}

// Counts are capped at 99, as 150 becomes 99. A gain of 0 copies or of item id 0 adds nothing.
// Kinds stay sorted by id whatever order they arrive in.
TEST_F(PartyInfoTest, CountsStopAt99AndKindsStayInIdOrder) {
  party.GainItem(5, 150);
  EXPECT_EQ(Ids(), (std::vector<int>{5}));
  EXPECT_EQ(party.ItemCount(5), 99);
  party.GainItem(3, 1);
  party.GainItem(9, 2);
  party.GainItem(7, 0);
  party.GainItem(0, 4);
  EXPECT_EQ(Ids(), (std::vector<int>{3, 5, 9}));
  party.GainItem(3, 120);
  // Position 0 is item 3 after sorting: 1 + 120 is capped to 99.
  EXPECT_EQ(party.ItemCountAt(0), 99);
  // Losing more copies than are held removes the kind entirely. Losing item 4, which was never
  // held, has no effect. Out-of-range positions read as id 0 and count 0.
  party.LoseItem(5, 200);
  party.LoseItem(4, 1);
  EXPECT_EQ(Ids(), (std::vector<int>{3, 9}));
  EXPECT_EQ(party.ItemIdAt(1), 9);
  EXPECT_EQ(party.ItemIdAt(2), 0);
  EXPECT_EQ(party.ItemCountAt(-1), 0);
}

// With Uses = 3, each SpendItem counts one use, and the third use takes one copy and resets the
// count. Trace: 2 copies, 2 uses spent; a gain gives 3 copies with 2 uses still spent; the next
// spend is the third use, leaving 2 copies and 0 uses.
TEST_F(PartyInfoTest, SpentUsesSurviveGainsButNotLosses) {
  MakeItem(world.db, 1, TItemType::Medicine).Uses = 3;
  MakeItem(world.db, 2, TItemType::Medicine).Uses = 0;
  party.GainItem(1, 2);
  party.SpendItem(1);
  party.SpendItem(1);
  EXPECT_EQ(party.ItemCount(1), 2);
  party.GainItem(1, 1);  // spent uses stay
  party.SpendItem(1);
  EXPECT_EQ(party.ItemCount(1), 2);  // the third use took one copy
  EXPECT_EQ(party.ItemUses[0], 0);

  // One use is spent, then LoseItem drops a copy and clears the spent uses. Two further spends
  // therefore leave the last copy in place.
  party.SpendItem(1);
  party.LoseItem(1, 1);  // spent uses start again
  party.SpendItem(1);
  party.SpendItem(1);
  EXPECT_EQ(party.ItemCount(1), 1);

  // An item with Uses = 0 is never consumed, however often it is spent.
  party.GainItem(2, 1);
  for (int i = 0; i < 10; ++i) party.SpendItem(2);
  EXPECT_EQ(party.ItemCount(2), 1);  // never used up
}

// Only members' equipment counts: actors 1 and 2 give 2, and actor 3 is left out. HasItem is true
// with an empty inventory, so worn copies count as held. Item 0 stands for an empty slot and is
// never counted.
TEST_F(PartyInfoTest, HeldItemsIncludeWhatMembersWear) {
  MakeItem(world.db, 1, TItemType::Weapon);
  party.AddMember(1);
  party.AddMember(2);
  world.actors.Get(1).SetEquipmentRaw(0, 1);
  world.actors.Get(2).SetEquipmentRaw(0, 1);
  world.actors.Get(3).SetEquipmentRaw(0, 1);  // not a member
  EXPECT_EQ(party.EquippedCount(1), 2);
  EXPECT_TRUE(party.HasItem(1));
  EXPECT_EQ(party.EquippedCount(0), 0);  // empty slots hold no item
  EXPECT_FALSE(party.HasItem(0));
}

TEST_F(PartyInfoTest, ItemUseDependsOnTheGameMode) {
  enum Kind { Medicine, MapMedicine, Seed, MapSwitch, BattleSwitch, HealItem, AttackItem, TeleportItem, Common };
  // Each case rebuilds item 1 and skill 1 with the same defaults and changes only the settings
  // that kind needs.
  auto make = [&](Kind kind) {
    TLcfItemItem& item = MakeItem(world.db, 1, TItemType::Medicine);
    TLcfSkillItem& skill = MakeSkill(world.db, 1, TSkillScope::OneAlly);
    item.SkillID = 1;
    switch (kind) {
      case Medicine: break;
      case MapMedicine: item.MapOnly = 1; break;
      case Seed: item.ItemType = TItemType::Seed; break;
      case MapSwitch: item.ItemType = TItemType::SwitchItem; break;
      // The comma operator chains the assignments inside a single case.
      case BattleSwitch: item.ItemType = TItemType::SwitchItem, item.UsableOnMap = 0, item.UsableInBattle = 1; break;
      case HealItem: item.ItemType = TItemType::SkillItem, skill.AffectsHp = 1; break;
      case AttackItem: item.ItemType = TItemType::SkillItem, skill.Scope = TSkillScope::OneEnemy; break;
      case TeleportItem: item.ItemType = TItemType::SkillItem, skill.SkillKind = TSkillKind::Teleport; break;
      case Common: item.ItemType = TItemType::Common; break;
    }
  };
  // menu and battle hold the expected CanUseItem result in Menu and Battle mode. Field mode is
  // expected to refuse every kind.
  struct Case { Kind kind; bool menu, battle; };
  const Case cases[] = {
      {Medicine, true, true},      {MapMedicine, true, false},   {Seed, true, false},
      {MapSwitch, true, false},    {BattleSwitch, false, true},  {HealItem, true, true},
      {AttackItem, false, true},   {TeleportItem, true, false},  {Common, false, false},
  };
  // A member is present because skill items depend on some member being able to use them, as the
  // end of this test shows.
  party.AddMember(1);
  // Teleport is switched on before the loop, so the teleport row's menu result is taken with it
  // enabled.
  world.teleport = true;
  for (const Case& c : cases) {
    make(c.kind);
    world.mode = TGameMode::Menu;
    EXPECT_EQ(party.CanUseItem(1), c.menu) << c.kind;
    world.mode = TGameMode::Battle;
    EXPECT_EQ(party.CanUseItem(1), c.battle) << c.kind;
    world.mode = TGameMode::Field;
    EXPECT_FALSE(party.CanUseItem(1)) << c.kind;
  }
  // Item id 0 is never usable.
  EXPECT_FALSE(party.CanUseItem(0));

  // A healing skill item needs a member who may use it and can act.
  world.mode = TGameMode::Menu;
  // A healing skill item needs a member who may use it and is not dead. Actor 1 is barred, so it
  // fails. Actor 2 joining allows it. Actor 2's death blocks it again.
  make(HealItem);
  world.db.Items.Get(1).SetUsableBy(1, false);
  EXPECT_FALSE(party.CanUseItem(1));
  party.AddMember(2);
  EXPECT_TRUE(party.CanUseItem(1));
  world.actors.Get(2).AddCondition(TLcfgUnitItem::kDeath);
  EXPECT_FALSE(party.CanUseItem(1));
}

// Gold stays between 0 and 999999: losing 10 from 0 leaves 0, 999990 + 100 is capped at 999999,
// and a negative gain acts as a loss that stops at 0.
TEST_F(PartyInfoTest, GoldStaysWithinItsLimits) {
  party.LoseGold(10);
  EXPECT_EQ(party.Gold, 0);
  party.GainGold(999990);
  party.GainGold(100);
  EXPECT_EQ(party.Gold, 999999);
  party.GainGold(-1000000);
  EXPECT_EQ(party.Gold, 0);
}

// The expectations fit frames = seconds * 60 + 59, kept within 0 to 359999. 10000 s gives 600059,
// capped to 359999, which shows 359999 / 60 = 5999 s. -5 s gives -241, raised to 0.
TEST_F(PartyInfoTest, TimerCountsDownAndStopsWhenItShowsZero) {
  party.SetTimer(10000);
  EXPECT_EQ(party.TimerFrames, 359999);
  EXPECT_EQ(party.TimerSeconds(), 5999);
  party.SetTimer(-5);
  EXPECT_EQ(party.TimerFrames, 0);

  // Starting at 0 s means 59 frames, which already show 0. One tick drops it to 58, returns false
  // because the shown second did not change, and stops and hides the timer because it shows zero.
  party.SetTimer(0);
  party.StartTimer(true, false);
  EXPECT_EQ(party.TimerSeconds(), 0);
  EXPECT_TRUE(party.TimerRunning);
  EXPECT_FALSE(party.TickTimer());
  EXPECT_FALSE(party.TimerRunning);
  EXPECT_FALSE(party.TimerVisible);
  EXPECT_EQ(party.TimerFrames, 58);

  // 2 s is 179 frames. TickTimer returns true when the shown second drops, at 119 and at 59. The
  // timer stops at 59, after 120 ticks.
  party.SetTimer(2);  // shows 2 for its first 60 frames
  party.StartTimer(false, true);
  int seconds = 0, frames = 0;
  while (party.TimerRunning) {
    seconds += party.TickTimer() ? 1 : 0;
    ++frames;
  }
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(seconds, 2);
  EXPECT_FALSE(party.TickTimer());  // stopped: nothing happens
  EXPECT_EQ(party.TimerFrames, 59);
}

// Period 0 matches only the start turn. Otherwise a turn matches from the start onward every
// period turns, so 3/5 gives 5, 8 and 11.
TEST_F(PartyInfoTest, TurnTestsByPeriodAndStart) {
  struct Case { int period, start; std::vector<int> trueTurns; };
  const Case cases[] = {
      {0, 3, {3}},
      {2, 1, {1, 3, 5, 7, 9, 11}},
      {3, 5, {5, 8, 11}},
      {1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    std::vector<int> seen;
    for (int turn = 0; turn <= 11; ++turn) {
      party.TurnCount = turn;
      if (party.IsTurn(c.period, c.start)) seen.push_back(turn);
    }
    EXPECT_EQ(seen, c.trueTurns) << c.period << "/" << c.start;
  }
}

TEST_F(PartyInfoTest, StatisticsOfTheMembers) {
  // With no members, both averages read 1.
  EXPECT_EQ(party.AverageLevel(), 1);
  EXPECT_EQ(party.AverageAgility(), 1);
  party.AddMember(1);
  party.AddMember(2);
  TLcfgPlayerItem& a = world.actors.Get(1);
  TLcfgPlayerItem& b = world.actors.Get(2);
  // Actor b reaches level 4 and is then fully recovered, so its HP and MP equal level 4's maxima.
  b.GainLevels(3);
  b.FullRecovery();
  // Levels are averaged with integer division: (1 + 4) / 2 = 2.
  EXPECT_EQ(party.AverageLevel(), 2);  // (1 + 4) div 2
  EXPECT_EQ(party.AverageAgility(), (a.Agility() + b.Agility()) / 2);

  // Full HP and MP give 0 fatigue.
  EXPECT_EQ(party.Fatigue(), 0);
  // Built-in curves: level 1 has 40 HP and MP, level 4 has 55.
  a.Hp = 20;   // HP 75 of 95, MP 0 of 95
  a.Mp = 0;
  b.Mp = 0;
  // HP counts twice and MP once: HP 75/95 ≈ 0.789, doubled ≈ 1.579, plus 0 for MP, times 100 / 3 ≈
  // 52.6, truncated to 52, so fatigue is 48.
  EXPECT_EQ(party.Fatigue(), 100 - static_cast<int>((75.0 / 95 * 2) * 100 / 3));
  // With both maximum MPs at 0, the MP share counts as 0 and the result is unchanged.
  a.ChangeBonus(TUnitParam::MaxMp, -999);
  b.ChangeBonus(TUnitParam::MaxMp, -999);
  EXPECT_EQ(party.Fatigue(), 100 - static_cast<int>((75.0 / 95 * 2) * 100 / 3));  // no MP at all
}

// Actor 2 fights automatically. Once actor 1 gains a condition that turns it on allies, no member
// takes commands.
TEST_F(PartyInfoTest, CommandsNeedAMemberThePlayerControls) {
  MakeCondition(world.db, 2, 50, TStatusRestriction::AttackAllies);
  world.db.Actors.Get(2).AutoBattle = 1;
  party.AddMember(1);
  party.AddMember(2);
  EXPECT_TRUE(party.CanCommandAnyone());
  world.actors.Get(1).AddCondition(2);
  EXPECT_FALSE(party.CanCommandAnyone());
}

// Poison hurts HP every 4 steps and MP every 2 steps. ApplyStepDamage returns true whenever it
// dealt any damage.
TEST_F(PartyInfoTest, ConditionsHurtOnTheMapEverySoManySteps) {
  TLcfStatusItem& poison = MakeCondition(world.db, 2, 50);
  poison.MapHpSteps = 4;
  poison.MapHpPoints = 30;
  poison.MapMpSteps = 2;
  poison.MapMpPoints = 5;
  party.AddMember(1);
  party.AddMember(2);
  TLcfgPlayerItem& a = world.actors.Get(1);
  a.AddCondition(2);
  a.Hp = 40;
  a.Mp = 40;
  struct Step { bool flash; int hp, mp; };
  // Steps 2, 4, 6 and 8 take 5 MP. Steps 4 and 8 take 30 HP. At step 8, 10 - 30 stops at 1.
  const Step steps[] = {{false, 40, 40}, {true, 40, 35}, {false, 40, 35}, {true, 10, 30}, {false, 10, 30},
                        {true, 10, 25},  {false, 10, 25}, {true, 1, 20}};  // HP never below 1
  for (const Step& s : steps) {
    party.CountStep();
    EXPECT_EQ(party.ApplyStepDamage(), s.flash) << party.StepCount;
    EXPECT_EQ(a.Hp, s.hp) << party.StepCount;
    EXPECT_EQ(a.Mp, s.mp) << party.StepCount;
  }
  // Actor 2 has no condition and is untouched.
  EXPECT_EQ(world.actors.Get(2).Hp, 40);
}

}  // namespace
}  // namespace kestel
