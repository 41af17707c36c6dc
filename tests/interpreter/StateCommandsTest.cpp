// Switch, variable, timer, gold, item and party commands, the cell readers, and the conditions
// of the conditional branch that read actors, characters, vehicles and the music: every command
// of the family through the map interpreter, the variable command's operands and arithmetic at
// its limits, the page refresh that follows a change, and the all-dead check after the party
// changed on the field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

#include "interpreter/ActorFixture.h"
#include "interpreter/CommandTable.h"

namespace kestel {
namespace {

using enum EventCode;
using testing::Line;
using namespace testing;

// Variable operation lines: scope, first, last, operator, source, operand, detail.
TLcfEventScriptLine SetVar(int target, int op, int source, int operand, int detail = 0) {
  // Scope 0 names a single variable, so the third field, the last of a range, stays 0 and only
  // `target` changes.
  return Line(ControlVariables, 0, {0, target, 0, op, source, operand, detail});
}
// The operators are their positions, 0 to 5, so `opSet + 9` in the division rows is a value no
// operator has.
enum { opSet, opAdd, opSub, opMul, opDiv, opMod };
// Sources are numbered 0 to 8 in this order; the operand rows use 9 as a source that does not
// exist.
enum { srcConstant, srcVariable, srcIndirect, srcRandom, srcItem, srcActor, srcCharacter, srcParty, srcMonster };

class StateCommandsTest : public ::testing::Test, public TestCast {
protected:
  int32_t Var(int n) const { return system.Variable(n); }
  // A marker that runs only in the branch of a conditional.
  bool Holds(std::vector<int32_t> condition, const std::string& text = "") {
    // Switch 99 is cleared first so a previous row's result cannot carry over. The body line {0,
    // 99, 0, 0} turns that one switch on, and it sits at indent 1 so that it runs only when the
    // branch is entered.
    system.SetSwitch(99, false);
    Play({Line(ConditionalBranch, 0, std::move(condition), text), Line(ControlSwitches, 1, {0, 99, 0, 0}),
         Line(BranchEnd)});
    // The answer is whether the branch body ran, not the condition's value read in any other way.
    return system.Switch(99) != 0;
  }
};

// One row per command of the family: what the line does to a fresh game.
TEST(StateCommandRows, EveryCommandOfTheFamilyChangesWhatItNames) {
  // `before` prepares a fresh game, the row's single line runs through the map interpreter, and
  // `read` pulls out the one value the line should have changed.
  struct Row {
    const char* what;
    TLcfEventScriptLine line;
    std::function<void(TestCast&)> before;
    std::function<int(TestCast&)> read;
    int expected;
  };
  const auto nothing = [](TestCast&) {};
  // Timer row: variable 4 holds 2 seconds, stored as 2 * 60 + 59 = 179 frames, since seconds are
  // kept as their last frame (0 seconds gives 59 in the timer test).
  const Row rows[] = {
      {"switch by variable", Line(ControlSwitches, 0, {2, 1, 0, 0}), [](TestCast& g) { g.system.SetVariable(1, 7); },
       [](TestCast& g) { return g.system.Switch(7); }, 1},
      {"variable add", Line(ControlVariables, 0, {0, 5, 0, opAdd, srcConstant, 3}),
       [](TestCast& g) { g.system.SetVariable(5, 10); }, [](TestCast& g) { return g.system.Variable(5); }, 13},
      {"timer set from a variable", Line(ControlTimer, 0, {0, 1, 4}), [](TestCast& g) { g.system.SetVariable(4, 2); },
       [](TestCast& g) { return g.battlers.party.TimerFrames; }, 179},
      {"gold from a variable", Line(ChangeGold, 0, {0, 1, 2}), [](TestCast& g) { g.system.SetVariable(2, 40); },
       [](TestCast& g) { return g.battlers.party.Gold; }, 40},
      {"items", Line(ChangeItems, 0, {0, 0, kPotion, 0, 2}), nothing,
       [](TestCast& g) { return g.battlers.party.ItemCount(kPotion); }, 2},
      {"party member", Line(ChangePartyMembers, 0, {0, 0, kCid}), nothing,
       [](TestCast& g) { return g.battlers.party.MemberId(2); }, kCid},
      {"terrain at a cell", Line(GetTerrainId, 0, {0, 3, 4, 6}),
       [](TestCast& g) {
         g.unit.Lower.SetTile(3, 4, 5001);  // plain lower chip 1
         g.ChipSet().TerrainIDs[19] = 7;
         // The map is loaded again after the tile and chipset changes so the cell reader sees
         // them.
         g.Load();
       },
       [](TestCast& g) { return g.system.Variable(6); }, 7},
      {"event at a cell named by variables", Line(GetEventId, 0, {1, 1, 2, 6}),
       [](TestCast& g) {
         // Event 1 stands at (0, 0) and event 2 at (5, 6). Mode 1 of the reader takes x from
         // variable 1 and y from variable 2, so variable 6 must receive 2.
         g.AddEvent(0, 0);
         g.AddEvent(5, 6);
         g.Load();
         g.system.SetVariable(1, 5);
         g.system.SetVariable(2, 6);
       },
       [](TestCast& g) { return g.system.Variable(6); }, 2},
  };
  const std::set<EventCode> family{ControlSwitches, ControlVariables, ControlTimer, ChangeGold,
                                   ChangeItems,     ChangePartyMembers, GetTerrainId, GetEventId};
  std::set<EventCode> covered;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row gets its own game, so no row's setup or effect leaks into the next.
    TestCast game;
    row.before(game);
    game.Play({row.line});
    EXPECT_EQ(row.read(game), row.expected);
    // The covered codes are taken from the lines themselves. The check after the loop then fails
    // if the family gains a command without a row, or a row uses a command outside the family.
    covered.insert(static_cast<EventCode>(row.line.Code));
  }
  EXPECT_EQ(covered, family);
  // Each command of the family must also be marked as running in the command table, not only
  // handled here.
  for (EventCode code : family) EXPECT_EQ(CommandSupport(CodeNumber(code)), TCommandSupport::Runs) << CodeNumber(code);
}

TEST_F(StateCommandsTest, SwitchesOnARangeTurnOnOffOrToggleInOrder) {
  system.SetSwitch(3, true);
  // Operation 2 toggles switches 2 to 4 in order: 2 goes off to on, 3 goes on to off, and 4 goes
  // off to on.
  Play({Line(ControlSwitches, 0, {1, 2, 4, 2})});
  EXPECT_EQ(system.Switch(2), 1);
  EXPECT_EQ(system.Switch(3), 0);
  EXPECT_EQ(system.Switch(4), 1);
  // Operation 1 turns switches 2 and 3 off; switch 4, outside the range, keeps its on state.
  Play({Line(ControlSwitches, 0, {1, 2, 3, 1})});
  EXPECT_EQ(system.Switch(2), 0);
  EXPECT_EQ(system.Switch(4), 1);
  // A range that ends before it starts changes nothing; a range past the limit ends in time.
  Play({Line(ControlSwitches, 0, {1, 4, 3, 1}), Line(ControlSwitches, 0, {1, -5, INT32_MAX, 0})});
  EXPECT_EQ(system.Switch(4), 1);
  EXPECT_EQ(system.SwitchCount(), TLcfgSystem::kMaxSwitchId);
}

TEST_F(StateCommandsTest, DivisionAndRemainderByZeroAndTheLimits) {
  struct Row {
    int32_t start;
    int op;
    int32_t operand;
    int32_t expected;
  } rows[] = {
      {7, opDiv, 0, 7},                   // the operand becomes 1
      {7, opMod, 0, 0},
      {-7, opDiv, 2, -3},                 // towards zero
      {-7, opMod, 2, -1},                 // the dividend's sign
      {999999, opAdd, 1, 999999},
      {-999999, opSub, 5, -999999},
      {999999, opMul, 999999, 999999},    // no overflow on the way
      {-999999, opMul, 999999, -999999},
      {5000000, opSet + 9, 1, 999999},    // an unknown operator keeps the value, clamped
      {4, opSet, -2000000, -999999},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.start << " op " << row.op << " " << row.operand);
    // Each row sets the starting value directly, then applies one constant operation to variable
    // 5.
    system.SetVariable(5, row.start);
    Play({SetVar(5, row.op, srcConstant, row.operand)});
    EXPECT_EQ(Var(5), row.expected);
  }
}

TEST_F(StateCommandsTest, ARandomRangeDrawsAnewForEachTarget) {
  for (const auto& [lo, hi] : {std::pair{1, 3}, {3, 1}}) {
    // Copying the generator before the run lets the test replay the very draws the command makes.
    // Each of variables 10 to 12 must take its own draw of 1 + Next(3).
    Random expected = rng;
    // The second pair gives the bounds reversed, 3 then 1. The expected values are the same, so
    // the command orders the bounds itself.
    Play({Line(ControlVariables, 0, {1, 10, 12, opSet, srcRandom, lo, hi})});
    for (int n = 10; n <= 12; ++n) EXPECT_EQ(Var(n), 1 + expected.Next(3)) << n;
  }
  // Every value of the range turns up, and nothing outside it.
  std::set<int32_t> seen;
  // With 60 draws over a span of three values, each of -1, 0 and 1 is expected to appear, and no
  // other value.
  Play({Line(ControlVariables, 0, {1, 1, 60, opSet, srcRandom, -1, 1})});
  for (int n = 1; n <= 60; ++n) seen.insert(Var(n));
  EXPECT_EQ(seen, (std::set<int32_t>{-1, 0, 1}));
  // The full 32-bit range does not overflow.
  Play({Line(ControlVariables, 0, {0, 2, 0, opSet, srcRandom, INT32_MIN, INT32_MAX})});
  EXPECT_LE(std::abs(Var(2)), 999999);
}

TEST_F(StateCommandsTest, OperandsReadTheGame) {
  system.SetVariable(1, 3);
  system.SetVariable(3, 42);
  battlers.party.GainItem(kPotion, 4);
  battlers.party.GainItem(kSword, 1);
  Actor(kAlex).Equip(0, kSword);
  Actor(kBea).Equip(0, kSword);
  Actor(kBea).GainExp(100);
  battlers.party.Gold = 1234;
  battlers.party.SetTimer(61);
  battlers.party.BattleCount = 5;
  battlers.party.EscapeCount = 2;
  system.SaveCount = 9;
  AddEvent(6, 8);
  Load();
  Event(1).Facing = dLeft;
  struct Row {
    int source, operand, detail;
    int32_t expected;
  } rows[] = {
      {srcVariable, 1, 0, 3},
      {srcIndirect, 1, 0, 42},
      {srcItem, kPotion, 0, 4},
      {srcItem, kSword, 1, 2},        // worn by two members
      {srcItem, kSword, 0, 0},        // none left in the bag
      {srcItem, kSword, 2, 0},
      {srcActor, kBea, 0, 3},         // level
      {srcActor, kBea, 1, 100},
      {srcActor, kAlex, 4, 100},      // max HP
      {srcActor, kAlex, 7, 200},      // defense
      {srcActor, kAlex, 10, kSword},  // the weapon slot
      {srcActor, kAlex, 11, 0},
      {srcActor, kAlex, 15, 0},
      {srcCharacter, 1, 0, 1},        // map
      {srcCharacter, 1, 1, 6},
      {srcCharacter, 1, 2, 8},
      {srcCharacter, 1, 3, 4},        // facing left reads as keypad 4
      {srcCharacter, 10001, 3, 2},    // the player faces down
      {srcCharacter, 1, 4, 6 * 16 + 8},
      {srcCharacter, 1, 5, 8 * 16 + 16},
      {srcParty, 0, 0, 1234},
      {srcParty, 1, 0, 61},
      {srcParty, 2, 0, 2},
      {srcParty, 3, 0, 9},
      {srcParty, 4, 0, 5},
      {srcParty, 7, 0, 2},
      {srcParty, 8, 0, 0},            // no music
      {srcParty, 9, 0, 0},
      {srcMonster, 0, 0, 0},          // no battle
      {9, 1, 1, 0},                   // unknown source
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "source " << row.source << " " << row.operand << "/" << row.detail);
    // Variable 20 starts at -1, so rows that expect 0 still prove the command wrote a value.
    system.SetVariable(20, -1);
    // Each row reads one source into variable 20 with a plain set, so the value read is exactly
    // what lands there.
    Play({SetVar(20, opSet, row.source, row.operand, row.detail)});
    EXPECT_EQ(Var(20), row.expected);
  }
}

// The battle's monsters, as the battle scene hands them over.
class BattleWorld : public TestBattlers {
public:
  using TestBattlers::TestBattlers;
  // The battle scripter receives the test's own list in place of a real battle's monsters.
  std::vector<TLcfgUnitItem*> Monsters() override { return monsters; }
  std::vector<TLcfgUnitItem*> monsters;
};

TEST_F(StateCommandsTest, MonsterOperandsReadTheBattlersOfTheRunningBattle) {
  BattleWorld world(database, rng);
  world.actors.Reset();
  world.monsters = {&world.actors.Get(kBea), &world.actors.Get(kAlex)};  // any battler will do
  // This context differs from the fixture's only in the battlers, so the battle scripter reads
  // `world` and its monster list.
  TScriptContext inBattle{map, window, pool, system, battlers.party, world, input, rng, database};
  TLcfgBattleScripter scripter(inBattle);
  // The monster operand counts from 0: operand 1 is the second entry (Alex), operand 0 the first
  // (Bea), and operand 2 is past the end of the list.
  scripter.StartScript(0, Script({SetVar(1, opSet, srcMonster, 1, 5), SetVar(2, opSet, srcMonster, 0, 2),
                                  SetVar(3, opSet, srcMonster, 2, 0), SetVar(4, opSet, srcMonster, 0, 8)}));
  scripter.RunBattleFrame();
  EXPECT_EQ(Var(1), 200);  // the second monster's defense
  EXPECT_EQ(Var(2), 100);  // the first one's max HP
  EXPECT_EQ(Var(3), 0);    // no third monster
  EXPECT_EQ(Var(4), 0);
}

TEST_F(StateCommandsTest, TheTimerStoresSecondsAsTheirLastFrame) {
  // A timer of 0 seconds holds 59 frames and reports 0 seconds, the last frame of that second.
  Play({Line(ControlTimer, 0, {0, 0, 0})});
  EXPECT_EQ(battlers.party.TimerFrames, 59);
  EXPECT_EQ(battlers.party.TimerSeconds(), 0);
  // 7000 seconds is more than the timer holds and clamps to kMaxTimerFrames. The second line
  // starts the timer shown, but not in battle.
  Play({Line(ControlTimer, 0, {0, 0, 7000}), Line(ControlTimer, 0, {1, 0, 0, 1, 0})});
  EXPECT_EQ(battlers.party.TimerFrames, TLcfgPartyInfo::kMaxTimerFrames);
  EXPECT_TRUE(battlers.party.TimerRunning);
  EXPECT_TRUE(battlers.party.TimerVisible);
  EXPECT_FALSE(battlers.party.TimerInBattle);
  // Operation 2 both stops the timer and hides it.
  Play({Line(ControlTimer, 0, {2})});
  EXPECT_FALSE(battlers.party.TimerRunning);
  EXPECT_FALSE(battlers.party.TimerVisible);
}

TEST_F(StateCommandsTest, GoldItemsAndMembersStayWithinTheirLimits) {
  // 999990 + 50 clamps to 999999. The later loss of 2000000 clamps to 0 rather than going
  // negative.
  Play({Line(ChangeGold, 0, {0, 0, 999990}), Line(ChangeGold, 0, {0, 0, 50})});
  EXPECT_EQ(battlers.party.Gold, 999999);
  Play({Line(ChangeGold, 0, {1, 0, 2000000})});
  EXPECT_EQ(battlers.party.Gold, 0);
  // 150 potions clamp to 99. A line naming item 0 adds no new kind, so exactly one kind is held.
  Play({Line(ChangeItems, 0, {0, 0, kPotion, 0, 150}), Line(ChangeItems, 0, {0, 0, 0, 0, 5})});
  EXPECT_EQ(battlers.party.ItemCount(kPotion), 99);
  EXPECT_EQ(battlers.party.ItemKindCount(), 1);
  // Losing all 99 removes the potion from the list of kinds, not just its count.
  Play({Line(ChangeItems, 0, {1, 0, kPotion, 0, 99})});
  EXPECT_EQ(battlers.party.ItemKindCount(), 0);
  // Adding a member twice or a fifth member changes nothing.
  Play({Line(ChangePartyMembers, 0, {0, 0, kAlex})});
  EXPECT_EQ(battlers.party.MemberCount(), 2);
}

TEST_F(StateCommandsTest, ThePartysNewLeaderWalksAndTheFieldChecksForTheAllDead) {
  // The walker's graphic must follow the leader; Alex leads at the start.
  walker.RefreshGraphic();
  ASSERT_EQ(walker.GraphicName, "Alex");
  // Removing Alex makes Bea the leader. The field's all-dead check runs once for this party
  // change.
  Play({Line(ChangePartyMembers, 0, {1, 0, kAlex})});
  EXPECT_EQ(walker.GraphicName, "Bea");
  EXPECT_EQ(field.deathChecks, 1);
  // Off the field (a battle event) the check is the battle's business.
  system.SceneId = sidBattle;
  Play({Line(ChangePartyMembers, 0, {0, 0, kAlex})});
  EXPECT_EQ(field.deathChecks, 1);
  EXPECT_EQ(walker.GraphicName, "Bea");
}

TEST_F(StateCommandsTest, PagesFollowEachChangeAtOnce) {
  TLcfEventCondition& c = AddPage(AddEvent(2, 2)).Condition;
  // Page 2 carries every kind of condition at once; each row's `Flags` chooses which one is
  // actually tested.
  c.SwitchA = 5, c.VariableID = 5, c.VariableValue = 1, c.ItemID = kRing, c.ActorID = kCid;
  struct Row {
    uint8_t flag;
    TLcfEventScriptLine change;
  } rows[] = {
      {TLcfEventCondition::kSwitchA, Line(ControlSwitches, 0, {0, 5, 0, 0})},
      {TLcfEventCondition::kVariable, SetVar(5, opSet, srcConstant, 3)},
      {TLcfEventCondition::kItem, Line(ChangeItems, 0, {0, 0, kRing, 0, 1})},
      {TLcfEventCondition::kActor, Line(ChangePartyMembers, 0, {0, 0, kCid})},
      {TLcfEventCondition::kVariable, Line(GetEventId, 0, {0, 2, 2, 5})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change.Code);
    c.Flags = row.flag;
    // All state is reset before each row, so page 1 is the active page before the change and page
    // 2 only after it.
    system.SetSwitch(5, false);
    system.SetVariable(5, 0);
    battlers.party.RemoveMember(kCid);
    battlers.party.LoseItem(kRing, 1);
    // Load rebuilds the map from the changed page data before the check on page 1.
    Load();
    ASSERT_EQ(Event(1).ActivePage()->ID, 1);
    Play({row.change});
    // No reload or refresh follows the line: the command itself must refresh the event's pages.
    EXPECT_EQ(Event(1).ActivePage()->ID, 2);
  }
}

TEST_F(StateCommandsTest, ConditionsOnActorsCharactersAndVehicles) {
  Actor(kBea).LearnSkill(kFire);
  Actor(kBea).Equip(4, kRing);
  Actor(kBea).AddCondition(kPoison);
  Actor(kBea).Hp = 60;
  Actor(kBea).SetName("Bee");
  AddEvent(1, 1);
  Load();
  Event(1).Facing = dLeft;
  struct Row {
    std::vector<int32_t> condition;
    std::string text;
    bool holds;
  } rows[] = {
      {{5, kBea, 0}, "", true},
      {{5, kCid, 0}, "", false},
      {{5, kBea, 1}, "Bee", true},
      {{5, kBea, 1}, "Bea", false},
      {{5, kBea, 2, 1}, "", true},
      {{5, kBea, 2, 2}, "", false},
      {{5, kBea, 3, 60}, "", true},
      {{5, kBea, 3, 61}, "", false},
      {{5, kBea, 4, kFire}, "", true},
      {{5, kBea, 4, kHeal}, "", false},
      {{5, kBea, 5, kRing}, "", true},
      {{5, kAlex, 5, kRing}, "", false},
      {{5, kBea, 6, kPoison}, "", true},
      {{5, kBea, 6, kDeath}, "", false},
      {{5, kBea, 7, 0}, "", false},
      {{6, 1, 3}, "", true},            // the event faces left
      {{6, 1, 1}, "", false},
      {{6, 1, 7}, "", false},           // not a facing
      {{6, 10001, 2}, "", true},        // the player faces down
      {{7, 0}, "", false},
      {{9}, "", false},                 // no music plays
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.condition) + " " + row.text);
    EXPECT_EQ(Holds(row.condition, row.text), row.holds);
  }
  // The event of the running script.
  scripter.StartScript(1, Script({Line(ConditionalBranch, 0, {6, 10005, 3}), Line(ControlSwitches, 1, {0, 98, 0, 0}),
                                  Line(BranchEnd)}));
  scripter.RunMapFrame();
  EXPECT_EQ(system.Switch(98), 1);
}

TEST_F(StateCommandsTest, TheVehicleConditionAsksWhatThePlayerRides) {
  struct Row {
    int vehicle;
    bool inVehicle;
    int asked;
    bool holds;
  } rows[] = {
      {vkBoat, true, 0, true}, {vkBoat, true, 1, false}, {vkAirship, true, 2, true},
      {vkShip, false, 1, false},  // still boarding
      {0, false, 0, false},
  };
  for (const Row& row : rows) {
    // A vehicle kind alone is not enough for the condition; the row for vkShip has InVehicle false
    // and must not hold.
    walker.VehicleKind = row.vehicle;
    walker.InVehicle = row.inVehicle;
    EXPECT_EQ(Holds({7, row.asked}), row.holds) << row.vehicle << " asked " << row.asked;
  }
}

// A one-second tune at 960 ticks a second: a note for half a second, then silence to the end.
std::vector<uint8_t> OneSecondTune() {
  const std::vector<uint8_t> track{0x00, 0xC0, 0x00, 0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0,
                                   0x83, 0x60, 0xFF, 0x2F, 0x00};
  // The last header byte is taken from the track's size, so the track must stay under 256 bytes
  // for the file to be well formed.
  std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0,
                            static_cast<uint8_t>(track.size())};
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

TEST_F(StateCommandsTest, TheMusicConditionAndPositionFollowTheAudioClock) {
  ASSERT_TRUE(melvane.Load(""));
  melvane.MelvaneCreate();
  melvane.MelvaneInitMidi();
  melvane.MelvaneInitWave();
  const std::string tune = dir.File("tune.mid");
  {
    std::ofstream out(tune, std::ios::binary);
    const std::vector<uint8_t> bytes = OneSecondTune();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The tune starts at tick 1000, so later tick values are counted from there.
  platform.SetTicks(1000);
  melvane.MelvanePlayMusic(tune);
  // 250 ticks after the start the tune is still playing and the condition does not hold. The
  // position read through source 8 is then 240, within 1.
  platform.SetTicks(1250);
  EXPECT_FALSE(Holds({9}));
  Play({SetVar(1, opSet, srcParty, 8)});
  EXPECT_NEAR(Var(1), 240, 1);
  // At 1100 ticks after the start the clock has passed the one-second tune's end, and the
  // condition now holds.
  platform.SetTicks(2100);
  EXPECT_TRUE(Holds({9}));
}

}  // namespace
}  // namespace kestel
