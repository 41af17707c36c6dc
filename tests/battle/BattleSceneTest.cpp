// The battle scene's flow: the escape chance and its growth, first strike, defeat before
// victory, losing with and without CanLose, the spoils, the timer's abort, the troop's event
// pages, the battle command's result in the calling script, and the counters in a save.
#include "battle/BattleFixture.h"
#include "interpreter/EventCode.h"

namespace kestel {
namespace {

using namespace kestel::testing;
using namespace keys;

// Builds one event script line: the code goes through CodeNumber, and the params are moved in, so
// the caller's vector is left empty.
TLcfEventScriptLine Line(EventCode code, std::vector<int32_t> params, int indent = 0) {
  TLcfEventScriptLine line;
  line.Code = CodeNumber(code);
  line.Indent = indent;
  line.Params = std::move(params);
  return line;
}

// Adds key-driven helpers to BattleFixture so that each test can steer the party command and wait
// for a phase.
struct BattleSceneTest : BattleFixture {
  TLcfgPartyInfo& Party() { return PartyInfo(); }
  // The party command's row `row`, chosen with the keys.
  void PartyCommand(int row) {
    // Each kDown moves the cursor one row down. This relies on the party command cursor starting
    // on row 0, so `row` counts from the top.
    for (int i = 0; i < row; ++i) Frame({kDown});
    Frame({kDecision});
  }
  // Frames until the scene reaches the phase or leaves the battle.
  void FramesUntilPhase(int phase, int limit = 200) {
    // Stops at the first of three things: the phase is reached, the scene leaves sidBattle, or
    // `limit` frames pass. Callers that need the phase must check it themselves afterwards.
    for (int i = 0; i < limit && System().SceneId == sidBattle && Battle().Phase != phase; ++i) Frame();
  }
};

// Every row fits 150 minus the monsters' agility as a rounded percentage of the party's, clamped
// to 0..100. For example, 9 vs 8 gives 112.5, which rounds to 112, so the chance is 38. 40 vs 20
// gives 150 − 200, which clamps to 0.
TEST(BattleEscapeChance, ComesFromTheRatioOfAverageAgilities) {
  struct Case {
    int monsters, party, chance;
  };
  const Case cases[] = {
      {40, 20, 0},    // twice as fast
      {20, 20, 50},   // equal
      {10, 20, 100},  // half as fast
      {9, 8, 38},     // 112.5 rounds to the even 112
      {11, 8, 12},    // 137.5 rounds to 138
      {23, 40, 92},   // 57.5, inexact as a double, rounds to the even 58
      {1, 0, 50},     // a party with no agility counts as 1
      {999, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TLcfBattleScene::EscapeChanceFor(c.monsters, c.party), c.chance) << c.monsters << " vs " << c.party;
}

// The expected counts fit an item dropping whenever roll ≤ chance. So chance 0 still drops on roll
// 0, and 99 and 100 both drop on every roll.
TEST(BattleDrops, EvenAChanceOfZeroDropsOnceInAHundred) {
  struct Case {
    int chance, drops;  // of the 100 rolls 0..99
  };
  for (const Case& c : {Case{0, 1}, Case{50, 51}, Case{99, 100}, Case{100, 100}}) {
    int n = 0;
    for (int roll = 0; roll < 100; ++roll) n += TLcfBattleScene::Drops(c.chance, roll);
    EXPECT_EQ(n, c.drops) << "chance " << c.chance;
  }
}

TEST_F(BattleSceneTest, SetUpShowsTheTroopAndOpensThePartyCommand) {
  StartBattleGame();
  EnterBattle(kSlimeTroop);
  ASSERT_EQ(System().SceneId, sidBattle);
  EXPECT_TRUE(Battle().Started);
  EXPECT_EQ(Battle().Phase, TLcfBattleScene::phPartyCommand);
  EXPECT_EQ(Monsters().Count(), 2);
  // The escape chance is already computed when the battle is entered, before any party command.
  EXPECT_EQ(Battle().EscapeChance, 50);
  EXPECT_TRUE(Battle().PartyCommandWindow.Active);
  EXPECT_EQ(Party().TurnCount, 0);
}

TEST_F(BattleSceneTest, CommandsSlideInAndCancelGoesBackAMember) {
  StartBattleGame();
  EnterBattle(kSlimeTroop);
  PartyCommand(TLcfBattleScene::pcFight);
  ASSERT_EQ(Battle().Phase, TLcfBattleScene::phActorCommand);
  EXPECT_EQ(Battle().ActorIndex, 0);
  EXPECT_EQ(Battle().StatusWindow.X, 0);
  // The fight command slides the windows: the status window moves from 76 to 0, and the party
  // command window moves to −76, off the left edge.
  EXPECT_EQ(Battle().ActorCommandWindow.X, 244);
  EXPECT_EQ(Battle().PartyCommandWindow.X, -76);
  // Attack: the monster list takes the keys until the choice.
  TapDuringWaits(kDecision);
  Frame({kDecision});
  // Clears the pump hook before the two Cancel frames, so no other key reaches them.
  platform.onPump = nullptr;
  EXPECT_EQ(Actor(kAlba).Action.TargetKind, TTargetKind::Monster);
  EXPECT_EQ(Battle().ActorIndex, 1) << "Brin's turn to choose";
  // In actor command, Cancel steps back one member. Cancel on the first member returns to the
  // party command and slides the windows back.
  Frame({kCancel});
  EXPECT_EQ(Battle().ActorIndex, 0);
  Frame({kCancel});
  EXPECT_EQ(Battle().Phase, TLcfBattleScene::phPartyCommand);
  EXPECT_EQ(Battle().StatusWindow.X, 76) << "slid back";
}

TEST_F(BattleSceneTest, FailedEscapesRaiseTheChanceAndLetTheMonstersAct) {
  StartBattleGame();
  EnterBattle(kBruteTroop);
  // The brute troop starts at chance 0, so the escape must fail. Each failure adds 10, uses up a
  // turn (TurnCount 1) and hands over to the actions phase.
  EXPECT_EQ(Battle().EscapeChance, 0);
  PartyCommand(TLcfBattleScene::pcEscape);
  EXPECT_EQ(Battle().EscapeChance, 10);
  EXPECT_EQ(Battle().Phase, TLcfBattleScene::phActions);
  EXPECT_EQ(Party().TurnCount, 1);
  FramesUntilPhase(TLcfBattleScene::phPartyCommand);
  // The two actors start with a combined 400 HP, so any lower total means the brute's action hit
  // someone.
  EXPECT_LT(Actor(kAlba).Hp + Actor(kBrin).Hp, 400) << "the brute attacked";
}

TEST_F(BattleSceneTest, EscapeIsForbiddenWhenTheCallerSaysSo) {
  StartBattleGame();
  // The second argument forbids escaping. The Escape row then only buzzes and leaves the phase as
  // it was.
  EnterBattle(kSlimeTroop, false);
  ClearSounds();
  PartyCommand(TLcfBattleScene::pcEscape);
  EXPECT_EQ(Sounds("Buzz"), 1);
  EXPECT_EQ(Battle().Phase, TLcfBattleScene::phPartyCommand);
}

TEST_F(BattleSceneTest, FirstStrikeMonstersWaitInTurnOne) {
  StartBattleGame();
  // The fourth argument gives the party the first strike. Auto fights turn 1, and the monsters
  // must not act in it.
  EnterBattle(kBruteTroop, true, false, true);
  PartyCommand(TLcfBattleScene::pcAuto);
  FramesUntilPhase(TLcfBattleScene::phPartyCommand, 400);
  ASSERT_EQ(Battle().Phase, TLcfBattleScene::phPartyCommand);
  EXPECT_EQ(Actor(kAlba).Hp + Actor(kBrin).Hp, 400) << "the brute did nothing in turn 1";
  // The first-strike flag only covers turn 1 and is cleared once the turn is over.
  EXPECT_FALSE(Battle().PartyFirstStrike);
}

// With the first strike, escape succeeds even against the brute troop's chance of 0. The battle
// ends at once and is counted both as an escape and as a battle.
TEST_F(BattleSceneTest, FirstStrikeEscapeCannotFail) {
  StartBattleGame();
  EnterBattle(kBruteTroop, true, false, true);
  PartyCommand(TLcfBattleScene::pcEscape);
  EXPECT_EQ(System().SceneId, sidField);
  EXPECT_EQ(result, TLcfBattleScene::brEscape);
  EXPECT_EQ(Party().EscapeCount, 1);
  EXPECT_EQ(Party().BattleCount, 1);
}

TEST_F(BattleSceneTest, ADisabledPartyLosesEvenWhenTheMonstersFallToo) {
  StartBattleGame();
  // The third argument is CanLose.
  EnterBattle(kSlimeTroop, true, true);
  TapDuringWaits(kDecision);
  for (int id : {kAlba, kBrin}) Actor(id).AddCondition(TLcfgUnitItem::kDeath);
  for (int i = 0; i < 2; ++i) Monsters().MonsterAt(i).AddCondition(TLcfgUnitItem::kDeath);
  // RunBattleEvents ends the battle by throwing ELcfBattleEnd. Since both sides are down at once,
  // the order of the checks decides the result.
  EXPECT_THROW(Battle().RunBattleEvents(), ELcfBattleEnd);
  EXPECT_EQ(result, TLcfBattleScene::brDefeat) << "defeat is checked first";
  // With CanLose a defeat still counts as a battle and as a defeat, and the game returns to the
  // map instead of game over.
  EXPECT_EQ(System().SceneId, sidField) << "CanLose returns to the map";
  EXPECT_EQ(Party().DefeatCount, 1);
  EXPECT_EQ(Party().BattleCount, 1);
  EXPECT_EQ(Party().VictoryCount, 0);
}

TEST_F(BattleSceneTest, DefeatWithoutCanLoseIsGameOverAndCountsNothing) {
  StartBattleGame();
  // A sleep that never wears off disables as surely as death.
  root->Database->Conditions.Get(kSleep).RecoveryChance = 0;
  Actor(kAlba).AddCondition(kSleep);
  Actor(kBrin).AddCondition(TLcfgUnitItem::kDeath);
  // The taps are installed before EnterBattle because the defeat is reached inside EnterBattle
  // itself, which returns with the result already set.
  TapDuringWaits(kDecision);
  EnterBattle(kSlimeTroop);
  EXPECT_EQ(result, TLcfBattleScene::brDefeat);
  EXPECT_EQ(System().SceneId, sidGameOver);
  EXPECT_EQ(Party().DefeatCount, 0);
  // A game-over defeat leaves every counter untouched, including BattleCount.
  EXPECT_EQ(Party().BattleCount, 0);
}

TEST_F(BattleSceneTest, VictorySpoilsComeOnlyFromMonstersThatStayed) {
  StartBattleGame();
  // A drop chance of 100 makes the herb drop certain, so the expected item count of 1 depends only
  // on which monsters count.
  root->Database->Monsters.Get(kSlime).DropItem = kHerb;
  root->Database->Monsters.Get(kSlime).DropChance = 100;
  EnterBattle(kSlimeTroop);
  TapDuringWaits(kDecision);
  const int albaExp = Actor(kAlba).Exp, brinExp = Actor(kBrin).Exp;
  Actor(kBrin).AddCondition(TLcfgUnitItem::kDeath);
  Monsters().MonsterAt(0).AddCondition(TLcfgUnitItem::kDeath);
  // An invisible monster counts as gone. It gives no gold, experience or item, so the 5 gold and 7
  // experience come only from slime 0.
  Monsters().MonsterAt(1).Visible = 0;  // escaped
  EXPECT_THROW(Battle().RunBattleEvents(), ELcfBattleEnd);
  EXPECT_EQ(result, TLcfBattleScene::brVictory);
  EXPECT_EQ(Party().Gold, 5);
  EXPECT_EQ(Party().ItemCount(kHerb), 1);
  EXPECT_EQ(Actor(kAlba).Exp, albaExp + 7);
  // Brin is dead, so only Alba receives the 7 experience.
  EXPECT_EQ(Actor(kBrin).Exp, brinExp) << "the dead gain nothing";
  EXPECT_EQ(Party().VictoryCount, 1);
  EXPECT_EQ(System().SceneId, sidField);
  // The monster list is emptied when the scene returns to the map.
  EXPECT_EQ(Monsters().Count(), 0) << "the battle is over and forgotten";
}

TEST_F(BattleSceneTest, TheTimerRunningOutAbortsTheBattle) {
  StartBattleGame();
  // A timer of 1 started before entry runs out during EnterBattle. The battle is aborted: it
  // counts as a battle but adds to none of the victory, escape or defeat counters.
  Party().SetTimer(1);
  Party().StartTimer(true, true);
  EnterBattle(kSlimeTroop);
  EXPECT_EQ(result, TLcfBattleScene::brAborted);
  EXPECT_EQ(System().SceneId, sidField);
  EXPECT_EQ(Party().BattleCount, 1);
  EXPECT_EQ(Party().VictoryCount + Party().EscapeCount + Party().DefeatCount, 0);
}

TEST_F(BattleSceneTest, TroopPagesRunByIdOnceEachTurn) {
  // The database is edited before StartBattleGame, which loads it into root->Database; the two
  // ASSERTs below check that the pages survived that load.
  TLcfMonGroupItem& troop = db.MonGroups.Get(kSlimeTroop);
  // Page 1 at turn 0 hurts the first slime; page 2 waits for that and hurts the second.
  TLcfBattleEventPageItem& first = troop.BattlePages.FindOrCreate(1);
  first.Trigger.Flags = TLcfBattleEventTrigger::kTurn;
  first.Trigger.TurnStart = 0;
  first.Script.Clear();
  // Takes 100 HP from slime 0. The test expects slime 0 to be at 200 afterwards, which puts it at
  // about 67 percent of a 300 maximum.
  first.Script.Add(Line(EventCode::ChangeMonsterHp, {0, 1, 0, 100, 0}));
  TLcfBattleEventPageItem& second = troop.BattlePages.FindOrCreate(2);
  // Holds while slime 0 is between 0 and 70 percent HP. The check only passes after page 1 has
  // run, so page 2 depends on pages running in ID order within one pass.
  second.Trigger.Flags = TLcfBattleEventTrigger::kMonsterHp;
  second.Trigger.MonsterIndex = 0;
  second.Trigger.MonsterHpMin = 0;
  second.Trigger.MonsterHpMax = 70;
  second.Script.Clear();
  second.Script.Add(Line(EventCode::ChangeMonsterHp, {1, 1, 0, 1, 0}));
  TLcfBattleEventPageItem& never = troop.BattlePages.FindOrCreate(3);
  // With no trigger flags the page never runs, so slime 1 never loses the 50.
  never.Trigger.Flags = 0;
  never.Script.Clear();
  never.Script.Add(Line(EventCode::ChangeMonsterHp, {1, 1, 0, 50, 0}));
  StartBattleGame();
  const TLcfMonGroupItem& loaded = root->Database->MonGroups.Get(kSlimeTroop);
  ASSERT_EQ(loaded.BattlePages.Count(), 3);
  ASSERT_EQ(loaded.BattlePages.Items(0)->Trigger.Flags, TLcfBattleEventTrigger::kTurn);
  EnterBattle(kSlimeTroop);
  EXPECT_EQ(Monsters().MonsterAt(0).Hp, 200);
  EXPECT_EQ(Monsters().MonsterAt(1).Hp, 299) << "page 2 ran after page 1 in the same turn";
  // A second pass in the same turn changes nothing: each page runs at most once per turn.
  Battle().RunBattleEvents();
  EXPECT_EQ(Monsters().MonsterAt(1).Hp, 299) << "once per turn";
  // In the next turn, page 1's turn-0 trigger no longer matches. Page 2's HP condition still
  // holds, so it takes one more point (299 → 298).
  Battle().StartTurn();
  Battle().RunBattleEvents();
  EXPECT_EQ(Monsters().MonsterAt(0).Hp, 200) << "turn 0 is over";
  EXPECT_EQ(Monsters().MonsterAt(1).Hp, 298);
}

TEST_F(BattleSceneTest, EndBattleCommandAbortsWithResultThree) {
  TLcfBattleEventPageItem& page = db.MonGroups.Get(kSlimeTroop).BattlePages.FindOrCreate(1);
  page.Trigger.Flags = TLcfBattleEventTrigger::kTurn;
  // The page fires only from turn 1, so EnterBattle's turn 0 passes. StartTurn below moves to turn
  // 1, and EndBattle then ends the battle with brAborted.
  page.Trigger.TurnStart = 1;
  page.Script.Clear();
  page.Script.Add(Line(EventCode::EndBattle, {}));
  StartBattleGame();
  EnterBattle(kSlimeTroop);
  Battle().StartTurn();
  EXPECT_THROW(Battle().RunBattleEvents(), ELcfBattleEnd);
  EXPECT_EQ(result, TLcfBattleScene::brAborted);
  EXPECT_EQ(System().SceneId, sidField);
}

TEST_F(BattleSceneTest, BattleCommandWithEscapeEndingTheEventLeavesTheScript) {
  StartBattleGame();
  // Puts the game on the map scene so that the script's battle command starts the battle from the
  // field.
  System().SceneId = sidField;
  TLcfEventScriptList script;
  script.Add(Line(EventCode::Battle, {0, kBruteTroop, 0, 1, 0, 1}));
  script.Add(Line(EventCode::VictoryCase, {}));
  script.Add(Line(EventCode::EscapeCase, {}));
  script.Add(Line(EventCode::Wait, {10}, 1));
  script.Add(Line(EventCode::BattleCasesEnd, {}));
  TLcfgScripter& scripter = root->SaveData.Scripter;
  scripter.StartScript(0, script);
  // The Step that runs the battle command reports success and switches to sidBattle.
  ASSERT_TRUE(scripter.Step());
  ASSERT_EQ(System().SceneId, sidBattle);
  // One frame lets the battle scene settle into its party command before the keys are sent.
  Frame();
  PartyCommand(TLcfBattleScene::pcEscape);
  ASSERT_EQ(System().SceneId, sidField);
  // After the escape the scripter is no longer running and a further Step returns false, so the
  // Wait inside EscapeCase never runs.
  EXPECT_FALSE(scripter.Step());
  EXPECT_FALSE(scripter.IsRunning()) << "the escape ended the event";
}

TEST_F(BattleSceneTest, BattleCommandWithDefeatHandlingEntersTheDefeatCase) {
  StartBattleGame();
  System().SceneId = sidField;
  // Both actors are dead before the battle, so it ends in defeat. Because the script handles
  // defeat, the game stays on the map instead of going to game over.
  for (int id : {kAlba, kBrin}) Actor(id).AddCondition(TLcfgUnitItem::kDeath);
  TapDuringWaits(kDecision);
  TLcfEventScriptList script;
  script.Add(Line(EventCode::Battle, {0, kSlimeTroop, 0, 0, 1, 0}));
  script.Add(Line(EventCode::VictoryCase, {}));
  script.Add(Line(EventCode::Wait, {1}, 1));
  script.Add(Line(EventCode::DefeatCase, {}));
  script.Add(Line(EventCode::Wait, {50}, 1));
  script.Add(Line(EventCode::BattleCasesEnd, {}));
  TLcfgScripter& scripter = root->SaveData.Scripter;
  scripter.StartScript(0, script);
  ASSERT_TRUE(scripter.Step());
  Frame();
  ASSERT_EQ(System().SceneId, sidField) << "no game over";
  // Steps at most 5 times, stopping as soon as a wait is pending, to get past the case lines into
  // the defeat branch.
  for (int i = 0; i < 5 && scripter.WaitFrames == 0; ++i) scripter.Step();
  // A Wait of 50 becomes 300 frames, six per unit. Only the defeat case's Wait can produce that
  // value, since the victory case waits 1.
  EXPECT_EQ(scripter.WaitFrames, 300) << "the defeat case ran";
}

TEST_F(BattleSceneTest, CountersOfABattleAreSavedWithTheParty) {
  StartBattleGame();
  // SaveSlot needs the game folder to know where to write the slot.
  root->SaveData.Location.GameFolder = game.Path();
  EnterBattle(kSlimeTroop, true, false, true);
  PartyCommand(TLcfBattleScene::pcEscape);
  ASSERT_EQ(Party().EscapeCount, 1);
  root->SaveData.SaveSlot(1);
  // ResetGame zeroes the counters, so the restored 1 after LoadSlot can only come from the save.
  root->SaveData.ResetGame();
  EXPECT_EQ(Party().EscapeCount, 0);
  ASSERT_TRUE(root->SaveData.LoadSlot(1));
  EXPECT_EQ(Party().EscapeCount, 1);
  EXPECT_EQ(Party().BattleCount, 1);
  EXPECT_EQ(Monsters().Count(), 0) << "no battle is saved";
}

}  // namespace
}  // namespace kestel
