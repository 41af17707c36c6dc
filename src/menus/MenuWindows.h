// The main menu's own windows: the party status beside the commands, the target list with the
// name and cost of what is being used, the teleport list and the end-game question. The menu
// scene owns them and opens the ones of its current sub-screen.
#pragma once

#include <string>
#include <vector>

#include "battlers/LGD_PartyInfo.h"
#include "presentation/GameWindows.h"

namespace kestel {

// A member's block is this high; the cursor covers the three text lines of a block.
inline constexpr int kMemberRowHeight = 58;

// The party beside the command window: face, name, title, level, condition, experience, HP, MP.
class TLcfMenuStatusWindow1 : public TLcfWindow {
public:
  TLcfMenuStatusWindow1(TUiContext& game, TLcfgPartyInfo& party) : TLcfWindow(game), party_(party) {}
  void Open();
  TRect CursorRect(int index) const override;
  TRect ItemRect(int index) const override { return CursorRect(index); }
  void Refresh() override;
  void Draw() override;

private:
  TLcfgPartyInfo& party_;
};

// Who an item or skill may be aimed at on the target list.
enum class TMenuTarget { One, All, User };

// The target list of an item or skill, with the name of what is used and its count or cost.
class TLcfMenuStatusWindow2 : public TLcfWindow {
public:
  TLcfMenuStatusWindow2(TUiContext& game, TLcfgPartyInfo& party)
      : TLcfWindow(game), NameWindow(game), CostWindow(game), party_(party) {}
  // The cursor starts on (and for TMenuTarget::User stays on) the member at `position`.
  void Open(TMenuTarget target, int position);
  TRect CursorRect(int index) const override;
  TRect ItemRect(int index) const override { return CursorRect(index); }
  void MoveCursor() override;
  void Refresh() override;
  void Update() override;
  void Draw() override;
  void Release() override;
  // The name window shows `name`; the cost window `label` in the label colour and `value`
  // formatted with `format` at `valueX`.
  void ShowUse(const std::string& name, const std::string& label, const char* format, int value, int valueX);

  TMenuTarget Target = TMenuTarget::One;
  TLcfWindow NameWindow;
  TLcfWindow CostWindow;

private:
  TLcfgPartyInfo& party_;
};

// The teleport targets in two columns.
class TLcfTeleportWindow : public TLcfWindow {
public:
  explicit TLcfTeleportWindow(TUiContext& game) : TLcfWindow(game) { Columns = 2; }
  void Open(std::vector<std::string> names);
  void DrawItem(int x, int y, int index) override;

private:
  std::vector<std::string> names_;
};

// The end-game choice (yes, no) under its question.
class TLcfEndWindow : public TLcfWindow {
public:
  enum TChoice { ecYes = 0, ecNo = 1 };
  explicit TLcfEndWindow(TUiContext& game) : TLcfWindow(game), Question(game) {}
  void Open();
  void Draw() override;
  void Release() override;

  TLcfWindow Question;
};

}  // namespace kestel
