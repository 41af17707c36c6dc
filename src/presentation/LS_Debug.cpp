/*
 * Runs the test-play debug scene, where switches and variables are viewed and changed. Outside
 * test play each Step leaves at once. Otherwise the first Step after Reset or Leave lays out the
 * windows from Mode, Pages and RightCursor. After that, each frame updates the three windows and
 * passes input to the one active window: the left one picks a range or changes mode at either end,
 * the right one toggles a switch or opens the value editor, and the editor writes the variable.
 * Leave saves the right cursor, releases the windows and returns to battle or field.
 */
#include "presentation/LS_Debug.h"

#include <algorithm>
#include <cstdio>

#include "shell/GameContext.h"

namespace kestel {

namespace {

constexpr int kRanges = 10;

// snprintf cuts the text to 63 bytes, so a long switch or variable name is shortened.
std::string Format(const char* format, auto... values) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

TDebugMode Other(TDebugMode mode) { return mode == dmSwitches ? dmVariables : dmSwitches; }

// Index of the hundred that holds the last ID. For example, 250 IDs gives (249)/100 = 2, so the
// groups are 0 to 2. A count of 0 gives 0.
int LastGroup(int count) { return (count - 1) / 100; }

}  // namespace

// Windows ---------------------------------------------------------------------------------------

void TLcfDebugLeftWindow::Refresh() {
  TLcfWindow::Refresh();
  if (!Exists()) return;
  // 0x01 is the narrow gap.
  const char* format = Mode == dmSwitches ? "S\001[\001%.4d-%.4d\001]" : "V\001[\001%.4d-%.4d\001]";
  for (int i = 0; i < kRanges; ++i) {
    // For group 2, row 3, the range starts at 231 and is shown as 0231-0240. Ranges past the last
    // ID are still listed.
    const int first = Group * 100 + 10 * i + 1;
    DrawText(8, 8 + 16 * i, true, 0, Format(format, first, first + 9));
  }
  DrawItemArea(CursorIndex, true);
}

void TLcfDebugRightWindow::Refresh() {
  if (Exists() && Game.Database) {
    const int count = Mode == dmSwitches ? Game.Database->Switches.Count() : Game.Database->Variables.Count();
    // With 25 switches, page 2 shows 5 lines and page 3 shows none. The cursor is then pulled back
    // to the last line, or to 0.
    ItemCount = std::clamp(count - Page * 10, 0, kRanges);
    if (CursorIndex >= ItemCount) CursorIndex = std::max(0, ItemCount - 1);
  }
  TLcfWindow::Refresh();
  if (Exists()) DrawItemArea(CursorIndex, true);
}

void TLcfDebugRightWindow::DrawItem(int x, int y, int index) {
  // A missing database entry still shows its ID with an empty name.
  const int id = Page * 10 + index + 1;
  const TLcfGameDatabase& db = *Game.Database;
  if (Mode == dmSwitches) {
    const TLcfSwitchItem* item = db.Switches.Find(id);
    DrawText(8, y, false, 0, Format("%.4d:%s", id, item ? item->Name.c_str() : ""));
    DrawText(180, y, false, 0, Game.System.Switch(id) ? "[ ON ]" : "[\001OFF\001]");
  } else {
    const TLcfVariableItem* item = db.Variables.Find(id);
    DrawText(8, y, false, 0, Format("%.4d:%s", id, item ? item->Name.c_str() : ""));
    DrawText(168, y, false, 0, Format("%8d", Game.System.Variable(id)));
  }
}

void TLcfDebugValueWindow::Open(int32_t value) {
  negative_ = value < 0;
  // The magnitude is kept in 64 bits so that negating INT32_MIN gives 2147483648 instead of
  // overflowing.
  magnitude_ = value < 0 ? -int64_t{value} : value;
  Columns = kDigits + 1;
  Setup(120, 104, 94, 32, false);
  ColumnWidth = 12;
  ItemWidth = 6;
  ItemCount = kDigits + 1;
  Refresh();
  // Index 0 is the sign and index 6 is the ones digit, so editing starts on the ones digit.
  SetCursor(kDigits);
  SetActive(true);
}

std::string TLcfDebugValueWindow::Text() const {
  // Only the low six digits are shown, so 1234567 appears as "+234567".
  return (negative_ ? "-" : "+") + Format("%.6d", static_cast<int>(magnitude_ % 1000000));
}

void TLcfDebugValueWindow::DrawItem(int x, int y, int index) {
  DrawText(x, y, false, 0, Text().substr(static_cast<size_t>(index), 1));
}

void TLcfDebugValueWindow::Update() {
  TLcfWindow::Update();
  if (!IsReady() || !Active || !Game.Input) return;
  const uint16_t trigger = Game.Input->Trigger();
  // If up and down come in the same frame, up wins.
  const int change = trigger & ibUp ? 1 : trigger & ibDown ? -1 : 0;
  if (change == 0) return;
  if (CursorIndex == 0) {
    negative_ = !negative_;
  } else {
    // Digits above the sixth, which only a script can set, are kept as they are.
    int64_t place = 1;
    // Cursor 6 gives place 1 and cursor 1 gives place 100000.
    for (int i = CursorIndex; i < kDigits; ++i) place *= 10;
    const int64_t digit = magnitude_ / place % 10;
    // One digit wraps with no carry. For example, with 1234567 at the tens place: digit 6 plus 1
    // becomes 7, so magnitude goes to 1234577. A 9 plus 1 becomes 0, which subtracts 9 × place.
    magnitude_ += ((digit + change + 10) % 10 - digit) * place;
  }
  Game.System.PlaySound(TSystemSound::Cursor);
  Refresh();
  DrawItemArea(CursorIndex, true);
}

int32_t TLcfDebugValueWindow::Value() const {
  const int64_t v = negative_ ? -magnitude_ : magnitude_;
  // Flipping the sign of -2147483648 gives 2147483648, which is clamped to 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Scene -----------------------------------------------------------------------------------------

TLcfDebugScene::TLcfDebugScene(TGameContext& game)
    : TLcfScene(game), LeftWindow(game), RightWindow(game), ValueWindow(game) {}

// Mode, Pages and RightCursor survive, so the next Step calls Start and reopens the same view.
void TLcfDebugScene::Reset() {
  TLcfScene::Reset();
  LeftWindow.Release();
  RightWindow.Release();
  ValueWindow.Release();
  Entered = false;
}

int TLcfDebugScene::Count(TDebugMode mode) const {
  return mode == dmSwitches ? Game.Database->Switches.Count() : Game.Database->Variables.Count();
}

void TLcfDebugScene::RefreshWindows() {
  LeftWindow.Mode = RightWindow.Mode = Mode;
  LeftWindow.Group = Pages[Mode] / 10;
  RightWindow.Page = Pages[Mode];
  LeftWindow.Refresh();
  RightWindow.Refresh();
}

void TLcfDebugScene::Start() {
  Entered = true;
  LeftWindow.Setup(0, 32, 96, 176, false);
  LeftWindow.ItemCount = kRanges;
  RightWindow.Setup(96, 32, 224, 176, false);
  // The right cursor comes back from the last visit, and RefreshWindows then clamps it to the item
  // count.
  RightWindow.CursorIndex = RightCursor;
  RefreshWindows();
  LeftWindow.SetCursor(Pages[Mode] % 10);
  LeftWindow.SetActive(true);
}

void TLcfDebugScene::Leave() {
  // The right window's cursor belongs to this visit only after Start has run.
  if (Entered) RightCursor = RightWindow.CursorIndex;
  LeftWindow.Release();
  RightWindow.Release();
  ValueWindow.Release();
  Entered = false;
  // A non-empty monster list means a battle is running.
  const bool inBattle = !Game.SaveData.World().Monsters().empty();
  Game.System.SceneId = inBattle ? sidBattle : sidField;
  // Switches may have changed.
  if (Game.RefreshMapEvents) Game.RefreshMapEvents();
}

void TLcfDebugScene::StepLeft() {
  TLcfgSystem& system = Game.System;
  // Left and right pick the group, but up and down move the cursor within it; this keeps the group
  // and takes the new block. For example, 23 with the cursor at 7 becomes 27.
  if (LeftWindow.CursorIndex != Pages[Mode] % 10) {
    Pages[Mode] = Pages[Mode] / 10 * 10 + LeftWindow.CursorIndex;
    RefreshWindows();
  }
  const uint16_t trigger = Game.Input->Trigger(), pressed = Game.Input->Pressed();
  const int group = Pages[Mode] / 10, block = Pages[Mode] % 10;
  if (trigger & (ibRight | ibLeft)) {
    system.PlaySound(TSystemSound::Cursor);
    if (trigger & ibRight) {
      // Going right past the last group moves to the other mode at group 0 with the same block.
      // Going left from group 0 moves to the other mode's last group; with 250 variables that is
      // 20 + block.
      if (group < LastGroup(Count(Mode))) {
        Pages[Mode] += 10;
      } else {
        Mode = Other(Mode);
        Pages[Mode] = block;
      }
    } else if (group > 0) {
      Pages[Mode] -= 10;
    } else {
      Mode = Other(Mode);
      Pages[Mode] = std::max(0, LastGroup(Count(Mode))) * 10 + block;
    }
    RefreshWindows();
    LeftWindow.SetActive(true);
  } else if (pressed & ibDecision) {
    system.PlaySound(TSystemSound::Decision);
    LeftWindow.SetActive(false);
    RightWindow.SetActive(true);
  } else if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    Leave();
  }
}

void TLcfDebugScene::StepRight() {
  TLcfgSystem& system = Game.System;
  const uint16_t pressed = Game.Input->Pressed();
  // The cursor can sit on an empty line, for example on a page past the last ID.
  const bool exists = RightWindow.CursorIndex < RightWindow.ItemCount;
  if ((pressed & ibDecision) && exists) {
    system.PlaySound(TSystemSound::Decision);
    if (Mode == dmSwitches) {
      system.SetSwitch(CurrentId(), system.Switch(CurrentId()) == 0);
      RightWindow.Refresh();
    } else {
      RightWindow.SetActive(false);
      // With the right window inactive, Step sends the next frames' input to StepValue.
      ValueWindow.Open(system.Variable(CurrentId()));
    }
  } else if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    RightWindow.SetCursorVisible(false);
    LeftWindow.SetActive(true);
  }
}

void TLcfDebugScene::StepValue() {
  TLcfgSystem& system = Game.System;
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibDecision) {
    system.PlaySound(TSystemSound::Decision);
    ValueWindow.Release();
    // The window has been released, but Value reads only the edited sign and magnitude.
    system.SetVariable(CurrentId(), ValueWindow.Value());
    RightWindow.Refresh();
    RightWindow.SetActive(true);
  } else if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    ValueWindow.Release();
    RightWindow.SetActive(true);
  }
}

void TLcfDebugScene::Step() {
  // Only test play has the debug keys that lead here.
  if (!Game.Mode.TestPlayMode) {
    Leave();
    return;
  }
  if (!Entered) Start();
  LeftWindow.Update();
  RightWindow.Update();
  ValueWindow.Update();
  // Only one window handles input each frame, and the left window is checked first.
  if (LeftWindow.Active) StepLeft();
  else if (RightWindow.Active) StepRight();
  else if (ValueWindow.Active) StepValue();
}

void TLcfDebugScene::Draw() {
  if (!Entered) return;
  TVeliskBoard* board = Game.Draw.Board();
  if (!board) return;
  // The value window is drawn last, so it covers the right window.
  board->FillColor(board->BoundsRect(), Game.SystemGraphic.BackgroundColor());
  LeftWindow.Draw();
  RightWindow.Draw();
  ValueWindow.Draw();
}

}  // namespace kestel
