/*
 * Fills and draws the battle scene's four windows on top of TLcfWindow: each Open sizes the window
 * with Setup, sets ItemCount and calls Refresh, and the base window then calls DrawItem once per
 * row. The status window reads the party afresh on every refresh. The monster window keeps a list
 * of row-to-monster indexes taken at Open. The message window keeps its own four strings and
 * redraws whenever one changes.
 */
#include "battle/BattleWindows.h"

#include <cstdio>

#include "battle/BattleWords.h"
#include "presentation/UiContext.h"

namespace kestel {
namespace {

// Renders one integer through a printf format into a 32-byte buffer; "%3d" pads to three
// characters, so 7 becomes "  7", while 1234 still prints all four digits.
std::string Format(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

constexpr int kStatusWidth = 244, kWindowHeight = 80;

}  // namespace

// Status rows ---------------------------------------------------------------------------------------

void TLcfBattleStatusWindow::Open(int x, int y) {
  Setup(x, y, kStatusWidth, kWindowHeight, false);
  Refresh();
}

void TLcfBattleStatusWindow::Refresh() {
  // The row count follows the party size at every refresh, so a member added or removed shows
  // after the next Refresh.
  ItemCount = party_.MemberCount();
  TLcfWindow::Refresh();
}

void TLcfBattleStatusWindow::DrawItem(int x, int y, int index) {
  const TLcfgPlayerItem* m = party_.MemberAt(index);
  // A row with no member behind it draws nothing.
  if (!m) return;
  const TLcfVocabulary& words = Game.Database->Vocabulary;
  DrawText(x, y, false, 0, m->GetName());
  // Columns sit at fixed pixel offsets from the row's x: the condition at 82, the HP label, value
  // and maximum at 138, 150 and 168, and the MP label and value at 198 and 210.
  DrawText(x + 82, y, false, m->ConditionColor(), m->ConditionName());
  DrawText(x + 138, y, false, 1, words.Text(bwHpShort));
  DrawText(x + 150, y, false, m->HpColor(), Format("%3d", m->Hp));
  DrawText(x + 168, y, false, 0, Format("/%3d", m->MaxHp()));
  DrawText(x + 198, y, false, 1, words.Text(bwMpShort));
  DrawText(x + 210, y, false, m->MpColor(), Format("%3d", m->Mp));
}

// Monster names -------------------------------------------------------------------------------------

void TLcfBattleMonsterWindow::Open() {
  // shown_ maps each window row to a monster list index. It is rebuilt only here, so a monster
  // that dies or appears while the window is open keeps its old row until the next Open.
  shown_.clear();
  for (int i = 0; i < monsters_.Count(); ++i) {
    const TLcfgMonsterItem& m = monsters_.MonsterAt(i);
    if (m.Visible && m.Hp > 0) shown_.push_back(i);
  }
  Setup(0, 160, 136, kWindowHeight, false);
  ItemCount = static_cast<int>(shown_.size());
  Refresh();
}

void TLcfBattleMonsterWindow::DrawItem(int x, int y, int index) {
  // Rows beyond the snapshot draw nothing.
  if (index < 0 || index >= static_cast<int>(shown_.size())) return;
  DrawText(x, y, false, 0, monsters_.MonsterAt(shown_[index]).GetName());
}

int TLcfBattleMonsterWindow::SelectedMonster() const {
  // Turns the cursor row back into a monster list index. With monsters 0 and 2 visible and alive
  // and monster 1 dead, row 1 answers 2.
  return CursorIndex >= 0 && CursorIndex < static_cast<int>(shown_.size()) ? shown_[CursorIndex] : -1;
}

int TLcfBattleMonsterWindow::IndexOf(int monster) const {
  // The reverse of SelectedMonster: the row showing list index `monster`, or -1 when that monster
  // was not visible and alive at Open.
  for (size_t i = 0; i < shown_.size(); ++i)
    if (shown_[i] == monster) return static_cast<int>(i);
  return -1;
}

// Commands ------------------------------------------------------------------------------------------

void TLcfBattleCommandWindow::Open(int x, int y, int width, int height,
                                   std::vector<std::pair<std::string, int>> commands) {
  commands_ = std::move(commands);
  Setup(x, y, width, height, false);
  ItemCount = static_cast<int>(commands_.size());
  Refresh();
}

void TLcfBattleCommandWindow::DrawItem(int x, int y, int index) {
  if (index < 0 || index >= static_cast<int>(commands_.size())) return;
  DrawText(x, y, false, commands_[index].second, commands_[index].first);
}

// Battle messages -----------------------------------------------------------------------------------

void TLcfBattleMessageWindow::Open() {
  Setup(0, 160, 320, kWindowHeight, false);
  ItemCount = 0;
  Refresh();
}

void TLcfBattleMessageWindow::Refresh() {
  // Lines set while the window is released are kept, and the next Open's Refresh draws them.
  if (!Exists()) return;
  TLcfWindow::Refresh();
  for (int i = 0; i < kLines; ++i)
    if (!lines_[i].empty()) DrawText(8, 8 + 16 * i, true, 0, lines_[i]);
}

void TLcfBattleMessageWindow::SetLine(int line, const std::string& text) {
  // Out-of-range line numbers are ignored.
  if (line < 0 || line >= kLines) return;
  lines_[line] = text;
  Refresh();
}

void TLcfBattleMessageWindow::ClearLines(int from) {
  for (int i = std::max(0, from); i < kLines; ++i) lines_[i].clear();
  Refresh();
}

void TLcfBattleMessageWindow::Release() {
  TLcfWindow::Release();
  // Emptying the lines makes a reopened window start blank.
  lines_ = {};
}

}  // namespace kestel
