// The battle scene's own windows: the party's status rows (also the ally target list), the
// names of the monsters that can be aimed at, a list of commands, and the four-line battle
// message window the actions write into. The battle scene owns them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "battlers/LGD_Monster.h"
#include "battlers/LGD_PartyInfo.h"
#include "presentation/GameWindows.h"

namespace kestel {

// One 16-pixel row per member: name, condition, HP and MP.
class TLcfBattleStatusWindow : public TLcfWindow {
public:
  TLcfBattleStatusWindow(TUiContext& game, const TLcfgPartyInfo& party) : TLcfWindow(game), party_(party) {}
  // Sizes the window at (x, y) and draws every row.
  void Open(int x, int y);
  void Refresh() override;
  void DrawItem(int x, int y, int index) override;

private:
  const TLcfgPartyInfo& party_;
};

// The names of the monsters that are visible and alive, in list order.
class TLcfBattleMonsterWindow : public TLcfWindow {
public:
  TLcfBattleMonsterWindow(TUiContext& game, const TLcfgMonster& monsters) : TLcfWindow(game), monsters_(monsters) {}
  void Open();
  void DrawItem(int x, int y, int index) override;
  // The list index of the monster under the cursor; -1 when there is none.
  int SelectedMonster() const;
  int IndexOf(int monster) const;

private:
  const TLcfgMonster& monsters_;
  std::vector<int> shown_;
};

// A column of commands, each with its text colour.
class TLcfBattleCommandWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Open(int x, int y, int width, int height, std::vector<std::pair<std::string, int>> commands);
  void DrawItem(int x, int y, int index) override;

private:
  std::vector<std::pair<std::string, int>> commands_;
};

// Four lines of battle messages at x 8, y 8, 24, 40, 56.
class TLcfBattleMessageWindow : public TLcfWindow {
public:
  static constexpr int kLines = 4;
  using TLcfWindow::TLcfWindow;
  void Open();
  void SetLine(int line, const std::string& text);
  void ClearLines(int from);
  void Refresh() override;
  void Release() override;
  const std::array<std::string, kLines>& Lines() const { return lines_; }

private:
  std::array<std::string, kLines> lines_;
};

}  // namespace kestel
