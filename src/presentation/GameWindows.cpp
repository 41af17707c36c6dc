/*
 * Implements the base window and the gold, help, item and skill windows on top of it. A window
 * keeps three sheets: Image, which is what gets drawn; Blank, the empty frame; and Contents, a
 * ring of VisibleRows + 1 text rows. Image is rebuilt by copying from the other two. Setup sizes
 * the sheets and draws the frame, Refresh redraws the shown items, Update steps the open/close
 * animation, the cursor and the scrolling, and Draw stretches Image onto the board with the "more"
 * arrows. The list windows override Refresh and DrawItem and run their help (and status) windows
 * from their own Update, Draw and Release.
 */
#include "presentation/GameWindows.h"

#include <algorithm>
#include <cstdio>

#include "presentation/UiContext.h"

namespace kestel {

namespace {

// Result lies in [0, n) even for negative a, e.g. PositiveMod(-1, 4) = 3; n <= 0 gives 0 instead
// of dividing by zero.
int PositiveMod(int a, int n) { return n > 0 ? (a % n + n) % n : 0; }

// Output longer than the 32-byte buffer is cut short by snprintf.
std::string Format(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Vocabulary words the standard windows show.
enum TWindowWord { wwCurrency = 95, wwLevelShort = 128, wwHpShort = 129, wwMpShort = 130 };

}  // namespace

std::string NarrowSpaces(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), ' ', '\x01');
  return out;
}

TLcfWindow::TLcfWindow(TUiContext& game) : Game(game) { Contents.Transparent = true; }

// Position among the shown rows, 4 px left of the margin. Example: Columns 2, ColumnWidth 160,
// index 3, TopRow 0 gives x = 160 + 8 - 4 = 164 and y = 16 + 8 = 24.
TRect TLcfWindow::CursorRect(int index) const {
  const int x = index % Columns * ColumnWidth + LeftMargin - 4;
  const int y = (index / Columns - TopRow) * kRowHeight + TopMargin;
  return {x, y, x + ItemWidth + 8, y + kRowHeight};
}

TRect TLcfWindow::ItemRect(int index) const {
  const int x = index % Columns * ColumnWidth + LeftMargin - 4;
  // The row's ring slot, so a row keeps its slot while the view scrolls. With VisibleRows 3 the
  // ring has 4 slots, and row 5 goes to slot 1 at y = 24.
  const int y = PositiveMod(index / Columns, RingRows()) * kRowHeight + TopMargin;
  return {x, y, x + ItemWidth + 8, y + kRowHeight};
}

void TLcfWindow::DrawRow(int row) {
  const int y = TopMargin + PositiveMod(row, RingRows()) * kRowHeight;
  // The whole slot is cleared first so text of the row that used the slot before does not stay.
  Contents.FillIndex(Bounds(0, y, Contents.Width(), kRowHeight), 0);
  for (int column = 0; column < Columns; ++column) {
    const int index = row * Columns + column;
    // Rows past the last item, or above the first, leave their slot blank.
    if (index < 0 || index >= ItemCount) continue;
    const TRect r = ItemRect(index);
    DrawItem(r.Left + 4, r.Top, index);
  }
}

// The incoming row is drawn into the spare slot before TopRow changes. The offset of -16 then
// makes Compose start one row higher, and Update counts it back to 0.
void TLcfWindow::ScrollDown() {
  DrawRow(TopRow + VisibleRows);
  ++TopRow;
  ScrollOffset = -kRowHeight;
}

void TLcfWindow::ScrollUp() {
  DrawRow(TopRow - 1);
  --TopRow;
  ScrollOffset = kRowHeight;
}

void TLcfWindow::MoveCursor() {
  const uint16_t trigger = Game.Input ? Game.Input->Trigger() : 0;
  int index = CursorIndex;
  if (Columns == 1) {
    // With more items than rows the cursor stops at both ends; when every item is shown it wraps.
    if (ItemCount > VisibleRows) {
      if (trigger & ibDown) index = std::min(ItemCount - 1, index + 1);
      else if (trigger & ibUp) index = std::max(0, index - 1);
    } else if (ItemCount > 0) {  // all items shown: wrap around
      if (trigger & ibDown) index = (index + 1) % ItemCount;
      else if (trigger & ibUp) index = (index + ItemCount - 1) % ItemCount;
    }
  } else {
    if (trigger & ibDown) {
      // Down moves a row only when the cursor is not already on the last row, or rows remain below
      // the shown ones. It is clamped to the last item, so it can land on a short last row.
      if (index < ItemCount - Columns || Columns * (TopRow + VisibleRows) < ItemCount)
        index = std::min(ItemCount - 1, index + Columns);
    } else if (trigger & ibUp) {
      if (index >= Columns) index = std::max(0, index - Columns);
    } else if (trigger & ibRight) {
      index = std::min(ItemCount - 1, index + 1);
    } else if (trigger & ibLeft) {
      index = std::max(0, index - 1);
    }
  }
  // Keeps 0 when ItemCount is 0, where the clamps above give -1.
  CursorIndex = std::max(0, index);
  // Leaving the shown rows starts a one-row scroll animation, not a redraw.
  if (CursorIndex / Columns < TopRow) ScrollUp();
  else if (CursorIndex >= (TopRow + VisibleRows) * Columns) ScrollDown();
}

void TLcfWindow::Compose() {
  Image.CopySheet(0, 0, Blank.BoundsRect(), Blank);
  const int ring = kRowHeight * RingRows(), shown = kRowHeight * VisibleRows;
  // Where the view starts in the ring. Scrolling down onto ring slot 0 starts above the ring's
  // top; taken around the ring it starts in the last slot, where that row lives.
  const int c = PositiveMod(ScrollOffset + kRowHeight * PositiveMod(TopRow, RingRows()), ring);
  // Example: VisibleRows 3 (ring 64), TopRow 4 in slot 0, ScrollOffset -16. Then c = 48 and first
  // = min(16, 48) = 16, so 16 px come from the ring's end and the other 32 from its top.
  const int first = std::min(ring - c, shown);
  Image.CopySheet(0, TopMargin, Bounds(0, c + TopMargin, Contents.Width(), first), Contents);
  if (shown - first > 0)
    Image.CopySheet(0, TopMargin + first, Bounds(0, TopMargin, Contents.Width(), shown - first), Contents);
}

// Each shown position is drawn from its ring slot and copied to Image without the cursor; Update's
// blink brings the cursor back.
void TLcfWindow::Refresh() {
  if (!Exists()) return;
  Image.CopySheet(0, 0, Blank.BoundsRect(), Blank);
  Contents.FillIndex(Contents.BoundsRect(), 0);
  for (int position = 0; position < VisibleRows * Columns; ++position) {
    const int index = position + TopRow * Columns;
    if (index < ItemCount) {
      const TRect r = ItemRect(index);
      DrawItem(r.Left + 4, r.Top, index);
    }
    DrawItemArea(index, false);
  }
}

// Zero-sized sheets make Exists false, so later Refresh, Draw and DrawItemArea calls do nothing.
void TLcfWindow::Release() {
  CursorVisible = false;
  Active = false;
  OpenState = 0;
  CloseState = 0;
  Image.SetSize(0, 0);
  Blank.SetSize(0, 0);
  Contents.SetSize(0, 0);
}

void TLcfWindow::Close() {
  if (!Exists()) return;
  // Redraws without the cursor before the squeeze starts.
  Refresh();
  CursorVisible = false;
  Active = false;
  OpenState = 0;
  CloseState = 1;
}

void TLcfWindow::Update() {
  ++FrameCounter;
  // Closing counts 1 to 8 and opening 1 to 8, one step per call: seven frames each.
  if (CloseState >= 1 && CloseState <= kOpened) ++CloseState;
  else if (OpenState >= 1 && OpenState < kOpened) ++OpenState;
  if (CloseState >= kOpened) {
    // The window is freed only when nothing reopened it.
    if (OpenState == 0) Release();
    CloseState = 0;
  }
  if (!IsReady() || !CursorVisible) return;

  // Input and blinking wait until a scroll has finished.
  if (ScrollOffset == 0) {
    if (Active) {
      const int old = CursorIndex;
      MoveCursor();
      if (CursorIndex != old) {
        Game.System.PlaySound(TSystemSound::Cursor);
        // Clears the cursor at the old place; BlinkCounter 0 makes the next line draw it at the
        // new place at once.
        DrawItemArea(old, false);
        BlinkCounter = 0;
      }
    }
    // Redraws every 10 frames; an active cursor alternates its frame as BlinkCounter / 10 changes.
    if (BlinkCounter % 10 == 0) DrawItemArea(CursorIndex, true);
    ++BlinkCounter;
  }
  if (ScrollOffset != 0) {
    // Moves by up to 4 px toward 0: 16, 12, 8, 4, 0 over four frames.
    ScrollOffset += ScrollOffset > 0 ? -std::min(4, ScrollOffset) : std::min(4, -ScrollOffset);
    if (ScrollOffset == 0) {
      Compose();
      BlinkCounter = 0;
      DrawItemArea(CursorIndex, false);  // the cursor comes back at the next frame
    }
  }
}

int TLcfWindow::Squeeze() const {
  // Closing: Height 80 at CloseState 7 gives 40 px top and bottom, a flat line.
  if (CloseState >= 1 && CloseState < kOpened) return Height * CloseState / 14;
  // A closed or unopened window is squeezed to nothing.
  if (CloseState >= kOpened || OpenState <= 0) return Height / 2;
  // Height x (1 - (OpenState - 1) / 7) / 2, in integers so that no rounding creeps in.
  return Height * (kOpened - std::min(OpenState, kOpened)) / 14;
}

void TLcfWindow::Draw() {
  if (!Exists()) return;
  // While scrolling, Image follows the offset each frame.
  if (ScrollOffset != 0) Compose();
  TVeliskBoard* board = Game.Draw.Board();
  if (!board) return;
  const int s = Squeeze();
  if (Height - 2 * s > 0)
    board->StretchSheet(Bounds(X, Y + s, Width, Height - 2 * s), Image, Image.BoundsRect());
  // The arrows show for 20 frames, then hide for 20.
  if (FrameCounter / 20 % 2 != 0) return;
  const int arrowX = X + Width / 2 - 8;
  if (TopRow > 0) Game.SystemGraphic.DrawUpArrow(*board, arrowX, Y);
  if ((TopRow + VisibleRows) * Columns < ItemCount)
    Game.SystemGraphic.DrawDownArrow(*board, arrowX, Y + Height - 8);
}

int TLcfWindow::DrawText(int x, int y, bool immediate, int color, std::string_view text) {
  const int end = Game.SystemGraphic.DrawText(Contents, x, y, text, color);
  // Only with TopRow 0 do Contents and Image place a row at the same y. The copy assumes 6 px per
  // byte plus a pixel of shadow.
  if (immediate && TopRow == 0) {
    const TRect area = Bounds(x, y + 2, 6 * static_cast<int>(text.size()) + 1, 13);
    Image.CopySheet(area.Left, area.Top, area, Contents);
  }
  return end;
}

void TLcfWindow::Setup(int x, int y, int width, int height, bool animate) {
  // At least one column, because the index arithmetic divides by Columns.
  Columns = std::max(1, Columns);
  width = std::max(0, width);
  height = std::max(0, height);
  X = x, Y = y, Width = width, Height = height;
  ColumnWidth = width / Columns;
  RowHeight = kRowHeight;
  // Two 8 px margins are taken off; height 80 gives 4 rows and 208 gives 12.
  VisibleRows = std::max(0, (height - 16) / kRowHeight);
  LeftMargin = 8, TopMargin = 8;
  ItemWidth = ColumnWidth - 16;
  ItemHeight = kRowHeight;
  // A subclass's Refresh replaces this with its real count.
  ItemCount = VisibleRows;
  CursorIndex = 0;
  TopRow = 0;
  ScrollOffset = 0;
  CursorVisible = false;
  Active = false;
  BlinkCounter = 0;
  OpenState = animate ? 1 : kOpened;
  CloseState = 0;
  FrameCounter = 0;

  Image.SetSize(width, height);
  Blank.SetSize(width, height);
  // One extra row for the ring's spare slot.
  Contents.SetSize(width, height + kRowHeight);
  // The frame's palette indices only make sense with the skin's palette.
  Image.Palette = Game.SystemGraphic.Skin().Palette;
  Image.RebuildColors();
  Game.SystemGraphic.DrawWindowFrame(Image, 0, 0, width, height);
  // Blank keeps the bare frame so item areas and Compose can restore it.
  std::copy_n(Image.Pixels(), static_cast<size_t>(width) * height, Blank.Pixels());
  Contents.FillIndex(Contents.BoundsRect(), 0);
}

void TLcfWindow::DrawItemArea(int index, bool withCursor) {
  if (!Exists()) return;
  const TRect c = CursorRect(index);
  // Order is background, then cursor, then text, so the text lies over the cursor.
  Image.CopySheet(c.Left, c.Top, c, Blank);
  if (CursorVisible && withCursor)
    Game.SystemGraphic.DrawCursor(Image, c, Active ? BlinkCounter / 10 % 2 : 1);
  Image.CopySheet(c.Left, c.Top, ItemRect(index), Contents);
}

void TLcfWindow::SetCursor(int index) {
  DrawItemArea(CursorIndex, false);
  // With ItemCount 0 the clamp gives -1 and then 0.
  CursorIndex = std::max(0, std::min(index, ItemCount - 1));
  const int row = CursorIndex / Columns;
  // Jumps without animation; a row below the view becomes the last shown row.
  if (row < TopRow) SetTopRow(row);
  else if (row >= TopRow + VisibleRows) SetTopRow(row - VisibleRows + 1);
}

void TLcfWindow::SetTopRow(int row) {
  TopRow = std::max(0, row);
  Refresh();
}

void TLcfWindow::SetCursorVisible(bool visible) {
  CursorVisible = visible;
  // A hidden cursor cannot stay active; likewise activating below shows the cursor.
  if (!visible) Active = false;
  BlinkCounter = 0;
  DrawItemArea(CursorIndex, true);
}

void TLcfWindow::SetActive(bool active) {
  Active = active;
  if (active) CursorVisible = true;
  BlinkCounter = 0;
  DrawItemArea(CursorIndex, true);
}

// Gold -----------------------------------------------------------------------------------------

void TLcfGoldWindow::Refresh() {
  TLcfWindow::Refresh();
  // Draws nothing while opening; Update redraws once the window becomes ready.
  if (!IsReady() || !Game.Database) return;
  const std::string& unit = Game.Database->Vocabulary.Text(wwCurrency);
  const int unitWidth = 6 * static_cast<int>(unit.size());
  // "%6d" is 36 px. With Width 160 and a one-byte unit, the number spans 110-146 and the unit
  // starts at 146.
  DrawText(Width - unitWidth - 44, 8, true, 0, Format("%6d", party_.Gold()));
  DrawText(Width - unitWidth - 8, 8, true, 1, unit);
}

void TLcfGoldWindow::Update() {
  const bool wasReady = IsReady();
  TLcfWindow::Update();
  if (IsReady() != wasReady) Refresh();
}

// Help -----------------------------------------------------------------------------------------

void TLcfHelpWindow::SetText(std::string_view text) {
  std::string narrowed = NarrowSpaces(text);
  // Compared after narrowing, so an unchanged text never redraws.
  if (narrowed == text_) return;
  text_ = std::move(narrowed);
  Refresh();
}

void TLcfHelpWindow::Refresh() {
  TLcfWindow::Refresh();
  if (Exists()) textEnd_ = DrawText(8, 8, true, 0, text_);
}

void TLcfHelpWindow::Release() {
  TLcfWindow::Release();
  text_.clear();
}

// Items ----------------------------------------------------------------------------------------

TLcfItemWindow::TLcfItemWindow(TUiContext& game, const TLcfPartySource& party, int actorId)
    : TLcfWindow(game), Help(game), party_(party), actorId_(actorId) {
  Columns = 2;
}

void TLcfItemWindow::OpenList(bool animate) {
  Help.Open(0, 0, 320, 32, animate);
  // The menu list gets 12 rows, the list elsewhere 4.
  if (Game.System.SceneId == sidMenu) Setup(0, 32, 320, 208, animate);
  else Setup(0, 160, 320, 80, animate);
  SetActive(true);
  Refresh();
  UpdateHelp();
}

void TLcfItemWindow::Refresh() {
  // The list is read again: using an item can use it up.
  items_ = party_.HeldItems();
  // Setup resets ItemCount anyway when the window does not exist.
  if (Exists()) ItemCount = static_cast<int>(items_.size());
  TLcfWindow::Refresh();
}

int TLcfItemWindow::SelectedItem() const {
  // 0 also when the list is empty.
  return CursorIndex >= 0 && CursorIndex < static_cast<int>(items_.size()) ? items_[CursorIndex].first : 0;
}

void TLcfItemWindow::DrawItem(int x, int y, int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  const auto [id, count] = items_[index];
  const TLcfItemItem* item = Game.Database ? Game.Database->Items.Find(id) : nullptr;
  // Colour 3 marks what cannot be used.
  const int color = party_.CanUseItem(id, actorId_) ? 0 : 3;
  DrawText(x, y, false, color, item ? item->Name : std::string());
  DrawText(x + 120, y, false, color, Format(": %2d", count));
}

void TLcfItemWindow::UpdateHelp() {
  const TLcfItemItem* item =
      Game.Database && SelectedItem() ? Game.Database->Items.Find(SelectedItem()) : nullptr;
  Help.SetText(item ? item->Description : std::string());
}

void TLcfItemWindow::Update() {
  TLcfWindow::Update();
  Help.Update();
  // The help follows the cursor each ready frame; SetText redraws it only on change.
  if (IsReady()) UpdateHelp();
}

void TLcfItemWindow::Draw() {
  TLcfWindow::Draw();
  Help.Draw();
}

void TLcfItemWindow::Release() {
  TLcfWindow::Release();
  Help.Release();
}

// Skills ---------------------------------------------------------------------------------------

TLcfSkillWindow::TLcfSkillWindow(TUiContext& game, const TLcfPartySource& party, int actorId)
    : TLcfWindow(game), Help(game), Status(game), party_(party), actorId_(actorId) {
  Columns = 2;
}

void TLcfSkillWindow::OpenList(bool animate) {
  Help.Open(0, 0, 320, 32, animate);
  if (Game.System.SceneId == sidMenu) {
    Status.Open(0, 32, 320, 32, animate);
    // Drawn right after opening, with immediate copies, so the line shows at once.
    DrawStatus();
    Setup(0, 64, 320, 176, animate);
  } else {
    // Outside the menu scene there is no status line.
    Status.Release();
    Setup(0, 160, 320, 80, animate);
  }
  SetActive(true);
  Refresh();
  UpdateHelp();
}

void TLcfSkillWindow::DrawStatus() {
  const TLcfActorStatus s = party_.ActorStatus(actorId_);
  auto word = [&](int id) -> std::string {
    return Game.Database ? Game.Database->Vocabulary.Text(id) : std::string();
  };
  Status.DrawText(8, 8, true, 0, s.Name);
  Status.DrawText(88, 8, true, 1, word(wwLevelShort));
  Status.DrawText(100, 8, true, 0, Format("%2d", s.Level));
  Status.DrawText(132, 8, true, s.ConditionColor, s.ConditionName);
  Status.DrawText(192, 8, true, 1, word(wwHpShort));
  Status.DrawText(204, 8, true, s.HpColor, Format("%3d", s.Hp));
  Status.DrawText(222, 8, true, 0, Format("/%3d", s.MaxHp));
  Status.DrawText(258, 8, true, 1, word(wwMpShort));
  Status.DrawText(270, 8, true, s.MpColor, Format("%3d", s.Mp));
  Status.DrawText(288, 8, true, 0, Format("/%3d", s.MaxMp));
}

void TLcfSkillWindow::Refresh() {
  skills_ = party_.Skills(actorId_);
  if (Exists()) ItemCount = static_cast<int>(skills_.size());
  TLcfWindow::Refresh();
}

void TLcfSkillWindow::SelectSkill(int skillId) {
  const auto it = std::find(skills_.begin(), skills_.end(), skillId);
  // A skill the actor lacks leaves the cursor where it is.
  if (it != skills_.end()) SetCursor(static_cast<int>(it - skills_.begin()));
}

int TLcfSkillWindow::SelectedSkill() const {
  return CursorIndex >= 0 && CursorIndex < static_cast<int>(skills_.size()) ? skills_[CursorIndex] : 0;
}

void TLcfSkillWindow::DrawItem(int x, int y, int index) {
  if (index < 0 || index >= static_cast<int>(skills_.size())) return;
  const int id = skills_[index];
  const TLcfSkillItem* skill = Game.Database ? Game.Database->Skills.Find(id) : nullptr;
  const int color = party_.CanUseSkill(actorId_, id) ? 0 : 3;
  int cost = skill ? skill->MpCost : 0;
  // Halving rounds up: a cost of 5 shows as 3.
  if (party_.ActorStatus(actorId_).HalfMpCost) cost = (cost + 1) / 2;
  DrawText(x, y, false, color, skill ? skill->Name : std::string());
  DrawText(x + 120, y, false, color, Format("-%3d", cost));
}

void TLcfSkillWindow::UpdateHelp() {
  const TLcfSkillItem* skill =
      Game.Database && SelectedSkill() ? Game.Database->Skills.Find(SelectedSkill()) : nullptr;
  Help.SetText(skill ? skill->Description : std::string());
}

void TLcfSkillWindow::Update() {
  TLcfWindow::Update();
  Help.Update();
  Status.Update();
  if (IsReady()) UpdateHelp();
}

void TLcfSkillWindow::Draw() {
  TLcfWindow::Draw();
  Help.Draw();
  Status.Draw();
}

void TLcfSkillWindow::Release() {
  TLcfWindow::Release();
  Help.Release();
  Status.Release();
}

}  // namespace kestel
