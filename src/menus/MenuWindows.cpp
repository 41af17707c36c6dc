/*
 * Draws the main menu's windows from the party and the vocabulary. Each Open sets the window's
 * frame and item count, then Refresh paints the rows and, while the cursor shows, draws its area
 * again. The two status windows give each member a block of kMemberRowHeight pixels. Their Draw
 * puts the faces straight onto the board after the window's own frame, so the faces sit above it.
 * The target window and the end window own extra windows, so their Update, Draw and Release pass
 * each call on to those as well.
 */
#include "menus/MenuWindows.h"

#include <algorithm>
#include <cstdio>

#include "presentation/UiContext.h"

namespace kestel {

namespace {

// Vocabulary ids read through Word: the short labels of the status rows, then the end-game
// question and its two answers.
enum TStatusWord {
  mwExpShort = 127, mwLevelShort = 128, mwHpShort = 129, mwMpShort = 130,
  mwEndQuestion = 151, mwYes = 152, mwNo = 153,
};

// Longer output is cut to 47 characters, since snprintf always ends the buffer; "%6d/%6d" with
// six-digit values needs 13.
std::string Format(const char* format, auto... values) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

const std::string& Word(TUiContext& game, int id) { return game.Database->Vocabulary.Text(id); }

// Counts 6 pixels per byte, so "Yes" is 18 wide; a multibyte character counts once per byte.
int TextWidth(const std::string& text) { return 6 * static_cast<int>(text.size()); }

// Draws nothing until there is a board and the window is ready. Face i sits 8 pixels inside the
// window, one block per member, so member 2 is at Y + 124.
void DrawFaces(TUiContext& game, const TLcfWindow& window, TLcfgPartyInfo& party) {
  TVeliskBoard* board = game.Draw.Board();
  if (!board || !window.IsReady()) return;
  for (int i = 0; i < party.MemberCount(); ++i) {
    TVeliskSheet& face = party.FaceSheet(i);
    board->DrawSheet(window.X + 8, window.Y + kMemberRowHeight * i + 8, face.BoundsRect(), face);
  }
}

}  // namespace

// Party status -----------------------------------------------------------------------------------

void TLcfMenuStatusWindow1::Open() {
  // At x 88 and 232 wide, the window reaches x 320 and is the full 240 high.
  Setup(88, 0, 232, 240, false);
  ItemCount = party_.MemberCount();
  Refresh();
}

TRect TLcfMenuStatusWindow1::CursorRect(int index) const {
  // The cursor starts at x 64, right of the face, and covers one block less its margins; member
  // 1's cursor runs from y 66 and is 48 high.
  return Bounds(64, kMemberRowHeight * index + 8, 160, 48);
}

void TLcfMenuStatusWindow1::Refresh() {
  TLcfWindow::Refresh();
  if (!Exists()) return;
  for (int i = 0; i < party_.MemberCount(); ++i) {
    const TLcfgPlayerItem& m = *party_.MemberAt(i);
    const int r = kMemberRowHeight * i;
    DrawText(64, r + 8, true, 0, m.GetName());
    DrawText(152, r + 8, true, 0, m.GetTitle());
    DrawText(64, r + 24, true, 1, Word(Game, mwLevelShort));
    DrawText(64, r + 40, true, 1, Word(Game, mwExpShort));
    DrawText(170, r + 24, true, 1, Word(Game, mwHpShort));
    DrawText(170, r + 40, true, 1, Word(Game, mwMpShort));
    // Values are drawn in colour 0, 12 pixels after their colour-1 labels.
    DrawText(76, r + 24, true, 0, Format("%2d", m.Level));
    DrawText(106, r + 24, true, m.ConditionColor(), m.ConditionName());
    // A member at the level cap shows dashes in place of a target for the next level.
    DrawText(76, r + 40, true, 0,
             m.Level < m.MaxLevel() ? Format("%6d/%6d", m.Exp, m.ExpForNextLevel()) : "------/------");
    DrawText(182, r + 24, true, m.HpColor(), Format("%3d", m.Hp));
    DrawText(182, r + 40, true, m.MpColor(), Format("%3d", m.Mp));
    DrawText(200, r + 24, true, 0, Format("/%3d", m.MaxHp()));
    DrawText(200, r + 40, true, 0, Format("/%3d", m.MaxMp()));
  }
  // Drawn after the rows so the cursor's area is painted last.
  if (CursorVisible) DrawItemArea(CursorIndex, true);
}

void TLcfMenuStatusWindow1::Draw() {
  TLcfWindow::Draw();
  DrawFaces(Game, *this, party_);
}

// Targets ---------------------------------------------------------------------------------------

void TLcfMenuStatusWindow2::Open(TMenuTarget target, int position) {
  Target = target;
  Setup(136, 0, 184, 240, false);
  ItemCount = party_.MemberCount();
  // With an empty party ItemCount - 1 is -1; the max keeps the upper bound at 0, so std::clamp's
  // rule that low must not exceed high holds.
  CursorIndex = std::clamp(position, 0, std::max(0, ItemCount - 1));
  Refresh();
  SetActive(true);
}

TRect TLcfMenuStatusWindow2::CursorRect(int index) const {
  // An All target gets one cursor over every block: with 4 members it starts at y 8 and is 4 * 58
  // - 10 = 222 high.
  if (Target == TMenuTarget::All) return Bounds(64, 8, 112, kMemberRowHeight * ItemCount - 10);
  return Bounds(64, kMemberRowHeight * index + 8, 112, 48);
}

void TLcfMenuStatusWindow2::MoveCursor() {
  // Only a single target moves the cursor; All keeps its one cursor, and User stays on the member
  // Open chose.
  if (Target == TMenuTarget::One) TLcfWindow::MoveCursor();
}

void TLcfMenuStatusWindow2::Refresh() {
  TLcfWindow::Refresh();
  if (!Exists()) return;
  for (int i = 0; i < party_.MemberCount(); ++i) {
    const TLcfgPlayerItem& m = *party_.MemberAt(i);
    const int r = kMemberRowHeight * i;
    DrawText(64, r + 8, true, 0, m.GetName());
    DrawText(64, r + 24, true, 1, Word(Game, mwLevelShort));
    DrawText(76, r + 24, true, 0, Format("%2d", m.Level));
    DrawText(122, r + 24, true, 1, Word(Game, mwHpShort));
    DrawText(134, r + 24, true, m.HpColor(), Format("%3d", m.Hp));
    DrawText(152, r + 24, true, 0, Format("/%3d", m.MaxHp()));
    DrawText(64, r + 40, true, m.ConditionColor(), m.ConditionName());
    DrawText(122, r + 40, true, 1, Word(Game, mwMpShort));
    DrawText(134, r + 40, true, m.MpColor(), Format("%3d", m.Mp));
    DrawText(152, r + 40, true, 0, Format("/%3d", m.MaxMp()));
  }
  if (CursorVisible) DrawItemArea(CursorIndex, true);
}

void TLcfMenuStatusWindow2::ShowUse(const std::string& name, const std::string& label, const char* format,
                                    int value, int valueX) {
  // Both windows sit left of the target list, which starts at x 136: the name above and the cost
  // below, each 136 by 32. Every call sets them up again.
  NameWindow.Setup(0, 0, 136, 32, false);
  NameWindow.DrawText(8, 8, true, 0, name);
  CostWindow.Setup(0, 32, 136, 32, false);
  CostWindow.DrawText(8, 8, true, 1, label);
  // valueX lets the caller put the number after a label of any width.
  CostWindow.DrawText(valueX, 8, true, 0, Format(format, value));
}

void TLcfMenuStatusWindow2::Update() {
  TLcfWindow::Update();
  // The name and cost windows follow the list through Update, Draw and Release, so the menu scene
  // handles only this window.
  NameWindow.Update();
  CostWindow.Update();
}

void TLcfMenuStatusWindow2::Draw() {
  TLcfWindow::Draw();
  DrawFaces(Game, *this, party_);
  NameWindow.Draw();
  CostWindow.Draw();
}

void TLcfMenuStatusWindow2::Release() {
  TLcfWindow::Release();
  NameWindow.Release();
  CostWindow.Release();
}

// Teleport --------------------------------------------------------------------------------------

void TLcfTeleportWindow::Open(std::vector<std::string> names) {
  names_ = std::move(names);
  Setup(0, 160, 320, 80, false);
  // The names fill two columns, set in the constructor, one entry per name.
  ItemCount = static_cast<int>(names_.size());
  Refresh();
  SetActive(true);
}

void TLcfTeleportWindow::DrawItem(int x, int y, int index) {
  // An index outside the names draws nothing.
  if (index >= 0 && index < static_cast<int>(names_.size())) DrawText(x, y, false, 0, names_[index]);
}

// End game --------------------------------------------------------------------------------------

void TLcfEndWindow::Open() {
  const std::string& question = Word(Game, mwEndQuestion);
  // Adds 8 pixels of padding on each side. A 20-byte question is 136 wide and starts at x 92,
  // centred on 160.
  const int questionWidth = TextWidth(question) + 16;
  Question.Setup(160 - questionWidth / 2, 72, questionWidth, 32, false);
  Question.DrawText(8, 8, true, 0, question);
  // The choice window is as wide as the longer answer plus padding and is centred the same way.
  // Yes on row 8 is ecYes (0) and No on row 24 is ecNo (1).
  const int width = std::max(TextWidth(Word(Game, mwYes)), TextWidth(Word(Game, mwNo))) + 16;
  Setup(160 - width / 2, 120, width, 48, false);
  ItemCount = 2;
  DrawText(8, 8, true, 0, Word(Game, mwYes));
  DrawText(8, 24, true, 0, Word(Game, mwNo));
  SetActive(true);
}

void TLcfEndWindow::Draw() {
  Question.Draw();
  TLcfWindow::Draw();
}

void TLcfEndWindow::Release() {
  TLcfWindow::Release();
  Question.Release();
}

}  // namespace kestel
