// TLcfDebugScene (scene 8): the game author looks at and changes switches and variables in test
// play. The left window lists ranges of ten IDs a hundred at a time, the right one the ten
// switches or variables of the chosen range, and a small window edits a variable digit by digit.
// The field's F9 and the battle's debug key open it; it goes back to the battle when one is
// running, else to the field. What it shows last is kept for the whole run (the soft reset
// leaves it alone).
#pragma once

#include <array>
#include <cstdint>

#include "presentation/GameWindows.h"
#include "shell/LS_Base.h"

namespace kestel {

enum TDebugMode { dmSwitches = 0, dmVariables = 1 };

// Ten ranges of ten IDs: the hundred of the current group.
class TLcfDebugLeftWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Refresh() override;
  TDebugMode Mode = dmSwitches;
  int Group = 0;
};

// The switches or variables of one range; lines past the last one stay empty.
class TLcfDebugRightWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Refresh() override;
  void DrawItem(int x, int y, int index) override;
  TDebugMode Mode = dmSwitches;
  int Page = 0;
};

// A sign and six digits, each edited with up and down.
class TLcfDebugValueWindow : public TLcfWindow {
public:
  static constexpr int kDigits = 6;

  using TLcfWindow::TLcfWindow;
  void Open(int32_t value);
  void DrawItem(int x, int y, int index) override;
  void Update() override;
  int32_t Value() const;
  // The sign and digits as shown, "-000123".
  std::string Text() const;

private:
  bool negative_ = false;
  int64_t magnitude_ = 0;
};

class TLcfDebugScene : public TLcfScene {
public:
  explicit TLcfDebugScene(TGameContext& game);
  // Releases the windows; what the scene shows is kept (it lives for the whole run).
  void Reset() override;
  void Draw() override;
  void Step() override;

  // The number of switches or variables the database names.
  int Count(TDebugMode mode) const;

  TDebugMode Mode = dmSwitches;
  // Per mode: group x 10 + block; the right window shows IDs Page x 10 + 1 to + 10.
  std::array<int, 2> Pages{};
  int RightCursor = 0;
  TLcfDebugLeftWindow LeftWindow;
  TLcfDebugRightWindow RightWindow;
  TLcfDebugValueWindow ValueWindow;

private:
  void Start();
  void Leave();
  void RefreshWindows();
  void StepLeft();
  void StepRight();
  void StepValue();
  int CurrentId() const { return Pages[Mode] * 10 + RightWindow.CursorIndex + 1; }
};

}  // namespace kestel
