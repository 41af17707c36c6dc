// Message commands through the map interpreter and the real message window: reusing the window
// for a following message, text and choices sharing a window when they fit, the separate cancel
// case, number input, the inn (free and paid), and key input with its wait mode.
#include <gtest/gtest.h>

#include "interpreter/InterpreterFixture.h"

namespace kestel {
namespace {

using enum EventCode;
using testing::Line;
using testing::Script;
namespace vk = platform::vk;

class MessageCommandsTest : public ::testing::Test, public testing::TestInterpreter {
protected:
  static TLcfEventScriptLine Mark(int indent, int value) { return Line(MessageOptions, indent, {0, value, 0, 0}); }
  int Marked() const { return system.MessagePosition; }

  void Start(const TLcfEventScriptList& script) {
    scripter.StartScript(0, script);
    FieldFrame();
  }
  // Types the page out, then taps a key and runs the frame in which the window acts on it.
  void Answer(int key) {
    UntilTyped();
    Tap(key);
    FieldFrame();
  }
  // Choice lines as the window stores them.
  static std::string Choice(const std::string& text) { return "  " + text; }
};

TEST_F(MessageCommandsTest, AMessageRightAfterAnotherKeepsTheWindowOpen) {
  Start(Script({Line(ShowMessage, 0, {}, "first"), Line(ShowMessage, 0, {}, "second")}));
  EXPECT_LT(window.OpenState, TLcfWindow::kOpened);  // the first message opens with animation
  Answer(vk::Return);
  EXPECT_EQ(window.Lines(), std::vector<std::string>{"second"});
  EXPECT_TRUE(window.IsReady());  // no closing, no second opening
}

TEST_F(MessageCommandsTest, AMessageAfterAWaitOpensTheWindowAgain) {
  Start(Script({Line(ShowMessage, 0, {}, "first"), Line(Wait, 0, {1}), Line(ShowMessage, 0, {}, "second")}));
  Answer(vk::Return);
  // The window closes during the wait and the next message opens it anew, with animation.
  bool closing = false;
  for (int f = 0; f < 30 && window.Lines() != std::vector<std::string>{"second"}; ++f) {
    closing |= window.CloseState > 0;
    FieldFrame();
  }
  EXPECT_TRUE(closing);
  EXPECT_EQ(window.Lines(), std::vector<std::string>{"second"});
  EXPECT_EQ(window.OpenState, 1);
}

TEST_F(MessageCommandsTest, ChoicesShareTheTextsWindowOnlyWhenTheyFit) {
  struct Row {
    int textLines;
    int cancelMode;
    std::vector<int> cases;
    bool shared;
  } rows[] = {
      {2, 0, {0, 1}, true},
      {2, 0, {0, 1, 2}, false},
      {1, 0, {0, 1, 2, 3}, false},
      {1, 5, {0, 1, 2, 4}, true},      // the separate cancel case takes no line
      {1, 5, {0, 1, 2, 3, 4}, false},  // four options and the cancel case count as four
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.cases) + " mode " + std::to_string(row.cancelMode));
    TLcfEventScriptList script;
    script.Add(Line(ShowMessage, 0, {}, "text 1"));
    for (int i = 2; i <= row.textLines; ++i) script.Add(Line(MessageLine, 0, {}, "text " + std::to_string(i)));
    script.Add(Line(ShowChoices, 0, {row.cancelMode}));
    for (int c : row.cases) {
      script.Add(Line(ChoiceCase, 0, {c}, "option " + std::to_string(c)));
      script.Add(Mark(1, 2));
    }
    script.Add(Line(ChoicesEnd));
    script.Add(Line(EndOfScript));
    window.Release();
    Start(script);

    const int shownChoices = row.cancelMode == 5 && row.cases.back() == 4 ? static_cast<int>(row.cases.size()) - 1
                                                                          : static_cast<int>(row.cases.size());
    EXPECT_EQ(window.LineCount(), row.textLines + (row.shared ? shownChoices : 0));
    EXPECT_EQ(scripter.Top()->LineIndex, row.textLines + (row.shared ? 1 : 0));
    if (row.shared) {
      EXPECT_EQ(window.Lines()[static_cast<size_t>(row.textLines)], Choice("option 0"));
      EXPECT_EQ(window.CancelChoice, row.cancelMode);
      continue;
    }
    // The choices come in a window of their own once the text is answered.
    Answer(vk::Return);
    FieldFrames(10);
    EXPECT_EQ(window.LineCount(), shownChoices);
    EXPECT_EQ(window.Lines()[0], Choice("option 0"));
  }
}

TEST_F(MessageCommandsTest, TheChosenCaseRunsAndCancelModeFiveEntersTheCancelCase) {
  const TLcfEventScriptList script =
      Script({Line(ShowMessage, 0, {}, "pick"), Line(ShowChoices, 0, {5}), Line(ChoiceCase, 0, {0}, "a"), Mark(1, 0),
              Line(ChoiceCase, 0, {1}, "b"), Mark(1, 1), Line(ChoiceCase, 0, {4}), Mark(1, 2), Line(ChoicesEnd),
              Line(Wait, 0, {10})});
  for (const auto& [key, marked] : {std::pair{vk::Return, 0}, {vk::Escape, 2}}) {
    SCOPED_TRACE(key);
    system.MessagePosition = 1;
    window.Release();
    Start(script);
    Answer(key);
    FieldFrames(2);
    EXPECT_EQ(Marked(), marked);
  }
}

TEST_F(MessageCommandsTest, NumberInputJoinsATextThatLeavesALine) {
  Start(Script({Line(ShowMessage, 0, {}, "how many?"), Line(NumberInput, 0, {3, 7})}));
  EXPECT_EQ(window.NumberDigits, 3);
  EXPECT_EQ(window.NumberVariable, 7);
  EXPECT_EQ(scripter.Top()->LineIndex, 2);

  window.Release();
  Start(Script({Line(ShowMessage, 0, {}, "1"), Line(MessageLine, 0, {}, "2"), Line(MessageLine, 0, {}, "3"),
                Line(MessageLine, 0, {}, "4"), Line(NumberInput, 0, {3, 7})}));
  EXPECT_EQ(window.NumberDigits, 0);
  EXPECT_EQ(scripter.Top()->LineIndex, 4);
}

TEST_F(MessageCommandsTest, AFreeInnRestsAtOnceAndEntersTheStayCase) {
  battlers.party.Gold = 50;
  Start(Script({Line(Inn, 0, {0, 0}), Line(StayCase), Mark(1, 0), Line(NoStayCase), Mark(1, 1),
                Line(InnCasesEnd)}));
  EXPECT_EQ(field.rests, 1);
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(battlers.party.Gold, 50);
  EXPECT_FALSE(window.Exists());
}

TEST_F(MessageCommandsTest, APaidInnAsksWithTheGoldShownAndTakesThePriceOnStay) {
  TLcfVocabulary& words = database->Vocabulary;
  words.SetText(80, "A night is ");
  words.SetText(81, ".");
  words.SetText(82, "Stay?");
  words.SetText(83, "Stay");
  words.SetText(84, "Leave");
  words.SetText(95, "G");
  const TLcfEventScriptList script = Script({Line(Inn, 0, {0, 30}), Line(StayCase), Mark(1, 0), Line(NoStayCase),
                                             Mark(1, 1), Line(InnCasesEnd), Line(Wait, 0, {10})});
  battlers.party.Gold = 20;
  Start(script);
  EXPECT_EQ(window.Lines(), (std::vector<std::string>{"\\$A night is \x01" "30G.", "Stay?", Choice("\\C[3]Stay"),
                                                      Choice("\\C[0]Leave")}));
  EXPECT_TRUE(window.InnCheck);
  Answer(vk::Escape);  // cancel answers the second choice
  FieldFrames(10);
  EXPECT_EQ(Marked(), 1);
  EXPECT_EQ(field.rests, 0);

  battlers.party.Gold = 50;
  window.Release();
  Start(script);
  EXPECT_EQ(window.Lines()[2], Choice("\\C[0]Stay"));
  Answer(vk::Return);
  FieldFrames(10);
  EXPECT_EQ(field.rests, 1);
  EXPECT_EQ(battlers.party.Gold, 20);
  EXPECT_EQ(Marked(), 0);
}

TEST_F(MessageCommandsTest, KeyInputInWaitModeTakesOnlyAcceptedKeysPressedAfterIt) {
  // Variable 1; wait; decision only.
  Key(vk::Return, true);  // already down when the command runs
  Start(Script({Line(KeyInput, 0, {1, 1, 0, 1, 0}), Line(Wait, 0, {10})}));
  Key(vk::Return, false);
  EXPECT_TRUE(scripter.WaitKey);
  Tap(vk::Down);
  FieldFrame();
  EXPECT_EQ(system.Variable(1), 0);
  EXPECT_TRUE(scripter.WaitKey);
  Tap(vk::Return);
  FieldFrame();
  EXPECT_EQ(system.Variable(1), 5);
  EXPECT_FALSE(scripter.WaitKey);
}

TEST_F(MessageCommandsTest, KeyCodesFollowTheirOrderAndLaterKeysWin) {
  struct Row {
    TKeyReadMode mode;
    bool directions, decision, cancel;
    std::vector<int> keys;
    int code;
  } rows[] = {
      {TKeyReadMode::Wait, true, false, false, {vk::Down, vk::Up}, 4},
      {TKeyReadMode::Wait, true, false, false, {vk::Down, vk::Left}, 2},
      {TKeyReadMode::Wait, true, true, true, {vk::Right, vk::Return, vk::Escape}, 6},
      {TKeyReadMode::Wait, true, true, false, {vk::Right, vk::Return, vk::Escape}, 5},
      {TKeyReadMode::Wait, false, true, false, {vk::Up}, 0},
      {TKeyReadMode::Held, true, false, false, {vk::Right}, 3},
      {TKeyReadMode::Held, true, true, false, {vk::Down, vk::Return}, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.keys));
    input->Reset();
    scripter.KeyDirections = row.directions;
    scripter.KeyDecision = row.decision;
    scripter.KeyCancel = row.cancel;
    for (int k : row.keys) Key(k, true);
    input->UpdateInput();
    EXPECT_EQ(scripter.ReadKeyCode(row.mode), row.code);
    for (int k : row.keys) Key(k, false);
  }
  // Without waiting the held keys are stored at once.
  Key(vk::Left, true);
  input->UpdateInput();
  scripter.StartScript(0, Script({Line(KeyInput, 0, {2, 0, 1, 0, 0})}));
  scripter.RunMapFrame();
  EXPECT_EQ(system.Variable(2), 2);
}

}  // namespace
}  // namespace kestel
