// Where a line ran: fatal errors raised by a line end with its place (map and event with its
// page, common event, troop with its battle page, the line from 1 with the editor's empty block
// ends counted, and the caller of a called event), whichever driver ran it; other exceptions pass
// untouched; a frame read from a save is recognised by its script. Command codes without a row
// are skipped with one warning each per run, naming where they first ran.
#include <gtest/gtest.h>

#include <functional>

#include "common/Error.h"
#include "data/LD_CmnEvent.h"
#include "interpreter/InterpreterFixture.h"
#include "interpreter/UnknownCommands.h"
#include "platform/Warning.h"
#include "world/LGD_CmnEvent.h"

namespace kestel {
namespace {

using enum EventCode;
using testing::Line;
using testing::Script;

// Calls a common event the database does not have: "Invalid Common Event".
TLcfEventScriptLine Fails() { return Line(CallEvent, 0, {0, 99}); }
TLcfEventScriptLine Calls(int commonEvent) { return Line(CallEvent, 0, {0, commonEvent}); }
TLcfEventScriptLine Empty(int indent = 0) { return Line(BlockEnd, indent); }
TLcfEventScriptLine Code(int32_t code) { return TLcfEventScriptLine{code, 0, "", {1, 2}}; }
// Sets the message position to 0, so a test sees that the line ran.
TLcfEventScriptLine Mark() { return Line(MessageOptions, 0, {0, 0, 0, 0}); }

class ScriptPlaceTest : public ::testing::Test, public testing::TestInterpreter {
protected:
  ScriptPlaceTest() {
    mapTree->FindOrCreate(1).Name = "Harbour";
    TLcfEventItem& door = AddEvent(1, 0);
    door.Name = "Door";
    door.Pages.Items(0)->Script = Script({Fails()});
    // Page 2 while switch 1 is on: line 4 fails, after an entered branch whose body is only the
    // editor's empty line.
    TLcfEventPageItem& second = AddPage(door);
    second.Condition.Flags = TLcfEventCondition::kSwitchA;
    second.Script = Script({Line(ConditionalBranch, 0, {0, 2, 1}), Empty(1), Line(BranchEnd), Fails()});
    Load();
  }

  TLcfCommonEventItem& Common(int id, const char* name, TLcfEventScriptList script) {
    TLcfCommonEventItem& common = database->CommonEvents.FindOrCreate(id);
    common.Clear();
    common.Name = name;
    common.Script = std::move(script);
    return common;
  }
  // Door's page 1 runs `script`, started as the action key starts it.
  void DoorRuns(const TLcfEventScriptList& script) {
    unit.Events.Get(1).Pages.Get(1).Script = script;
    Load();
    Event(1).Start();
  }

  // The text of the fatal error `run` raises.
  static std::string Fatal(const std::function<void()>& run) {
    try {
      run();
    } catch (const Error& e) {
      return e.what();
    }
    ADD_FAILURE() << "nothing was raised";
    return "";
  }
};

TEST_F(ScriptPlaceTest, AMapEventsLineNamesTheMapTheEventItsPageAndTheLine) {
  Event(1).Start();
  EXPECT_EQ(Fatal([&] { scripter.RunMapFrame(); }),
            "Invalid Common Event (Map0001 \"Harbour\", event 1 \"Door\", page 1, line 1)");

  scripter.Clear();
  system.SetSwitch(1, true);
  map.RefreshAllEvents();
  Event(1).Start();
  EXPECT_EQ(Fatal([&] { scripter.RunMapFrame(); }),
            "Invalid Common Event (Map0001 \"Harbour\", event 1 \"Door\", page 2, line 4)");
}

TEST_F(ScriptPlaceTest, AParallelPageAndEmptyNamesLeaveTheNameOut) {
  mapTree->Get(1).Name.clear();
  TLcfEventItem& lamp = AddEvent(5, 5);  // no name
  lamp.Pages.Items(0)->Trigger = ptParallel;
  lamp.Pages.Items(0)->Script = Script({Empty(), Fails()});
  Load();
  EXPECT_EQ(Fatal([&] { Frame(); }), "Invalid Common Event (Map0001, event 2, page 1, line 2)");
}

TEST_F(ScriptPlaceTest, CommonEventsAutoStartParallelAndCalled) {
  const TLcfCommonEventItem& rest = Common(4, "Rest", Script({Empty(), Fails()}));
  Common(5, "Stairs", Script({Calls(4)}));
  Common(6, "Tower", Script({Empty(), Calls(5)}));

  commons.ready = &rest;
  EXPECT_EQ(Fatal([&] { scripter.RunMapFrame(); }), "Invalid Common Event (common event 4 \"Rest\", line 2)");
  commons.ready = nullptr;

  scripter.Clear();
  database->CommonEvents.Get(4).Trigger = uint8_t(TCommonTrigger::Parallel);
  TLcfgCommonEvent list(database, system);
  list.Rebuild();
  list.ScriptContext = &context;
  EXPECT_EQ(Fatal([&] { list.ParallelStepAll(); }), "Invalid Common Event (common event 4 \"Rest\", line 2)");

  // Called: the line that failed, its caller, and below a deeper stack the event that began it.
  const struct {
    int called;
    const char* place;
  } kCalls[] = {
      {4, "common event 4 \"Rest\", line 2, called from Map0001 \"Harbour\", event 1 \"Door\", page 1, line 2"},
      {5, "common event 4 \"Rest\", line 2, called from common event 5 \"Stairs\", line 1, called from Map0001 "
          "\"Harbour\", event 1 \"Door\", page 1, line 2"},
      {6, "common event 4 \"Rest\", line 2, called from common event 5 \"Stairs\", line 1, ..., called from "
          "Map0001 \"Harbour\", event 1 \"Door\", page 1, line 2"},
  };
  for (const auto& c : kCalls) {
    SCOPED_TRACE(c.called);
    scripter.Clear();
    DoorRuns(Script({Empty(), Calls(c.called)}));
    EXPECT_EQ(Fatal([&] { scripter.RunMapFrame(); }), std::string("Invalid Common Event (") + c.place + ")");
  }
}

TEST_F(ScriptPlaceTest, ATroopsBattlePage) {
  TLcfMonGroupItem& troop = database->MonGroups.FindOrCreate(3);
  troop.Clear();  // page 1 sets no condition and never runs
  troop.Name = "Slimes";
  TLcfBattleEventPageItem& page = troop.BattlePages.Add();
  page.Trigger.Flags = TLcfBattleEventTrigger::kSwitchA;
  page.Script = Script({Fails()});
  system.SetSwitch(1, true);
  TLcfgBattleScripter battle(context);
  ASSERT_TRUE(battle.StartBattlePage(troop));
  EXPECT_EQ(Fatal([&] { battle.RunBattleFrame(); }),
            "Invalid Common Event (troop 3 \"Slimes\", battle page 2, line 1)");
}

// A scene call that fails with a file error, and the soft reset return to title raises.
struct FailingScenes : TSceneCalls {
  struct Reset {};
  void SetUpShop(int, int, std::vector<int>, uint8_t*) override {}
  void SetUpNameEntry(int, int, bool) override {}
  void SetUpSaveMenu() override { throw FileError("Save01.lsd", "cannot be written"); }
  void FadeOutCurrentScene(int) override {}
  void ReturnToTitle() override { throw Reset(); }
  void ReleaseResult(const TLcfgScriptData&) override {}
};

TEST_F(ScriptPlaceTest, ErrorsKeepTheirKindAndTextOthersPassUntouched) {
  FailingScenes scenes;
  context.Scenes = &scenes;
  DoorRuns(Script({Line(SaveMenu)}));
  try {
    scripter.RunMapFrame();
    ADD_FAILURE() << "nothing was raised";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Path(), "Save01.lsd");
    EXPECT_EQ(e.Message(), "cannot be written");
    EXPECT_EQ(std::string(e.what()), "Save01.lsd: cannot be written (Map0001 \"Harbour\", event 1 \"Door\", page 1, line 1)");
  }

  scripter.Clear();
  DoorRuns(Script({Line(ReturnToTitle)}));
  EXPECT_THROW(scripter.RunMapFrame(), FailingScenes::Reset);

  // A place is given once: the innermost stays.
  Error error("Invalid Item");
  error.SetPlace("inner");
  error.SetPlace("outer");
  EXPECT_EQ(std::string(error.what()), "Invalid Item (inner)");
  EXPECT_EQ(error.Message(), "Invalid Item");
}

TEST_F(ScriptPlaceTest, AFrameReadFromASaveIsKnownByItsScript) {
  Common(4, "Rest", Script({Line(Wait, 0, {1}), Fails()}));
  system.SetSwitch(1, true);
  unit.Events.Get(1).Pages.Get(2).Script = Script({Line(Wait, 0, {1}), Calls(4)});
  Load();
  Event(1).Start();
  for (int f = 0; f < 10 && scripter.Stack.Count() < 2; ++f) scripter.RunMapFrame();
  ASSERT_EQ(scripter.Stack.Count(), 2);
  TByteWriter w;
  scripter.SaveToStream(w);

  TLcfgScripter loaded(context);
  TByteReader r(w.Bytes());
  loaded.LoadFromStream(r);
  ASSERT_EQ(loaded.Stack.Count(), 2);
  EXPECT_EQ(Fatal([&] {
              for (int f = 0; f < 10; ++f) loaded.RunMapFrame();
            }),
            "Invalid Common Event (common event 4 \"Rest\", line 2, called from Map0001 \"Harbour\", event 1 "
            "\"Door\", page 2, line 2)");
}

TEST_F(ScriptPlaceTest, UnknownCodesAreSkippedWithOneWarningEachARun) {
  std::vector<std::string> warnings;
  platform::WarningCapture capture([&](const std::string& text) { warnings.push_back(text); });
  TUnknownCommands unknown;
  context.UnknownCommands = &unknown;
  const TLcfEventScriptList script =
      Script({Code(1008), Code(3001), Empty(), Code(5004), Code(1008), Code(3001), Code(5004), Mark()});
  for (int run = 0; run < 2; ++run) {
    system.MessagePosition = 2;
    scripter.Clear();
    DoorRuns(script);
    scripter.RunMapFrame();
    EXPECT_EQ(system.MessagePosition, 0) << "the lines after them ran";
  }
  const std::string at = " is not known; its lines are skipped (first at Map0001 \"Harbour\", event 1 \"Door\", page 1, line ";
  EXPECT_EQ(warnings, (std::vector<std::string>{"command code 1008" + at + "1)", "command code 3001" + at + "2)",
                                                "command code 5004" + at + "4)"}));

  // A new run's memory warns again; without one nothing is said.
  warnings.clear();
  TUnknownCommands fresh;
  context.UnknownCommands = &fresh;
  scripter.Clear();
  DoorRuns(Script({Code(1008)}));
  scripter.RunMapFrame();
  context.UnknownCommands = nullptr;
  DoorRuns(Script({Code(1009)}));
  scripter.RunMapFrame();
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace kestel
