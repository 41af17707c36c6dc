// TLcfNameScene (scene 4): the player gives an actor a new name by picking characters from a
// table of two pages (Latin, and Cyrillic or
// the code page's own letters). The interpreter sets ActorId, Page and
// ShowCurrentName, then switches here; "<Done>" hands the name to the actor and returns to the
// field.
//
// A name is built of at most six 2-byte cells. Every table entry is one cell: a double-byte
// character, or a single-byte character followed by a padding byte. The padding is the table's
// way of filling a cell, not part of the name: it is dropped when the actor gets the name and
// put back when the actor's name is shown here again.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "presentation/GameWindows.h"
#include "shell/LS_Base.h"

namespace kestel {

class TCodePage;

// The character table: pages x rows x columns of entries; an empty entry is no cell at all.
// Its second page and the label that turns to it are written for the game's code page.
class TLcfNameTable {
public:
  static constexpr int kPages = 2, kRows = 9, kColumns = 10;
  // Row 8 of both pages: the page switch, "<Done>" and the empty cells between them.
  static constexpr int kLabelRow = 8, kPageColumn = 6, kDoneColumn = 8;
  using TPage = std::array<std::string, kRows * kColumns>;

  explicit TLcfNameTable(const TCodePage& codePage);
  const std::string& Entry(int page, int column, int row) const;

private:
  std::array<TPage, kPages> pages_;
};

// The name being built: six cells, "__" for the cells still free, and a cursor after the name.
class TLcfNameViewWindow : public TLcfWindow {
public:
  static constexpr int kCells = 6, kMaxBytes = 2 * kCells;

  using TLcfWindow::TLcfWindow;
  void Open();
  void Refresh() override;
  // Keeps the whole cells of `text` (see CutToCells) and puts the cursor after them.
  void SetName(std::string_view text);
  const std::string& Name() const { return name_; }

private:
  std::string name_;
};

// The page of characters with one cursor that jumps between the entries.
class TLcfNameInputWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Open();
  void Refresh() override;
  void Update() override;
  void SetPage(int page);
  void SetPosition(int column, int row);
  int Page() const { return page_; }
  int Column() const { return column_; }
  int Row() const { return row_; }
  // The entry under the cursor ("" before the first Open).
  const std::string& Entry() const;

private:
  // Made at the first Open for the game's code page.
  std::unique_ptr<TLcfNameTable> table_;
  int tableCodePage_ = 0;
  int page_ = 0, column_ = 0, row_ = 0;
};

// The name cut before its first cell that is not whole: a double-byte character, or two
// single-byte bytes (a character and its padding).
std::string CutToCells(std::string_view name, const TCodePage& codePage);
// An actor's name as cells: each single-byte character gets a padding space; at most six cells.
std::string PadToCells(std::string_view name, const TCodePage& codePage);
// The name without the padding of its single-byte cells.
std::string StripCellPadding(std::string_view cells, const TCodePage& codePage);

class TLcfNameScene : public TLcfScene {
public:
  static constexpr int kFaceSize = 48;

  explicit TLcfNameScene(TGameContext& game);
  void Reset() override;
  void Draw() override;
  void Step() override;

  // Set by whoever switches to the scene: the actor renamed, the first page shown, and whether
  // the actor's name is there to edit (else the name starts empty).
  int ActorId = 0;
  int Page = 0;
  bool ShowCurrentName = false;

  TLcfWindow FaceWindow;
  TLcfNameViewWindow ViewWindow;
  TLcfNameInputWindow InputWindow;
  TVeliskSheet Face;

private:
  void Start();
  void Finish();
  void Decide();
  std::string CurrentName() const;
};

}  // namespace kestel
