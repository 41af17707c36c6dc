// Message, choice, number-input, inn and key-input commands.
#include "interpreter/MessageCommands.h"

#include <string>

#include "battlers/LGD_PartyInfo.h"
#include "common/Error.h"
#include "data/DataBaseObj.h"
#include "game/LGD_System.h"
#include "interpreter/FlowCommands.h"
#include "interpreter/LGD_Scripter.h"
#include "presentation/MessageWindow.h"
#include "world/LGD_Map.h"

namespace kestel {
namespace message {

namespace {

constexpr int kPageLines = 4;
// Cancel mode whose cancel key enters a case of its own, which the window does not show.
constexpr int32_t kSeparateCancelCase = 5;
// Choice cases above this index are not shown (the separate cancel case).
constexpr int32_t kLastShownChoice = 3;
// Inn answers and their colour prefixes; the stay choice is greyed when the gold does not reach.
constexpr int32_t kInnCancelChoice = 2;
constexpr const char* kNormalColor = "\\C[0]";
constexpr const char* kUnaffordableColor = "\\C[3]";
// Drawn as a narrow gap between the greeting and the price.
constexpr char kNarrowGap = '\x01';
constexpr int kCurrencyWord = 95;

TLcfMessageWindow& Window(const TCommandStep& step) { return step.Game.Message; }

// Open and not closing: a page can take more.
bool WindowOpen(const TLcfMessageWindow& window) { return window.Exists() && window.CloseState == 0; }

// A new page that may show the face.
void StartPage(const TCommandStep& step) {
  step.Game.System.FaceAllowed = 1;
  Window(step).PrepareMessage();
}

const TLcfEventScriptLine* NextLine(const TCommandStep& step) {
  return step.Frame.Script.Lines(step.Frame.LineIndex);
}

// Calls `f` for each line of the choice structure that begins after `first` at `indent`: the
// lines of that indent until one of a shallower indent; deeper lines (case bodies) are passed.
template <class F>
void ForEachCaseLine(const TLcfgScriptData& frame, int32_t first, int32_t indent, F&& f) {
  const auto& lines = frame.Script.All();
  for (size_t i = static_cast<size_t>(std::max(first, 0)); i < lines.size(); ++i) {
    if (lines[i].Indent < indent) return;
    if (lines[i].Indent == indent && !f(lines[i])) return;
  }
}

// The lines the choices of the show-choices line at `index` take in the window.
int ShownChoiceLines(const TLcfgScriptData& frame, int32_t index) {
  const TLcfEventScriptLine& choices = *frame.Script.Lines(index);
  int count = 0;
  ForEachCaseLine(frame, index + 1, choices.Indent, [&](const TLcfEventScriptLine& line) {
    if (line.Code != CodeNumber(EventCode::ChoiceCase)) return false;
    ++count;
    return true;
  });
  if (choices.Param(0) == kSeparateCancelCase) --count;
  return count;
}

// Runs the line after the current one as part of this command, stepping past it.
void RunNextLineNow(const TCommandStep& step, void (*handler)(const TCommandStep&)) {
  const TLcfEventScriptLine& line = *NextLine(step);
  ++step.Frame.LineIndex;
  handler(TCommandStep{step.Scripter, step.Game, step.Frame, line});
}

}  // namespace

void ShowMessage(const TCommandStep& step) {
  TLcfMessageWindow& window = Window(step);
  StartPage(step);
  window.AddLine(step.Line.Text);
  for (const TLcfEventScriptLine* next = NextLine(step); next && next->Code == CodeNumber(EventCode::MessageLine);
       next = NextLine(step)) {
    window.AddLine(next->Text);
    ++step.Frame.LineIndex;
  }
  step.Scripter.WaitMessage = 1;
  // Choices or a number input that fit below the text share its window.
  const TLcfEventScriptLine* next = NextLine(step);
  if (!next) return;
  if (next->Code == CodeNumber(EventCode::ShowChoices)) {
    if (ShownChoiceLines(step.Frame, step.Frame.LineIndex) + window.LineCount() <= kPageLines)
      RunNextLineNow(step, ShowChoices);
  } else if (next->Code == CodeNumber(EventCode::NumberInput) && window.LineCount() < kPageLines) {
    RunNextLineNow(step, NumberInput);
  }
}

void ShowChoices(const TCommandStep& step) {
  TLcfMessageWindow& window = Window(step);
  if (!WindowOpen(window)) StartPage(step);
  window.CancelChoice = step.Line.Param(0);
  ForEachCaseLine(step.Frame, step.Frame.LineIndex, step.Line.Indent, [&](const TLcfEventScriptLine& line) {
    if (line.Code != CodeNumber(EventCode::ChoiceCase) || line.Param(0) > kLastShownChoice) return false;
    window.AddChoice(line.Text);
    return true;
  });
  step.Scripter.WaitMessage = 1;
  // The window writes the chosen index here (cancel: the cancel mode - 1).
  window.ChoiceResult = step.Frame.Branch(step.Line.Indent);
}

void ChoiceCase(const TCommandStep& step) { EnterCase(step, step.Line.Param(0)); }

void NumberInput(const TCommandStep& step) {
  TLcfMessageWindow& window = Window(step);
  if (!WindowOpen(window)) StartPage(step);
  window.NumberDigits = step.Line.Param(0);
  window.NumberVariable = step.Line.Param(1);
  step.Scripter.WaitMessage = 1;
}

void MessageOptions(const TCommandStep& step) {
  TLcfgSystem& system = step.Game.System;
  system.MessageTransparent = step.Line.Param(0);
  system.MessagePosition = step.Line.Param(1);
  system.MessageAvoidPlayer = step.Line.Param(2) != 0;
  system.MessageEventsMove = step.Line.Param(3) != 0;
}

void MessageFace(const TCommandStep& step) {
  TLcfgSystem& system = step.Game.System;
  system.FaceName = step.Line.Text;  // empty: no face
  system.FaceIndex = step.Line.Param(0);
  system.FaceRight = step.Line.Param(1);
  system.FaceFlipped = step.Line.Param(2) != 0;
  system.RefreshFace();
}

void Inn(const TCommandStep& step) {
  TLcfMessageWindow& window = Window(step);
  const int32_t price = step.Line.Param(1);
  uint8_t* answer = step.Frame.Branch(step.Line.Indent);
  if (price == 0) {
    // No question: the next step rests at once and the stay case follows.
    window.InnCheck = true;
    window.InnPrice = 0;
    window.ChoiceResult = answer;
    if (answer) *answer = 0;
    return;
  }
  if (!step.Game.Database) throw Error("the database is not loaded");
  const TLcfVocabulary& words = step.Game.Database->Vocabulary;
  const TLcfVocabularyInn* texts = words.InnTexts(step.Line.Param(0));
  static const std::string kNone;
  const std::string& greeting = texts ? texts->Greeting() : kNone;
  const std::string& afterPrice = texts ? texts->AfterPrice() : kNone;
  const std::string& question = texts ? texts->Question() : kNone;
  StartPage(step);
  // The leading "\$" shows the gold window.
  window.AddLine("\\$" + greeting + kNarrowGap + std::to_string(price) + words.Text(kCurrencyWord) + afterPrice);
  if (!question.empty()) window.AddLine(question);
  const bool affordable = step.Game.Party.Gold >= price;
  window.AddChoice((affordable ? kNormalColor : kUnaffordableColor) + (texts ? texts->Stay() : kNone));
  window.AddChoice(kNormalColor + (texts ? texts->Leave() : kNone));
  window.CancelChoice = kInnCancelChoice;
  window.InnCheck = true;
  window.InnPrice = price;
  step.Scripter.WaitMessage = 1;
  window.ChoiceResult = answer;
}

void StayCase(const TCommandStep& step) { EnterCase(step, 0); }

void NoStayCase(const TCommandStep& step) { EnterCase(step, 1); }

void KeyInput(const TCommandStep& step) {
  TLcfgBaseScripter& s = step.Scripter;
  s.KeyVariable = step.Line.Param(0);
  s.KeyDirections = step.Line.Param(2) != 0;
  s.KeyDecision = step.Line.Param(3) != 0;
  s.KeyCancel = step.Line.Param(4) != 0;
  if (step.Line.Param(1) != 0) {
    // Waits from the next frame on: a key already down now does not answer.
    s.WaitKey = 1;
    s.LatchInput();
    return;
  }
  step.Game.System.SetVariable(s.KeyVariable, s.ReadKeyCode(TKeyReadMode::Held));
  step.Game.Map.RefreshAllEvents();
}

}  // namespace message
}  // namespace kestel
