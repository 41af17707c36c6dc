#include "presentation/LS_Name.h"

#include <algorithm>
#include <vector>

#include "common/CodePage.h"
#include "shell/GameContext.h"

namespace kestel {

namespace {

constexpr int kCellsPerPage = TLcfNameTable::kRows * TLcfNameTable::kColumns;
using TPage = std::array<std::string, kCellsPerPage>;

const std::string kBlank = "  ";
// Full stop, exclamation mark, asterisk, equals sign, hyphen-minus: the end of row 7.
const char kMarks[] = {'.', '!', '*', '=', '-'};

std::string Cell(uint8_t c) { return std::string(1, static_cast<char>(c)) + " "; }

// The last row of a page: `first` in its first columns, then the page switch and "<Done>".
void LabelRow(TPage& page, const std::vector<std::string>& first, const std::string& pageLabel) {
  const int base = TLcfNameTable::kLabelRow * TLcfNameTable::kColumns;
  for (int c = 0; c < TLcfNameTable::kPageColumn; ++c)
    page[base + c] = c < static_cast<int>(first.size()) ? first[c] : kBlank;
  page[base + TLcfNameTable::kPageColumn] = pageLabel;
  page[base + TLcfNameTable::kPageColumn + 1] = "";
  page[base + TLcfNameTable::kDoneColumn] = "<Done>";
  page[base + TLcfNameTable::kDoneColumn + 1] = "";
}

TPage LatinPage() {
  TPage page;
  page.fill(kBlank);
  for (int i = 0; i < 26; ++i) {
    page[i] = Cell(static_cast<uint8_t>('A' + i));
    page[30 + i] = Cell(static_cast<uint8_t>('a' + i));
  }
  page[0] = "A\xA0";  // the table's one entry padded otherwise
  for (int i = 0; i < 10; ++i) page[60 + i] = Cell(static_cast<uint8_t>('0' + (i + 1) % 10));
  for (int i = 0; i < 5; ++i) page[75 + i] = Cell(static_cast<uint8_t>(kMarks[i]));
  LabelRow(page, {", ", "$ ", "; ", "@ ", "& ", "? "}, "<\xD0\xF3\xF1\xF1>");  // "<Русс>"
  return page;
}

// The 33 Windows-1251 letters in alphabetical order: Ё (`yo`) comes after Е.
std::vector<uint8_t> CyrillicLetters(uint8_t first, uint8_t yo) {
  std::vector<uint8_t> letters;
  for (int i = 0; i < 6; ++i) letters.push_back(static_cast<uint8_t>(first + i));
  letters.push_back(yo);
  for (int i = 6; i < 32; ++i) letters.push_back(static_cast<uint8_t>(first + i));
  return letters;
}

TPage CyrillicPage() {
  TPage page;
  page.fill(kBlank);
  const std::vector<uint8_t> capitals = CyrillicLetters(0xC0, 0xA8), small = CyrillicLetters(0xE0, 0xB8);
  for (size_t i = 0; i < capitals.size(); ++i) page[i] = Cell(capitals[i]);
  for (size_t i = 0; i < small.size(); ++i) page[40 + i] = Cell(small[i]);
  for (int i = 0; i < 5; ++i) page[75 + i] = Cell(static_cast<uint8_t>(kMarks[i]));
  LabelRow(page, {kBlank, kBlank, kBlank, kBlank, kBlank, "? "}, "<Engl>");
  return page;
}

bool IsPadding(uint8_t b) { return b == 0x20 || b == 0xA0; }

}  // namespace

const std::string& TLcfNameTable::Entry(int page, int column, int row) {
  static const std::array<TPage, kPages> table = {LatinPage(), CyrillicPage()};
  static const std::string none;
  if (page < 0 || page >= kPages || column < 0 || column >= kColumns || row < 0 || row >= kRows)
    return none;
  return table[page][row * kColumns + column];
}

// Cells ------------------------------------------------------------------------------------------

std::string CutToCells(std::string_view name, const TCodePage& codePage) {
  for (size_t i = 0; i < static_cast<size_t>(TLcfNameViewWindow::kCells); ++i) {
    if (name.size() < 2 * i + 2) break;
    const auto lead = static_cast<uint8_t>(name[2 * i]), second = static_cast<uint8_t>(name[2 * i + 1]);
    // A single-byte character with a lead byte after it would split the next character.
    const bool whole = codePage.IsLeadByte(lead) || !codePage.IsLeadByte(second);
    if (!whole) return std::string(name.substr(0, 2 * i));
  }
  return std::string(name);
}

std::string PadToCells(std::string_view name, const TCodePage& codePage) {
  std::string cells;
  for (size_t i = 0; i < name.size();) {
    const bool wide = codePage.IsLeadByte(static_cast<uint8_t>(name[i])) && i + 1 < name.size();
    if (cells.size() + 2 > static_cast<size_t>(TLcfNameViewWindow::kMaxBytes)) break;
    if (wide) {
      cells += name.substr(i, 2);
      i += 2;
    } else {
      cells += name[i];
      cells += ' ';
      ++i;
    }
  }
  return cells;
}

std::string StripCellPadding(std::string_view cells, const TCodePage& codePage) {
  std::string name;
  for (size_t i = 0; i < cells.size(); i += 2) {
    const std::string_view cell = cells.substr(i, 2);
    if (cell.size() == 2 && !codePage.IsLeadByte(static_cast<uint8_t>(cell[0])) &&
        IsPadding(static_cast<uint8_t>(cell[1])))
      name += cell[0];
    else
      name += cell;
  }
  return name;
}

// Name view --------------------------------------------------------------------------------------

void TLcfNameViewWindow::Open() {
  Setup(96, 40, 192, 32, false);
  LeftMargin = 48;
  TopMargin = 8;
  ItemWidth = 12;
  ItemHeight = kRowHeight;
  ItemCount = 1;
  name_.clear();
  Refresh();
  SetCursorVisible(true);
}

void TLcfNameViewWindow::Refresh() {
  TLcfWindow::Refresh();
  if (!Exists()) return;
  for (size_t i = 0; i < static_cast<size_t>(kCells); ++i) {
    const std::string cell = name_.size() > 2 * i ? name_.substr(2 * i, 2) : "__";
    DrawText(48 + 16 * static_cast<int>(i), 8, true, 0, cell);
  }
  DrawItemArea(CursorIndex, true);
}

void TLcfNameViewWindow::SetName(std::string_view text) {
  name_ = CutToCells(text, Game.SystemGraphic.CodePage());
  LeftMargin = 48 + 16 * static_cast<int>(name_.size() / 2);
  Refresh();
}

// Character table --------------------------------------------------------------------------------

void TLcfNameInputWindow::Open() {
  Setup(32, 72, 256, 160, false);
  LeftMargin = 8;
  TopMargin = 8;
  ItemWidth = 12;
  ItemHeight = kRowHeight;
  ItemCount = 1;
  column_ = row_ = 0;
  page_ = 0;
  Refresh();
  SetActive(true);
}

void TLcfNameInputWindow::Refresh() {
  TLcfWindow::Refresh();
  if (!Exists()) return;
  for (int row = 0; row < TLcfNameTable::kRows; ++row)
    for (int column = 0; column < TLcfNameTable::kColumns; ++column) {
      const std::string& entry = TLcfNameTable::Entry(page_, column, row);
      const int x = (column < 5 ? 8 : 14) + 24 * column;
      if (!entry.empty()) DrawText(x, 8 + 16 * row, true, 0, entry);
    }
  DrawItemArea(CursorIndex, true);
}

void TLcfNameInputWindow::SetPage(int page) {
  page_ = page;
  Refresh();
}

void TLcfNameInputWindow::SetPosition(int column, int row) {
  SetCursorVisible(false);
  column_ = column;
  row_ = row;
  LeftMargin = 24 * column + (column < 5 ? 8 : 14);
  TopMargin = 16 * row + 8;
  ItemWidth = Entry().starts_with('<') ? 36 : 12;
  SetActive(true);
}

void TLcfNameInputWindow::Update() {
  TLcfWindow::Update();
  if (!IsReady() || !Active || !Game.Input) return;
  const uint16_t trigger = Game.Input->Trigger();
  constexpr int rows = TLcfNameTable::kRows, columns = TLcfNameTable::kColumns;
  int row = row_, column = column_, step = 0;
  if (trigger & ibDown) row = (row + 1) % rows;
  else if (trigger & ibUp) row = (row + rows - 1) % rows;
  if (trigger & ibRight) step = 1;
  else if (trigger & ibLeft) step = columns - 1;
  column = (column + step) % columns;
  auto empty = [&] { return TLcfNameTable::Entry(page_, column, row).empty(); };
  // The empty cells of the label row are jumped over; moving down onto one lands left of it.
  if (empty()) column = (column + step) % columns;
  if (empty()) column = (column + columns - 1) % columns;
  if (row == row_ && column == column_) return;
  Game.System.PlaySound(TSystemSound::Cursor);
  SetPosition(column, row);
}

// Scene ------------------------------------------------------------------------------------------

TLcfNameScene::TLcfNameScene(TGameContext& game)
    : TLcfScene(game), FaceWindow(game), ViewWindow(game), InputWindow(game) {
  Face.SetSize(kFaceSize, kFaceSize);
  Face.Transparent = true;
}

void TLcfNameScene::Reset() {
  TLcfScene::Reset();
  FaceWindow.Release();
  ViewWindow.Release();
  InputWindow.Release();
  Face.Clear();
  ActorId = 0;
  Page = 0;
  ShowCurrentName = false;
  Entered = false;
}

std::string TLcfNameScene::CurrentName() const {
  return PadToCells(Game.SaveData.Actors.Get(ActorId).GetName(), Game.SystemGraphic.CodePage());
}

void TLcfNameScene::Start() {
  const TFaceRef face = Game.SaveData.Actors.Get(ActorId).GetFace();
  Face.Clear();
  if (!face.File.empty()) {
    const int index = std::max(0, face.Index);
    Face.LoadFromFile(Game.Resources.RequireResourceFile(face.File, "FaceSet", TResourceKind::Images),
                      index % 4 * kFaceSize, index / 4 * kFaceSize, true);
  }
  if (TVeliskBoard* board = Game.Draw.Board()) board->Clear();
  Game.Draw.Present();
  Entered = true;
  FaceWindow.Setup(32, 8, 64, 64, false);
  ViewWindow.Open();
  InputWindow.Open();
  InputWindow.SetPage(Page);
  ViewWindow.SetName(ShowCurrentName ? CurrentName() : std::string());
  FadeIn(20);
}

void TLcfNameScene::Finish() {
  FadeOut(20);
  if (TVeliskBoard* board = Game.Draw.Board()) board->Clear();
  Game.Draw.Present();
  Reset();
  Game.System.SceneId = sidField;
}

void TLcfNameScene::Decide() {
  TLcfgSystem& system = Game.System;
  const std::string& name = ViewWindow.Name();
  const int column = InputWindow.Column(), row = InputWindow.Row();
  if (row == TLcfNameTable::kLabelRow && column == TLcfNameTable::kDoneColumn) {
    system.PlaySound(TSystemSound::Decision);
    if (name.empty()) {
      ViewWindow.SetName(CurrentName());
      return;
    }
    Game.SaveData.Actors.Get(ActorId).SetName(StripCellPadding(name, Game.SystemGraphic.CodePage()));
    Finish();
  } else if (row == TLcfNameTable::kLabelRow && column == TLcfNameTable::kPageColumn) {
    system.PlaySound(TSystemSound::Decision);
    InputWindow.SetPage(1 - InputWindow.Page());
  } else if (name.size() > static_cast<size_t>(TLcfNameViewWindow::kMaxBytes - 2)) {
    system.PlaySound(TSystemSound::Buzzer);
  } else {
    system.PlaySound(TSystemSound::Decision);
    ViewWindow.SetName(name + InputWindow.Entry());
    if (ViewWindow.Name().size() >= static_cast<size_t>(TLcfNameViewWindow::kMaxBytes))
      InputWindow.SetPosition(TLcfNameTable::kDoneColumn, TLcfNameTable::kLabelRow);
  }
}

void TLcfNameScene::Step() {
  if (!Entered) Start();
  FaceWindow.Update();
  ViewWindow.Update();
  InputWindow.Update();
  const uint16_t trigger = Game.Input->Trigger();
  if (trigger & ibDecision) {
    Decide();
  } else if (trigger & ibCancel) {
    Game.System.PlaySound(TSystemSound::Cancel);
    const std::string& name = ViewWindow.Name();
    if (name.size() > 1) ViewWindow.SetName(name.substr(0, name.size() - 2));
  }
}

void TLcfNameScene::Draw() {
  if (!Entered) return;
  TVeliskBoard* board = Game.Draw.Board();
  if (!board) return;
  board->FillColor(board->BoundsRect(), Game.SystemGraphic.BackgroundColor());
  FaceWindow.Draw();
  ViewWindow.Draw();
  InputWindow.Draw();
  board->DrawSheet(40, 16, Face.BoundsRect(), Face);
}

}  // namespace kestel
