// Actor commands through the map interpreter: every command of the family, the target loop over
// the party, one actor or the actor a variable names, level lines for the message queue, HP with
// and without the killing blow, the damage formula with its spread, and equipment into the second
// hand or out of every slot.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "common/Error.h"
#include "interpreter/ActorFixture.h"
#include "interpreter/CommandTable.h"
#include "kit/VeliskPng.h"

namespace kestel {
namespace {

using enum EventCode;
using testing::Line;
using namespace testing;

enum { scParty = 0, scActor = 1, scVariable = 2 };
enum { up = 0, down = 1 };

class ActorCommandsTest : public ::testing::Test, public TestCast {
protected:
  // Runs the lines to the end without the map interpreter's frame, which would hand queued
  // texts to the message window.
  void Execute(std::initializer_list<TLcfEventScriptLine> lines) {
    scripter.StartScript(0, Script(lines));
    while (scripter.IsRunning()) scripter.Step();
  }
  std::vector<std::string> PoolLines() {
    std::vector<std::string> lines;
    while (pool.Count() > 0) lines.push_back(pool.Take());
    return lines;
  }
};

// A 192 x 192 face picture whose 48 x 48 cell k is filled with colour index k + 1.
void WriteFaces(const std::string& path) {
  std::vector<uint8_t> indices(192 * 192);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 192; ++x) indices[static_cast<size_t>(y * 192 + x)] = static_cast<uint8_t>(y / 48 * 4 + x / 48 + 1);
  SaveIndexedPng(path, 192, 192, indices, std::vector<uint8_t>(768, 0));
}

// One row per command of the family: what the line does to a fresh game.
TEST(ActorCommandRows, EveryCommandOfTheFamilyChangesTheActorItNames) {
  struct Row {
    TLcfEventScriptLine line;
    std::function<void(TestCast&)> before;
    std::function<int(TestCast&)> read;
    int expected;
  };
  const auto nothing = [](TestCast&) {};
  const Row rows[] = {
      {Line(ChangeExperience, 0, {scActor, kAlex, up, 0, 100, 0}), nothing,
       [](TestCast& g) { return g.Actor(kAlex).Exp * 10 + g.Actor(kAlex).Level; }, 1003},
      {Line(ChangeLevel, 0, {scActor, kAlex, up, 0, 2, 0}), nothing, [](TestCast& g) { return g.Actor(kAlex).Level; }, 3},
      {Line(ChangeParameters, 0, {scActor, kAlex, up, 2, 0, 5}), nothing,
       [](TestCast& g) { return g.Actor(kAlex).Attack(); }, 25},
      {Line(ChangeSkills, 0, {scActor, kAlex, up, 0, kFire}), nothing,
       [](TestCast& g) { return g.Actor(kAlex).SkillAt(0); }, kFire},
      {Line(ChangeEquipment, 0, {scActor, kAlex, up, 0, kMail}), nothing,
       [](TestCast& g) { return g.Actor(kAlex).EquipmentAt(2); }, kMail},
      {Line(ChangeHp, 0, {scActor, kAlex, down, 0, 30, 0}), nothing, [](TestCast& g) { return g.Actor(kAlex).Hp; }, 70},
      {Line(ChangeMp, 0, {scActor, kAlex, down, 0, 10}), nothing, [](TestCast& g) { return g.Actor(kAlex).Mp; }, 20},
      {Line(ChangeCondition, 0, {scActor, kAlex, up, kPoison}), nothing,
       [](TestCast& g) { return g.Actor(kAlex).TopCondition(); }, kPoison},
      {Line(FullRecovery, 0, {scActor, kAlex}),
       [](TestCast& g) {
         g.Actor(kAlex).Hp = 5;
         g.Actor(kAlex).AddCondition(kPoison);
       },
       [](TestCast& g) { return g.Actor(kAlex).Hp + g.Actor(kAlex).TopCondition(); }, 100},
      // 100 - 100 x 200 / 400 - 0: the formula's own example.
      {Line(Damage, 0, {scActor, kAlex, 100, 100, 0, 0, 1, 7}), nothing,
       [](TestCast& g) { return g.system.Variable(7) * 1000 + g.Actor(kAlex).Hp; }, 50050},
      {Line(ChangeActorName, 0, {kCid}, "Cyd"), nothing, [](TestCast& g) { return g.Actor(kCid).GetName() == "Cyd"; }, 1},
      {Line(ChangeActorTitle, 0, {kCid}, "Smith"), nothing,
       [](TestCast& g) { return g.Actor(kCid).GetTitle() == "Smith"; }, 1},
      {Line(ChangeActorGraphic, 0, {kAlex, 2, 1}, "Knight"), nothing,
       [](TestCast& g) { return (g.walker.GraphicName == "Knight") * 100 + g.walker.GraphicIndex * 10 + (g.walker.Transparency > 0); },
       121},
      {Line(ChangeActorFace, 0, {kBea, 6}, "faces.png"), [](TestCast& g) { WriteFaces(g.dir.File("faces.png")); },
       [](TestCast& g) { return g.battlers.party.FaceSheet(1).Pixels()[0]; }, 7},
  };
  std::set<EventCode> covered;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line.Code);
    TestCast game;
    row.before(game);
    TLcfEventScriptLine line = row.line;
    if (line.Code == CodeNumber(ChangeActorFace)) line.Text = game.dir.File(line.Text);
    game.Play({line});
    EXPECT_EQ(row.read(game), row.expected);
    covered.insert(static_cast<EventCode>(row.line.Code));
  }
  const std::set<EventCode> family{ChangeExperience, ChangeLevel,     ChangeParameters, ChangeSkills,
                                   ChangeEquipment,  ChangeHp,        ChangeMp,         ChangeCondition,
                                   FullRecovery,     Damage,          ChangeActorName,  ChangeActorTitle,
                                   ChangeActorGraphic, ChangeActorFace};
  EXPECT_EQ(covered, family);
  for (EventCode code : family) EXPECT_EQ(CommandSupport(CodeNumber(code)), TCommandSupport::Runs) << CodeNumber(code);
}

TEST_F(ActorCommandsTest, TargetsAreThePartyOneActorOrTheActorInAVariable) {
  Play({Line(ChangeMp, 0, {scParty, 0, down, 0, 10})});
  EXPECT_EQ(Actor(kAlex).Mp, 20);
  EXPECT_EQ(Actor(kBea).Mp, 20);
  EXPECT_EQ(Actor(kCid).Mp, 30);
  // One actor need not be in the party.
  system.SetVariable(3, kCid);
  Play({Line(ChangeMp, 0, {scVariable, 3, down, 0, 5}), Line(ChangeMp, 0, {scActor, kBea, down, 1, 3})});
  EXPECT_EQ(Actor(kCid).Mp, 25);
  EXPECT_EQ(Actor(kBea).Mp, 17);  // by variable 3's value
  EXPECT_EQ(field.deathChecks, 3);
  // An empty party is no target at all; a missing actor is an error in the game data.
  battlers.party.RemoveMember(kAlex);
  battlers.party.RemoveMember(kBea);
  Play({Line(FullRecovery, 0, {scParty, 0})});
  EXPECT_EQ(Actor(kAlex).Mp, 20);
  EXPECT_THROW(Play({Line(FullRecovery, 0, {scActor, 9})}), Error);
}

TEST_F(ActorCommandsTest, LevelLinesGoToTheMessageQueueWhenAsked) {
  TLcfPlayerLearningItem& learned = database->Actors.Get(kAlex).Learning.Add();
  learned.Level = 3;
  learned.SkillID = kFire;
  Execute({Line(ChangeExperience, 0, {scActor, kAlex, up, 0, 30, 1})});
  EXPECT_EQ(PoolLines(), (std::vector<std::string>{"Alex  Level\x01" "2\x01 up!", ""}));
  Execute({Line(ChangeLevel, 0, {scActor, kAlex, up, 0, 1, 1})});
  EXPECT_EQ(PoolLines(), (std::vector<std::string>{"Alex  Level\x01" "3\x01 up!", "Fire learned!", ""}));
  Execute({Line(ChangeLevel, 0, {scActor, kAlex, up, 0, 1, 0})});
  EXPECT_EQ(Actor(kAlex).Level, 4);
  EXPECT_EQ(pool.Count(), 0);
  // Down again; a negative raise lowers as well, keeping experience and level together.
  Execute({Line(ChangeLevel, 0, {scActor, kAlex, down, 0, 1, 1})});
  EXPECT_EQ(Actor(kAlex).Level, 3);
  EXPECT_EQ(Actor(kAlex).Exp, 84);
  Execute({Line(ChangeExperience, 0, {scActor, kAlex, up, 0, -60, 1})});
  EXPECT_EQ(Actor(kAlex).Exp, 24);
  EXPECT_EQ(Actor(kAlex).Level, 1);
  EXPECT_EQ(pool.Count(), 0);
  EXPECT_TRUE(Actor(kAlex).KnowsSkill(kFire));
}

TEST_F(ActorCommandsTest, HpFallsToDeathOnlyWhenTheBlowMayKill) {
  Play({Line(ChangeHp, 0, {scActor, kAlex, down, 0, 500, 0})});
  EXPECT_EQ(Actor(kAlex).Hp, 1);
  EXPECT_FALSE(Actor(kAlex).HasCondition(kDeath));
  Play({Line(ChangeHp, 0, {scActor, kAlex, down, 0, 500, 1})});
  EXPECT_EQ(Actor(kAlex).Hp, 0);
  EXPECT_TRUE(Actor(kAlex).HasCondition(kDeath));
  // The dead are not healed; the living are healed up to their maximum.
  Play({Line(ChangeHp, 0, {scParty, 0, up, 0, 500})});
  EXPECT_EQ(Actor(kAlex).Hp, 0);
  EXPECT_EQ(Actor(kBea).Hp, 100);
  EXPECT_EQ(field.deathChecks, 3);
  // Reviving through the condition command gives 1 HP.
  Play({Line(ChangeCondition, 0, {scActor, kAlex, down, kDeath})});
  EXPECT_EQ(Actor(kAlex).Hp, 1);
}

TEST_F(ActorCommandsTest, DamageFollowsTheFormulaAndItsSpread) {
  struct Row {
    int actor, base, defenseFactor, intelligenceFactor;
    int expected;
  } rows[] = {
      {kAlex, 100, 100, 0, 50},   // defense 200
      {kAlex, 100, 0, 100, 90},   // intelligence 80: 8000 / 800
      {kAlex, 100, 300, 0, 0},    // never below 0
      {kBea, 40, 40, 80, 38},     // 40 - 1 - 1
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.base);
    Actor(row.actor).Hp = 100;
    Play({Line(Damage, 0, {scActor, row.actor, row.base, row.defenseFactor, row.intelligenceFactor, 0, 1, 4})});
    EXPECT_EQ(system.Variable(4), row.expected);
    EXPECT_EQ(Actor(row.actor).Hp, 100 - row.expected);
  }
  // Variance 5 on 100: c = 50, damage 100 + random(0..50) - 25, drawn for each target.
  Random expected = rng;
  Actor(kAlex).Hp = Actor(kBea).Hp = 100;
  Play({Line(Damage, 0, {scParty, 0, 100, 0, 0, 5, 1, 4})});
  const int alex = 75 + expected.Next(51), bea = 75 + expected.Next(51);
  EXPECT_EQ(100 - Actor(kAlex).Hp, std::min(alex, 100));
  EXPECT_EQ(100 - Actor(kBea).Hp, std::min(bea, 100));
  EXPECT_EQ(system.Variable(4), bea);  // the last target's
  // A blow that takes the last HP kills.
  Actor(kAlex).RemoveCondition(kDeath);
  Actor(kAlex).Hp = 10;
  Play({Line(Damage, 0, {scActor, kAlex, 100, 0, 0, 0, 0, 4})});
  EXPECT_TRUE(Actor(kAlex).HasCondition(kDeath));
  // A spread wider than the editor offers does not turn the blow into healing.
  Actor(kBea).Hp = 50;
  for (int i = 0; i < 20; ++i) Play({Line(Damage, 0, {scActor, kBea, 10, 0, 0, 100, 0, 0})});
  EXPECT_LE(Actor(kBea).Hp, 50);
}

TEST_F(ActorCommandsTest, EquipmentGoesToItsSlotOrTheSecondHandAndSlotFiveEmptiesAll) {
  database->Actors.Get(kBea).TwoWeapons = 1;
  struct Row {
    int actor;
    int firstHand;  // worn before
    int item;
    int slot;       // where it lands; -1 nowhere
  } rows[] = {
      {kBea, kSword, kDagger, 1},   // a second weapon
      {kBea, 0, kDagger, 0},        // the first hand is free
      {kBea, kAxe, kDagger, 0},     // the first hand's weapon takes both hands
      {kBea, kSword, kAxe, 0},      // a two-handed weapon goes to the first hand
      {kAlex, kSword, kDagger, 0},  // one weapon only
      {kAlex, 0, kCap, 3},
      {kAlex, 0, kPotion, -1},      // not worn
      {kAlex, 0, 42, -1},           // no such item
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.actor << " " << row.firstHand << " " << row.item);
    TLcfgPlayerItem& a = Actor(row.actor);
    for (int s = 0; s < TLcfgPlayerItem::kSlots; ++s) a.SetEquipmentRaw(s, 0);
    a.SetEquipmentRaw(0, row.firstHand);
    Play({Line(ChangeEquipment, 0, {scActor, row.actor, up, 0, row.item})});
    for (int s = 0; s < TLcfgPlayerItem::kSlots; ++s) {
      const int expected = s == row.slot ? row.item : s == 0 && row.slot != 0 ? row.firstHand : 0;
      EXPECT_EQ(a.EquipmentAt(s), expected) << "slot " << s;
    }
  }
  // Removing one slot, then all five; the items go back to the bag.
  TLcfgPlayerItem& alex = Actor(kAlex);
  const int worn[] = {kSword, kShield, kMail, kCap, kRing};
  for (int s = 0; s < TLcfgPlayerItem::kSlots; ++s) alex.SetEquipmentRaw(s, worn[s]);
  std::vector<int> carried;
  for (int id : worn) carried.push_back(battlers.party.ItemCount(id));
  Play({Line(ChangeEquipment, 0, {scActor, kAlex, down, 2})});
  EXPECT_EQ(alex.EquipmentAt(2), 0);
  EXPECT_EQ(alex.EquipmentAt(1), kShield);
  Play({Line(ChangeEquipment, 0, {scActor, kAlex, down, 5})});
  for (int s = 0; s < TLcfgPlayerItem::kSlots; ++s) EXPECT_EQ(alex.EquipmentAt(s), 0) << s;
  for (int s = 0; s < TLcfgPlayerItem::kSlots; ++s) EXPECT_EQ(battlers.party.ItemCount(worn[s]), carried[s] + 1) << s;
}

TEST_F(ActorCommandsTest, ParametersSkillsAndMpStayInTheirRanges) {
  Play({Line(ChangeParameters, 0, {scActor, kAlex, up, 0, 0, 2000}), Line(ChangeParameters, 0, {scActor, kAlex, down, 3, 0, 50})});
  EXPECT_EQ(Actor(kAlex).Bonus(TUnitParam::MaxHp), 999);
  EXPECT_EQ(Actor(kAlex).MaxHp(), 999);
  EXPECT_EQ(Actor(kAlex).Defense(), 150);
  // Lowering max HP cuts HP down with it.
  Actor(kAlex).Hp = 900;
  Play({Line(ChangeParameters, 0, {scActor, kAlex, down, 0, 0, 1000})});
  EXPECT_EQ(Actor(kAlex).Hp, Actor(kAlex).MaxHp());
  Play({Line(ChangeSkills, 0, {scActor, kAlex, up, 0, kHeal}), Line(ChangeSkills, 0, {scActor, kAlex, up, 0, kFire}),
       Line(ChangeSkills, 0, {scActor, kAlex, down, 0, kHeal})});
  EXPECT_EQ(Actor(kAlex).Skills, (std::vector<uint16_t>{kFire}));
  Play({Line(ChangeMp, 0, {scActor, kAlex, up, 0, 500}), Line(ChangeMp, 0, {scActor, kBea, down, 0, 500})});
  EXPECT_EQ(Actor(kAlex).Mp, 30);
  EXPECT_EQ(Actor(kBea).Mp, 0);
}

}  // namespace
}  // namespace kestel
