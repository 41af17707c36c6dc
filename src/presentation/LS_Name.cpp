#include "presentation/LS_Name.h"

#include <algorithm>
#include <map>
#include <vector>

#include "common/CodePage.h"
#include "shell/GameContext.h"

namespace kestel {

namespace {

using TPage = TLcfNameTable::TPage;

const std::string kBlank = "  ";
// Full stop, exclamation mark, asterisk, equals sign, hyphen-minus: the end of row 7.
const char kMarks[] = {'.', '!', '*', '=', '-'};
constexpr int kMarksCell = 75;
// The second page's letters fill the cells before the marks.
constexpr int kLetterCells = kMarksCell;
// A page label is drawn 36 pixels wide: "<", four bytes, ">".
constexpr size_t kLabelBytes = 4;

// One cell: a double-byte character as it is, a single-byte one with its padding space.
std::string Cell(const std::string& character) { return character.size() == 2 ? character : character + " "; }
std::string Cell(uint8_t c) { return Cell(std::string(1, static_cast<char>(c))); }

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

void PutMarks(TPage& page) {
  for (int i = 0; i < 5; ++i) page[kMarksCell + i] = Cell(static_cast<uint8_t>(kMarks[i]));
}

// "<" and the first characters of `letters` that fit the label, then ">".
std::string Label(const std::vector<std::string>& letters) {
  std::string label = "<";
  for (const std::string& c : letters) {
    if (label.size() - 1 + c.size() > kLabelBytes) break;
    label += c;
  }
  return label + ">";
}

TPage LatinPage(const std::string& secondPageLabel) {
  TPage page;
  page.fill(kBlank);
  for (int i = 0; i < 26; ++i) {
    page[i] = Cell(static_cast<uint8_t>('A' + i));
    page[30 + i] = Cell(static_cast<uint8_t>('a' + i));
  }
  page[0] = "A\xA0";  // the table's one entry padded otherwise
  for (int i = 0; i < 10; ++i) page[60 + i] = Cell(static_cast<uint8_t>('0' + (i + 1) % 10));
  PutMarks(page);
  LabelRow(page, {", ", "$ ", "; ", "@ ", "& ", "? "}, secondPageLabel);
  return page;
}

// The 33 Cyrillic capitals in alphabetical order, Ё after Е; the small ones are 0x20 above
// (ё: 0x50 above Ё).
std::u32string CyrillicCapitals() {
  std::u32string letters;
  for (char32_t c = U'А'; c <= U'Я'; ++c) {
    letters += c;
    if (c == U'Е') letters += U'Ё';
  }
  return letters;
}
char32_t SmallOf(char32_t capital) { return capital == U'Ё' ? U'ё' : capital + 0x20; }

// The bytes of each character of `page` beyond ASCII, by code point.
std::map<char32_t, std::string> CharactersOf(const TCodePage& page) {
  std::map<char32_t, std::string> out;
  for (int first = 0x80; first <= 0xFF; ++first) {
    const auto lead = static_cast<uint8_t>(first);
    if (!page.IsLeadByte(lead)) {
      if (const char32_t c = page.Decode(&lead, 1)) out.emplace(c, std::string(1, static_cast<char>(lead)));
      continue;
    }
    for (int second = 0x40; second <= 0xFE; ++second) {
      const uint8_t bytes[2] = {lead, static_cast<uint8_t>(second)};
      if (const char32_t c = page.Decode(bytes, 2)) out.emplace(c, std::string(reinterpret_cast<const char*>(bytes), 2));
    }
  }
  return out;
}

// A character that can stand in a name on its own: no mark that sits on a letter, no digit,
// punctuation or symbol.
bool IsNameLetter(char32_t c) {
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2B0 && c <= 0x36F) return false;  // modifier letters and combining marks
  if ((c >= 0x5B0 && c <= 0x5C7) || c == 0x5F3 || c == 0x5F4) return false;  // Hebrew points
  if ((c >= 0x600 && c <= 0x620) || c == 0x640 || (c >= 0x64B && c <= 0x66D)) return false;  // Arabic
  if (c >= 0xE00 && c <= 0xE7F)  // Thai: consonants and the vowels that take a place of their own
    return (c >= 0xE01 && c <= 0xE30) || c == 0xE32 || c == 0xE33 || (c >= 0xE40 && c <= 0xE46);
  return c < 0x2000;
}

// The second page: `letters` by cell. Cells past rows 0-7 go to the blank cells of the label
// row, then over the marks (a code page with more letters than the page has room for).
TPage SecondPage(const std::vector<std::pair<int, std::string>>& letters) {
  TPage page;
  page.fill(kBlank);
  PutMarks(page);
  LabelRow(page, {kBlank, kBlank, kBlank, kBlank, kBlank, "? "}, "<Engl>");
  constexpr int kLabelRowCell = TLcfNameTable::kLabelRow * TLcfNameTable::kColumns;
  for (const auto& [cell, character] : letters) {
    int at = cell;
    if (cell >= kLetterCells) at = cell - kLetterCells < 5 ? kLabelRowCell + (cell - kLetterCells) : cell - 5;
    if (at < kLabelRowCell + 5) page[at] = Cell(character);
  }
  return page;
}

bool IsPadding(uint8_t b) { return b == 0x20 || b == 0xA0; }

}  // namespace

// Page 1 is Cyrillic wherever the game's code page has the Cyrillic letters (1251 and the
// double-byte pages); elsewhere those bytes would show as other letters, so it holds the code
// page's own letters beyond ASCII instead. The labels are written in the same letters.
TLcfNameTable::TLcfNameTable(const TCodePage& codePage) {
  const std::map<char32_t, std::string> characters = CharactersOf(codePage);
  const std::u32string cyrillic = CyrillicCapitals();
  const bool hasCyrillic = std::all_of(cyrillic.begin(), cyrillic.end(), [&](char32_t c) {
    return characters.count(c) && characters.count(SmallOf(c));
  });
  std::vector<std::pair<int, std::string>> letters;
  std::vector<std::string> labelLetters;
  if (hasCyrillic) {
    // Capitals in rows 0-3, small letters from row 4.
    for (size_t i = 0; i < cyrillic.size(); ++i) {
      letters.emplace_back(static_cast<int>(i), characters.at(cyrillic[i]));
      letters.emplace_back(40 + static_cast<int>(i), characters.at(SmallOf(cyrillic[i])));
    }
    for (char32_t c : std::u32string(U"Русс")) labelLetters.push_back(characters.at(c));
  } else {
    // The page's own letters in code point order (for the Latin pages, capitals first).
    for (const auto& [c, bytes] : characters) {
      if (!IsNameLetter(c)) continue;
      letters.emplace_back(static_cast<int>(letters.size()), bytes);
      labelLetters.push_back(bytes);
    }
  }
  pages_ = {LatinPage(Label(labelLetters)), SecondPage(letters)};
}

const std::string& TLcfNameTable::Entry(int page, int column, int row) const {
  static const std::string none;
  if (page < 0 || page >= kPages || column < 0 || column >= kColumns || row < 0 || row >= kRows)
    return none;
  return pages_[page][row * kColumns + column];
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
  const TCodePage& codePage = Game.SystemGraphic.CodePage();
  if (!table_ || tableCodePage_ != codePage.Number()) {
    table_ = std::make_unique<TLcfNameTable>(codePage);
    tableCodePage_ = codePage.Number();
  }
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

const std::string& TLcfNameInputWindow::Entry() const {
  static const std::string none;
  return table_ ? table_->Entry(page_, column_, row_) : none;
}

void TLcfNameInputWindow::Refresh() {
  TLcfWindow::Refresh();
  if (!Exists()) return;
  for (int row = 0; row < TLcfNameTable::kRows; ++row)
    for (int column = 0; column < TLcfNameTable::kColumns; ++column) {
      const std::string& entry = table_->Entry(page_, column, row);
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
  auto empty = [&] { return table_->Entry(page_, column, row).empty(); };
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
