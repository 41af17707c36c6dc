// The interpreter core: the per-frame line cap, waits, branches by indent, labels and loops,
// calls with their depth limit, the parallel drivers, the map interpreter's event search and
// hand-overs, F10 in a test play, and the saved state with its edit-count rule.
#include <gtest/gtest.h>

#include "common/Error.h"
#include "interpreter/CommandTable.h"
#include "interpreter/InterpreterFixture.h"

namespace kestel {
namespace {

using enum EventCode;
using testing::Line;
using testing::Script;

class ScripterTest : public ::testing::Test, public testing::TestInterpreter {
protected:
  // A marker line: sets the message position, so a test sees which lines ran.
  static TLcfEventScriptLine Mark(int indent, int value) { return Line(MessageOptions, indent, {0, value, 0, 0}); }
  int Marked() const { return system.MessagePosition; }

  void Run(const TLcfEventScriptList& script) {
    scripter.StartScript(0, script);
    scripter.RunMapFrame();
  }
};

TEST_F(ScripterTest, ALoopWithoutAWaitRunsTheLineCapEachFrameAndGoesOn) {
  // One loop head, then rounds of three lines: 10000 lines end just before a round's first
  // line, 20000 one line into a round.
  const TLcfEventScriptList script =
      Script({Line(Loop), Line(Label, 1, {1}), Line(Label, 1, {2}), Line(LoopEnd)});
  Run(script);
  ASSERT_TRUE(scripter.IsRunning());
  EXPECT_EQ(scripter.Top()->LineIndex, 1);
  scripter.RunMapFrame();
  EXPECT_EQ(scripter.Top()->LineIndex, 2);

  // The parallel driver keeps the same cap.
  TLcfgRegularScripter parallel(context);
  parallel.StartScript(0, script);
  parallel.RunParallelFrame();
  EXPECT_EQ(parallel.Top()->LineIndex, 1);
}

TEST_F(ScripterTest, AWaitHoldsTheScriptForItsFramesAndAtLeastOne) {
  for (const auto& [tenths, frames] : {std::pair{1, 6}, {0, 1}, {-3, 1}}) {
    SCOPED_TRACE(tenths);
    system.MessagePosition = 2;
    Run(Script({Line(Wait, 0, {tenths}), Mark(0, 0)}));
    for (int f = 1; f < frames; ++f) scripter.RunMapFrame();
    EXPECT_EQ(Marked(), 2);
    scripter.RunMapFrame();
    EXPECT_EQ(Marked(), 0);
  }
}

TEST_F(ScripterTest, BranchesEnterTheMatchingCaseAndSkipTheOthers) {
  system.SetSwitch(3, true);
  system.SetVariable(4, 10);
  system.SetVariable(5, 12);
  struct Row {
    std::vector<int32_t> condition;
    int marked;  // 0 the branch, 1 the else branch
  } rows[] = {
      {{0, 3, 0}, 0},            // switch 3 is on
      {{0, 3, 1}, 1},            // switch 3 is off
      {{0, 9, 1}, 0},            // switch 9 (beyond the stored ones) is off
      {{1, 4, 0, 10, 0}, 0},     // variable 4 == 10
      {{1, 4, 1, 5, 4}, 0},      // variable 4 < variable 5
      {{1, 4, 1, 5, 1}, 1},      // variable 4 >= variable 5
      {{1, 4, 0, 10, 6}, 1},     // an unknown operator is false
      {{3, 0, 0}, 0},            // gold >= 0
      {{8}, 1},                  // not started by the action key
      {{6, 10001, 2}, 0},        // the player faces down
      {{42}, 1},                 // unknown kind
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.condition));
    system.MessagePosition = 2;
    Run(Script({Line(ConditionalBranch, 0, row.condition), Mark(1, 0), Line(ElseBranch), Mark(1, 1),
                Line(BranchEnd)}));
    EXPECT_EQ(Marked(), row.marked);
    EXPECT_FALSE(scripter.IsRunning());
  }
}

TEST_F(ScripterTest, JumpsGoToTheFirstMatchingLabelAndAMissingOneIsPassed) {
  Run(Script({Line(JumpToLabel, 0, {5}), Mark(0, 0), Line(Label, 0, {5}), Line(Wait, 0, {1})}));
  EXPECT_EQ(Marked(), 2);
  EXPECT_EQ(scripter.Top()->LineIndex, 4);
  Run(Script({Line(JumpToLabel, 0, {9}), Mark(0, 1), Line(Label, 0, {5})}));
  EXPECT_EQ(Marked(), 1);
}

TEST_F(ScripterTest, BreakLeavesAtTheFirstLoopEndThatFollows) {
  // A break placed before an inner loop continues after the inner loop's end, inside the
  // outer loop; the wait then holds the script there.
  Run(Script({Line(Loop), Line(BreakLoop, 1), Line(Loop, 1), Mark(2, 1), Line(LoopEnd, 1), Mark(1, 0),
              Line(Wait, 1, {1}), Line(LoopEnd)}));
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(scripter.Top()->LineIndex, 7);
  // Without a loop end the break stops on the end line.
  system.MessagePosition = 2;
  Run(Script({Line(BreakLoop), Mark(0, 1)}));
  EXPECT_EQ(Marked(), 2);
  EXPECT_FALSE(scripter.IsRunning());
}

TEST_F(ScripterTest, CalledScriptsRunOnTopAndReturnToTheNextLine) {
  TLcfCommonEventItem& common = database->CommonEvents.Get(1);
  common.Script = Script({Mark(0, 0), Line(Wait, 0, {0})});
  TLcfEventItem& e = AddEvent(4, 4);
  AddPage(e).Script = Script({Line(Wait, 0, {1})});
  Load();
  Run(Script({Line(CallEvent, 0, {0, 1}), Mark(0, 1), Line(CallEvent, 0, {1, 1, 2})}));
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(scripter.Stack.Count(), 2);
  scripter.RunMapFrame();
  EXPECT_EQ(Marked(), 1);
  ASSERT_EQ(scripter.Stack.Count(), 2);
  EXPECT_EQ(scripter.Top()->EventId, 1);
  EXPECT_EQ(scripter.Top()->LineIndex, 1);

  // Event and page from variables.
  system.SetVariable(1, 1);
  system.SetVariable(2, 7);
  try {
    Run(Script({Line(CallEvent, 0, {2, 1, 2})}));
    FAIL();
  } catch (const Error& error) {
    EXPECT_EQ(error.Message(), "Invalid Event Page");
  }
}

TEST_F(ScripterTest, ACommonEventCalledByAMapEventActsForThatEvent) {
  TLcfCommonEventItem& common = database->CommonEvents.Get(1);
  common.Script = Script({Line(Wait, 0, {1}), Line(EraseEvent)});
  TLcfEventItem& e = AddEvent(2, 2);
  e.Pages.Items(0)->Script = Script({Line(CallEvent, 0, {0, 1})});
  Load();
  scripter.StartScript(1, Event(1).ActivePage()->Script);
  scripter.RunMapFrame();
  ASSERT_EQ(scripter.Stack.Count(), 2);
  EXPECT_EQ(scripter.Top()->EventId, 1);
  for (int frame = 0; frame < 6; ++frame) scripter.RunMapFrame();
  EXPECT_FALSE(Event(1).Active);
  // Called from a script of no event, it has none.
  Run(Script({Line(CallEvent, 0, {0, 1})}));
  ASSERT_EQ(scripter.Stack.Count(), 2);
  EXPECT_EQ(scripter.Top()->EventId, 0);
}

TEST_F(ScripterTest, RecursionFailsOnceTheStackPassesTheLimit) {
  TLcfEventItem& e = AddEvent(2, 2);
  e.Pages.Items(0)->Script = Script({Line(CallEvent, 0, {1, 10005, 1})});
  Load();
  scripter.StartScript(1, Event(1).ActivePage()->Script);
  try {
    scripter.RunMapFrame();
    FAIL();
  } catch (const Error& error) {
    EXPECT_EQ(error.Message(), "Events Call Limit Exceeded");
  }
  EXPECT_EQ(scripter.Stack.Count(), TLcfgBaseScripter::kMaxFrames + 1);
}

TEST_F(ScripterTest, AParallelScriptStartsOverAfterEndingAndStopsWhenErased) {
  TLcfgRegularScripter parallel(context);
  parallel.StartScript(0, Script({Mark(0, 0), Line(EndEventProcessing), Mark(0, 1)}));
  for (int frame = 0; frame < 2; ++frame) {
    system.MessagePosition = 2;
    parallel.RunParallelFrame();
    EXPECT_EQ(Marked(), 0);
    ASSERT_TRUE(parallel.IsRunning());
    EXPECT_EQ(parallel.Top()->LineIndex, 0);
  }

  // A parallel page runs in its event's update; erasing the event stops it at once.
  TLcfEventItem& e = AddEvent(3, 3);
  TLcfEventPageItem& page = *e.Pages.Items(0);
  page.Trigger = ptParallel;
  page.Script = Script({Mark(0, 0), Line(EraseEvent), Mark(0, 1)});
  Load();
  system.MessagePosition = 2;
  Frame();
  EXPECT_EQ(Marked(), 0);
  EXPECT_FALSE(Event(1).Active);
  EXPECT_EQ(Event(1).ParallelScripter.Top()->LineIndex, 2);
}

TEST_F(ScripterTest, TheMapInterpreterTakesAutoStartsAndStartedEventsAndTurnsThemBack) {
  TLcfEventItem& inactive = AddEvent(5, 5);
  GiveScript(*inactive.Pages.Items(0));
  TLcfEventItem& talker = AddEvent(1, 0);  // right of the player, who stands at (0, 0)
  talker.Pages.Items(0)->Script = Script({Line(Wait, 0, {1})});
  talker.Pages.Items(0)->Direction = dLeft;
  Load();
  Event(1).Start();
  Event(1).Active = 0;
  Event(2).Direction = Event(2).Facing = dDown;
  Event(2).StartedByAction = 1;
  Event(2).Start();  // faces the player
  EXPECT_EQ(Event(2).Facing, dLeft);
  TLcfCommonEventItem common;
  common.Script = Script({Line(Wait, 0, {1})});
  commons.ready = &common;
  system.FaceName = "Someone";

  scripter.StartWaitingEvents();
  ASSERT_EQ(scripter.Stack.Count(), 2);
  EXPECT_EQ(scripter.Stack.Items(0)->EventId, 0);  // the common event lies below
  EXPECT_EQ(scripter.Top()->EventId, 2);
  EXPECT_EQ(scripter.Top()->StartedByAction, 1);
  EXPECT_FALSE(Event(1).Started);
  EXPECT_FALSE(Event(2).Started);
  EXPECT_TRUE(system.FaceName.empty());
  EXPECT_FALSE(map.MapInterpreterIdle());

  // The event's script ends as the only frame: it turns back and stops running.
  scripter.Clear();
  commons.ready = nullptr;
  Event(2).Start();
  scripter.RunMapFrame();
  system.FaceName = "Someone";
  for (int f = 0; f < 6; ++f) scripter.RunMapFrame();
  EXPECT_FALSE(scripter.IsRunning());
  EXPECT_EQ(Event(2).Facing, dDown);
  EXPECT_FALSE(Event(2).Running);
  EXPECT_TRUE(system.FaceName.empty());
}

TEST_F(ScripterTest, TheMapInterpreterHoldsForTheWindowAndVehicles) {
  Run(Script({Line(Wait, 0, {0}), Mark(0, 0)}));
  field.transition = true;
  scripter.RunMapFrame();
  EXPECT_EQ(Marked(), 2);
  field.transition = false;
  window.PrepareMessage();
  scripter.RunMapFrame();
  EXPECT_EQ(Marked(), 2);
  window.Close();  // closing: the script goes on
  scripter.RunMapFrame();
  EXPECT_EQ(Marked(), 0);
}

TEST_F(ScripterTest, PoolTextsFillPagesOfTheWindow) {
  for (const char* text : {"", "one", "two", "", "three"}) pool.Add(text);
  system.FaceAllowed = 1;
  scripter.RunMapFrame();
  EXPECT_EQ(window.Lines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(system.FaceAllowed, 0);
  EXPECT_TRUE(scripter.WaitMessage);
  scripter.RunMapFrame();  // the window is open
  EXPECT_EQ(pool.Count(), 1);
  window.Close();  // its first closing frame takes the next page
  scripter.RunMapFrame();
  EXPECT_EQ(window.Lines(), (std::vector<std::string>{"three"}));
}

TEST_F(ScripterTest, F10EndsOneFrameAFrameInATestPlay) {
  Run(Script({Line(Wait, 0, {10})}));
  scripter.Push(0, Script({Line(Wait, 0, {10})}));
  Key(platform::vk::F10, true);
  scripter.WaitFrames = 0;
  scripter.RunMapFrame();  // not a test play: the key means nothing
  EXPECT_EQ(scripter.Stack.Count(), 2);
  context.TestPlay = true;
  window.PrepareMessage();
  scripter.WaitFrames = 0;
  scripter.RunMapFrame();
  EXPECT_EQ(scripter.Stack.Count(), 1);
  EXPECT_EQ(window.CloseState, 1);
  scripter.RunMapFrame();
  EXPECT_FALSE(scripter.IsRunning());
}

TEST_F(ScripterTest, SavedStateLoadsBackOnlyAgainstTheSameMapEdit) {
  Run(Script({Line(ConditionalBranch, 2, {0, 1, 0}), Line(Wait, 2, {3})}));
  scripter.Push(4, Script({Line(Label)}), true);
  scripter.KeyVariable = 300;  // beyond one byte
  scripter.WaitKey = 1;
  TByteWriter w;
  scripter.SaveToStream(w);

  for (const bool sameEdit : {true, false}) {
    SCOPED_TRACE(sameEdit);
    TLcfgScripter loaded(context);
    loaded.SavedMapEditCount = map.MapUnit().EditCount + (sameEdit ? 0 : 1);
    TByteReader r(w.Bytes());
    loaded.LoadFromStream(r);
    if (!sameEdit) {
      EXPECT_FALSE(loaded.IsRunning());
      EXPECT_EQ(loaded.WaitFrames, 0);
      EXPECT_EQ(loaded.KeyVariable, 0);
      continue;
    }
    ASSERT_EQ(loaded.Stack.Count(), 2);
    const TLcfgScriptData& bottom = *loaded.Stack.Items(0);
    EXPECT_EQ(bottom.Script.All(), scripter.Stack.Items(0)->Script.All());
    EXPECT_EQ(bottom.LineIndex, 2);
    EXPECT_EQ(bottom.Branches, (std::vector<uint8_t>{0, 0, 1}));
    EXPECT_EQ(loaded.Top()->EventId, 4);
    EXPECT_EQ(loaded.Top()->StartedByAction, 1);
    EXPECT_EQ(loaded.WaitFrames, scripter.WaitFrames);
    EXPECT_EQ(loaded.KeyVariable, 300);
    EXPECT_TRUE(loaded.WaitKey);
    TByteWriter again;
    loaded.SaveToStream(again);
    EXPECT_EQ(again.Bytes(), w.Bytes());
  }

  // A key variable that fits is saved as the one byte the format holds.
  TLcfgScripter small;
  small.KeyVariable = 7;
  TByteWriter bytes;
  small.SaveToStream(bytes);
  const std::vector<uint8_t> chunk{22, 1, 7};
  EXPECT_NE(std::search(bytes.Bytes().begin(), bytes.Bytes().end(), chunk.begin(), chunk.end()), bytes.Bytes().end());
}

TEST_F(ScripterTest, EveryHandledCodeIsAKnownCommand) {
  for (const TCommandRow& row : CommandRows()) {
    EXPECT_NE(FindEventCommand(CodeNumber(row.Code)), nullptr) << CodeNumber(row.Code);
    EXPECT_EQ(FindCommandRow(CodeNumber(row.Code)), &row);
    EXPECT_EQ(CommandSupport(CodeNumber(row.Code)), row.Handler ? TCommandSupport::Runs : TCommandSupport::NotBuilt);
  }
  EXPECT_EQ(CommandSupport(31337), TCommandSupport::Unknown);
}

}  // namespace
}  // namespace kestel
