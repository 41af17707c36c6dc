// The battle command's set-up and the battle-only commands against a stand-in battle: the
// troop and backdrop sources, the escape option, monster HP with its clamps and death, MP,
// conditions, revealing, the battle branch, animations with their wait, ending the battle, and
// the troop pages' conditions.
#include <gtest/gtest.h>

#include "battlers/LGD_Monster.h"
#include "interpreter/InterpreterFixture.h"

namespace kestel {
namespace {

using namespace kestel::testing;
using enum EventCode;

// Keeps each battle setup the interpreter asks for instead of starting a battle, so a test reads
// it back from `started`.
struct StartedBattles : TestField {
  void StartBattle(const TBattleSetup& setup) override { started.push_back(setup); }
  std::vector<TBattleSetup> started;
};

// Battle links for the battle commands: the monsters live here, actors come from the world, and
// `running`, `backdrop` and `aborts` let a test switch the battle off and see what the commands
// asked for.
struct StandInBattle : TBattleLinks {
  StandInBattle(TLcfgBattlerWorld& world, const TResourceFinder& resources) : monsters(world, resources), world(world) {}
  TLcfgMonster& Monsters() override { return monsters; }
  TLcfgPlayer& Actors() override { return world.Actors(); }
  bool InBattle() const override { return running; }
  void ChangeBackdrop(const std::string& name) override { backdrop = name; }
  void Abort() override { ++aborts; }

  TLcfgMonster monsters;
  TLcfgBattlerWorld& world;
  bool running = true;
  std::string backdrop;
  int aborts = 0;
};

struct BattleCommandsTest : ::testing::Test {
  // Monster 1 has max HP 50 and MP 20, which the clamp tests hit. Condition 1 stands for death in
  // the HP cases, and condition 2 stops its holder from acting. Troop 1 has two slimes, the second
  // hidden.
  BattleCommandsTest() {
    TLcfGameDatabase& db = *game.database;
    db.Conditions.FindOrCreate(1).Clear();
    TLcfStatusItem& sleep = db.Conditions.FindOrCreate(2);
    sleep.Clear();
    sleep.Restriction = TStatusRestriction::CannotAct;
    TLcfMonsterItem& slime = db.Monsters.FindOrCreate(1);
    slime.Clear();
    slime.MaxHp = 50;
    slime.MaxMp = 20;
    TLcfMonGroupItem& troop = db.MonGroups.FindOrCreate(1);
    troop.Clear();
    for (int hidden : {0, 1}) troop.Members.Add().Hidden = static_cast<uint8_t>(hidden);
    TLcfAnimationItem& anim = db.Animations.FindOrCreate(1);
    anim.Clear();  // 20 frames
    // The troop is set up and the battle and field joined to the context before `Attach`, so the
    // attached scripter sees a running battle with both slimes.
    battle.monsters.SetupTroop(1);
    game.context.Battle = &battle;
    game.context.Field = &field;
    scripter.Attach(game.context);
  }
  TLcfgMonsterItem& Slime(int i = 0) { return battle.monsters.MonsterAt(i); }
  // Runs `lines` in the battle interpreter until it waits or ends.
  void Run(std::initializer_list<TLcfEventScriptLine> lines) {
    scripter.StartScript(0, Script(lines));
    scripter.RunBattleFrame();
  }

  TestInterpreter game;
  StartedBattles field;
  StandInBattle battle{game.battlers, game.resources};
  TLcfgBattleScripter scripter;
};

TEST_F(BattleCommandsTest, BattleCommandTakesTroopBackdropAndOptions) {
  // The line takes troop 7 from variable 4 and its backdrop from its text. The expectations below
  // map the remaining parameters to escape, defeat and first strike.
  game.system.SetVariable(4, 7);
  game.scripter.StartScript(0, Script({Line(Battle, 0, {1, 4, 1, 2, 1, 1}, "Cave")}));
  game.scripter.Step();
  ASSERT_EQ(field.started.size(), 1u);
  const TBattleSetup& s = field.started[0];
  EXPECT_EQ(s.TroopId, 7) << "from variable 4";
  EXPECT_EQ(s.BackdropName, "Cave");
  EXPECT_TRUE(s.CanEscape);
  EXPECT_TRUE(s.CanLose);
  EXPECT_TRUE(s.PartyFirstStrike);
  EXPECT_EQ(s.ResultTarget, game.scripter.Top()->Branch(0));
  EXPECT_EQ(game.scripter.BattleEscapeCheck, 0) << "escape option 2 enters the escape case";

  // This line names troop 3 directly and has no backdrop of its own, so the system's override is
  // used and its text is ignored.
  game.system.BackdropOverride = "Map";
  game.scripter.StartScript(0, Script({Line(Battle, 0, {0, 3, 0, 1, 0, 0}, "Ignored")}));
  game.scripter.Step();
  EXPECT_EQ(field.started[1].TroopId, 3);
  EXPECT_EQ(field.started[1].BackdropName, "Map") << "the map's backdrop when the line has none";
  EXPECT_FALSE(field.started[1].CanLose);
  EXPECT_EQ(game.scripter.BattleEscapeCheck, 1) << "escape option 1 ends the event";
}

// Variable 5 holds 9. Worked cases: 40 + 30 is clamped to the max of 50, and 10 + 9 gives 19. 10 -
// 30 stops at 1 unless the last parameter allows the kill, which gives 0 and starts the collapse.
TEST_F(BattleCommandsTest, MonsterHpIsClampedAndMayKill) {
  struct Case {
    const char* what;
    int hp;
    std::vector<int32_t> params;
    int after;
    bool collapses;
  };
  const Case cases[] = {
      {"increase up to max", 40, {0, 0, 0, 30}, 50, false},
      {"increase from a variable", 10, {0, 0, 1, 5}, 19, false},
      {"the dead are not healed", 0, {0, 0, 0, 30}, 0, false},
      {"decrease keeps 1 without the kill flag", 10, {0, 1, 0, 30, 0}, 1, false},
      {"decrease kills with the flag", 10, {0, 1, 0, 30, 1}, 0, true},
  };
  game.system.SetVariable(5, 9);
  for (const Case& c : cases) {
    TLcfgMonsterItem& m = Slime();
    // Reloading resets the slime, so no case inherits HP or conditions from the one before.
    m.Load(1);
    if (c.hp == 0) m.AddCondition(1);
    else m.Hp = c.hp;
    Run({Line(ChangeMonsterHp, 0, c.params)});
    EXPECT_EQ(m.Hp, c.after) << c.what;
    EXPECT_EQ(m.CollapseFrames > 0, c.collapses) << c.what;
  }
}

TEST_F(BattleCommandsTest, MpConditionsAndRevealing) {
  // 5 - 9 clamps to 0, and the second run's + 99 clamps to the max of 20. Condition parameters
  // {0,0,2} add sleep and {0,1,2} remove it.
  Slime().Mp = 5;
  Run({Line(ChangeMonsterMp, 0, {0, 1, 0, 9}), Line(ChangeMonsterCondition, 0, {0, 0, 2}), Line(RevealMonster, 0, {1})});
  EXPECT_EQ(Slime().Mp, 0);
  EXPECT_TRUE(Slime().HasCondition(2));
  EXPECT_EQ(Slime(1).Visible, 1);
  Run({Line(ChangeMonsterMp, 0, {0, 0, 0, 99}), Line(ChangeMonsterCondition, 0, {0, 1, 2})});
  EXPECT_EQ(Slime().Mp, 20);
  EXPECT_FALSE(Slime().HasCondition(2));
}

TEST_F(BattleCommandsTest, BattleBranchTestsWhoCanAct) {
  // Asleep, slime 1 cannot act.
  Slime(1).AddCondition(2);
  // The then-branch waits 1 and the else-branch waits 2, so 5 remaining frames means the condition
  // held. Each call restarts the script from its first line.
  auto branch = [&](std::vector<int32_t> params) {
    game.system.SetVariable(1, 0);
    scripter.StartScript(0, Script({Line(BattleConditionalBranch, 0, params), Line(Wait, 1, {1}),
                                    Line(BattleElseBranch), Line(Wait, 1, {2}), Line(BranchEnd)}));
    scripter.RunBattleFrame();
    // The frame that runs the wait already counts one of its six frames.
    return scripter.WaitFrames == 5;
  };
  // Kind 3 asks whether the monster at that index can act; kind 0 tests switch 3, where 0 takes
  // the then-branch while the switch is on.
  EXPECT_TRUE(branch({3, 0}));
  EXPECT_FALSE(branch({3, 1})) << "asleep";
  EXPECT_FALSE(branch({3, 9})) << "no such monster";
  game.system.SetSwitch(3, true);
  EXPECT_TRUE(branch({0, 3, 0}));
  EXPECT_FALSE(branch({0, 3, 1}));
  EXPECT_FALSE(branch({7, 0})) << "an unknown kind is false";
}

TEST_F(BattleCommandsTest, AnimationWaitsTwiceItsFramesAndEndBattleAborts) {
  Run({Line(ShowBattleAnimationInBattle, 0, {1, -1, 1}), Line(EndBattle)});
  EXPECT_EQ(battle.monsters.AnimTarget, atAllMonsters);
  // 20 frames twice gives 40. The running frame already counted one, leaving 39. `EndBattle` waits
  // behind the animation.
  EXPECT_EQ(scripter.WaitFrames, 39) << "twice its 20 frames, one already counted";
  EXPECT_EQ(battle.aborts, 0);
  // With the wait cleared, the next frame reaches `EndBattle`, which aborts once.
  scripter.WaitFrames = 0;
  scripter.RunBattleFrame();
  EXPECT_EQ(battle.aborts, 1);
  Run({Line(ChangeBattleBackground, 0, {}, "Night")});
  EXPECT_EQ(battle.backdrop, "Night");
}

TEST_F(BattleCommandsTest, OutsideABattleTheBattleCommandsDoNothing) {
  // With `InBattle` false, each command is skipped: the slime keeps its full 50 HP and nothing is
  // aborted or renamed.
  battle.running = false;
  Run({Line(ChangeMonsterHp, 0, {0, 1, 0, 30, 1}), Line(EndBattle), Line(ChangeBattleBackground, 0, {}, "X")});
  EXPECT_EQ(Slime().Hp, 50);
  EXPECT_EQ(battle.aborts, 0);
  EXPECT_EQ(battle.backdrop, "");
}

TEST_F(BattleCommandsTest, TroopPageConditions) {
  using T = TLcfBattleEventTrigger;
  T t;
  // A trigger with no flag set never holds.
  EXPECT_FALSE(scripter.PageConditionsHold(t)) << "no flag: never";
  t.Flags = T::kTurn;
  t.TurnStart = 0;
  EXPECT_TRUE(scripter.PageConditionsHold(t));
  game.battlers.party.CountTurn();
  // Counting a turn moves past turn 0, so the same trigger no longer holds.
  EXPECT_FALSE(scripter.PageConditionsHold(t));
  t.Flags = T::kVariable;
  t.VariableID = 2;
  t.VariableValue = 5;
  game.system.SetVariable(2, 5);
  EXPECT_TRUE(scripter.PageConditionsHold(t)) << "at least the value";
  t.Flags = T::kMonsterHp;
  t.MonsterIndex = 0;
  t.MonsterHpMin = 0;
  t.MonsterHpMax = 50;
  // At its full 50 HP the slime fails this range and at 25 it passes. Index 5 lies past the
  // troop's two members.
  EXPECT_FALSE(scripter.PageConditionsHold(t));
  Slime().Hp = 25;
  EXPECT_TRUE(scripter.PageConditionsHold(t));
  t.MonsterIndex = 5;
  EXPECT_FALSE(scripter.PageConditionsHold(t)) << "a missing monster";
}

TEST_F(BattleCommandsTest, PagesAboveAHundredAreFollowedToo) {
  TLcfMonGroupItem& troop = game.database->MonGroups.Get(1);
  troop.BattlePages.Clear();
  TLcfBattleEventPageItem& page = troop.BattlePages.FindOrCreate(150);
  page.Trigger.Flags = TLcfBattleEventTrigger::kTurn;
  page.Script.Clear();
  page.Script.Add(Line(Wait, 0, {1}));
  EXPECT_TRUE(scripter.StartBattlePage(troop));
  // Clearing drops the page just started, so the next call depends only on `Executed`, which lists
  // pages run in this turn by id.
  scripter.Clear();
  scripter.Executed.push_back(150);
  EXPECT_FALSE(scripter.StartBattlePage(troop)) << "page 150 ran in this turn";
  scripter.ForgetExecutedPages();
  EXPECT_TRUE(scripter.StartBattlePage(troop));
}

}  // namespace
}  // namespace kestel
