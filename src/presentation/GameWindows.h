// TLcfWindow, the base of every window, and the small standard windows. A window is a skinned
// rectangle with items in one or more columns, a blinking cursor moved by the input's repeat
// trigger, smooth scrolling by whole rows through a ring of text rows, "more" arrows, and an
// opening and closing animation that squeezes it vertically. Scenes own their windows, call
// Update once per frame and Draw after their other drawing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/VeliskSheet.h"

namespace kestel {

struct TUiContext;

class TLcfWindow {
public:
  static constexpr int kRowHeight = 16;
  // OpenState of a fully open window; opening runs 1 to 8, closing CloseState 1 to 8.
  static constexpr int kOpened = 8;

  explicit TLcfWindow(TUiContext& game);
  virtual ~TLcfWindow() = default;
  TLcfWindow(const TLcfWindow&) = delete;
  TLcfWindow& operator=(const TLcfWindow&) = delete;

  // The cursor's rectangle on Image, in the rows shown.
  virtual TRect CursorRect(int index) const;
  // The item's rectangle in Contents: its row's slot in the ring.
  virtual TRect ItemRect(int index) const;
  // Writes the item's text into Contents at (x, y); the base has no items.
  virtual void DrawItem(int x, int y, int index) {}
  // Bring the row below (above) the shown rows into the ring and start scrolling to it.
  virtual void ScrollDown();
  virtual void ScrollUp();
  // Moves CursorIndex by the input's repeat trigger.
  virtual void MoveCursor();
  // Rebuilds Image from Blank and the ring in Contents at the current scroll offset.
  virtual void Compose();
  // Redraws every shown item.
  virtual void Refresh();
  // Frees the window at once.
  virtual void Release();
  // Starts the closing animation; the window is released when it ends.
  virtual void Close();
  // Once per frame: animation, cursor movement, blinking, scrolling.
  virtual void Update();
  // Onto the screen board.
  virtual void Draw();
  // Writes text into Contents; `immediate` also shows it on Image at once (only while the ring
  // is unscrolled). Returns the x after the text.
  virtual int DrawText(int x, int y, bool immediate, int color, std::string_view text);

  // Sizes the window and draws its empty frame; `animate` opens it over 7 frames. A close in
  // progress is cancelled.
  void Setup(int x, int y, int width, int height, bool animate);
  void Open(int x, int y, int width, int height, bool animate) {
    Setup(x, y, width, height, animate);
    Refresh();
  }

  bool Exists() const { return Image.Width() > 0 && Image.Height() > 0; }
  bool IsReady() const { return Exists() && CloseState == 0 && OpenState == kOpened; }
  bool IsShownOpaque() const { return IsReady() && !Image.Transparent; }

  // Restores the item's area on Image, with the cursor when it is shown and `withCursor` is set.
  void DrawItemArea(int index, bool withCursor);
  void SetCursor(int index);
  void SetTopRow(int row);
  void SetCursorVisible(bool visible);
  void SetActive(bool active);

  // Ring slots: the shown rows plus one for the row scrolling in.
  int RingRows() const { return VisibleRows + 1; }

  int Columns = 1;
  int X = 0, Y = 0, Width = 0, Height = 0;
  int ColumnWidth = 0;
  int RowHeight = kRowHeight;
  int VisibleRows = 0;
  int LeftMargin = 8, TopMargin = 8;
  int ItemWidth = 0, ItemHeight = kRowHeight;
  int ItemCount = 0;
  int CursorIndex = 0;
  int TopRow = 0;
  // Pixels still to scroll: +16 or -16 counting to 0 by 4 per frame.
  int ScrollOffset = 0;
  bool CursorVisible = false;
  bool Active = false;
  int BlinkCounter = 0;
  int OpenState = 0;
  int CloseState = 0;
  // Counts Update calls; drives the arrow blinking.
  int FrameCounter = 0;

  // The composed window as drawn; background and frame only; the transparent text layer, a ring
  // of VisibleRows + 1 item rows.
  TVeliskSheet Image;
  TVeliskSheet Blank;
  TVeliskSheet Contents;

protected:
  // Clears a ring slot and draws the items of `row` into it.
  void DrawRow(int row);
  // The squeeze of the opening and closing animation, in pixels at top and bottom.
  int Squeeze() const;

  TUiContext& Game;
};

// Replaces each single-byte space with 0x01, the 3-pixel gap.
std::string NarrowSpaces(std::string_view text);

// What the standard windows show of the party and its actors. The party and actor state answer
// it once they exist; until then a scene (or a test) hands in its own.
struct TLcfActorStatus {
  std::string Name;
  int Level = 1;
  std::string ConditionName;
  int ConditionColor = 0;
  int Hp = 0, MaxHp = 0, Mp = 0, MaxMp = 0;
  // Text colours of the current HP and MP (normal, low, zero).
  int HpColor = 0, MpColor = 0;
  bool HalfMpCost = false;
};

class TLcfPartySource {
public:
  virtual ~TLcfPartySource() = default;
  virtual int32_t Gold() const = 0;
  // The item kinds the party holds in inventory order: item ID and count.
  virtual std::vector<std::pair<int, int>> HeldItems() const = 0;
  // Whether the actor can use the item; for actor 0 whether the party can use it now.
  virtual bool CanUseItem(int itemId, int actorId) const = 0;
  virtual TLcfActorStatus ActorStatus(int actorId) const = 0;
  // The actor's skills in list order.
  virtual std::vector<int> Skills(int actorId) const = 0;
  virtual bool CanUseSkill(int actorId, int skillId) const = 0;
};

// The party's gold and the currency word.
class TLcfGoldWindow : public TLcfWindow {
public:
  TLcfGoldWindow(TUiContext& game, const TLcfPartySource& party)
      : TLcfWindow(game), party_(party) {}
  void Refresh() override;
  void Update() override;

private:
  const TLcfPartySource& party_;
};

// One line of help text.
class TLcfHelpWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  // Spaces are narrowed to 3-pixel gaps; the window redraws only when the text changed.
  void SetText(std::string_view text);
  const std::string& Text() const { return text_; }
  void Refresh() override;
  void Release() override;
  // Where the last Refresh ended the text.
  int TextEnd() const { return textEnd_; }

private:
  std::string text_;
  int textEnd_ = 0;
};

// The party's items in two columns, with the selected item's description in a help window
// above. Actor 0 greys what the party cannot use now, another actor what that actor cannot use.
class TLcfItemWindow : public TLcfWindow {
public:
  TLcfItemWindow(TUiContext& game, const TLcfPartySource& party, int actorId = 0);
  // Opens help and list (the list fills the screen below the help in the menu scene, else the
  // bottom third), takes the items, activates.
  void OpenList(bool animate = false);
  // The item ID under the cursor, 0 when none.
  int SelectedItem() const;
  void DrawItem(int x, int y, int index) override;
  void Update() override;
  void Draw() override;
  void Release() override;
  void Refresh() override;

  TLcfHelpWindow Help;

private:
  void UpdateHelp();

  const TLcfPartySource& party_;
  int actorId_;
  std::vector<std::pair<int, int>> items_;
};

// An actor's skills in two columns, with a help window and, in the menu scene, a status line.
class TLcfSkillWindow : public TLcfWindow {
public:
  TLcfSkillWindow(TUiContext& game, const TLcfPartySource& party, int actorId);
  void OpenList(bool animate = false);
  // Puts the cursor on that skill; nothing when the actor does not have it.
  void SelectSkill(int skillId);
  int SelectedSkill() const;
  void DrawItem(int x, int y, int index) override;
  void Update() override;
  void Draw() override;
  void Release() override;
  void Refresh() override;

  TLcfHelpWindow Help;
  TLcfWindow Status;

private:
  void UpdateHelp();
  void DrawStatus();

  const TLcfPartySource& party_;
  int actorId_;
  std::vector<int> skills_;
};

}  // namespace kestel
