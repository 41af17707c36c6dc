/*
 * Fills the shop scene's three windows from the party and the item database. The goods list greys
 * what the party cannot buy, and the sell list reads the inventory again on each Refresh, pulling
 * its cursor back inside it. On each Show the quantity window repaints its item, its quantity and
 * the total. The goods list and the quantity window both use the 184 by 128 area at (0, 32).
 */
#include "menus/ShopWindows.h"

#include <algorithm>
#include <cstdio>

#include "presentation/UiContext.h"

namespace kestel {

namespace {

// Vocabulary id of the currency word drawn beside the total.
constexpr int kCurrencyWord = 95;

std::string Format(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

// Goods -----------------------------------------------------------------------------------------

void TLcfShopBuyItemWindow::Open(std::vector<int> goods) {
  goods_ = std::move(goods);
  Setup(0, 32, 184, 128, false);
  Refresh();
}

void TLcfShopBuyItemWindow::Refresh() {
  // Keeps at least one row, so a shop with no goods still has a row for the cursor; SelectedGood
  // gives 0 on it.
  if (Exists()) ItemCount = std::max(1, static_cast<int>(goods_.size()));
  TLcfWindow::Refresh();
}

int TLcfShopBuyItemWindow::SelectedGood() const {
  return CursorIndex >= 0 && CursorIndex < static_cast<int>(goods_.size()) ? goods_[CursorIndex] : 0;
}

bool TLcfShopBuyItemWindow::CanBuy(int itemId) const {
  const TLcfItemItem* item = Game.Database->Items.Find(itemId);
  // An unknown id is never buyable; otherwise the gold must cover one unit and the carried count
  // must be below the cap.
  return item && party_.Gold >= item->Price && party_.ItemCount(itemId) < TLcfgPartyInfo::kMaxItemCount;
}

void TLcfShopBuyItemWindow::DrawItem(int x, int y, int index) {
  if (index < 0 || index >= static_cast<int>(goods_.size())) return;
  const TLcfItemItem& item = Game.Database->Items.Get(goods_[index]);
  // Colour 3 marks a good the party cannot buy; its row is still drawn and can be chosen.
  const int color = CanBuy(item.ID) ? 0 : 3;
  DrawText(x, y, false, color, item.Name);
  DrawText(x + 132, y, false, color, Format("%6d", item.Price));
}

// Carried items ---------------------------------------------------------------------------------

void TLcfShopSellItemWindow::Open() {
  Setup(0, 32, 320, 128, false);
  Refresh();
}

void TLcfShopSellItemWindow::Refresh() {
  if (Exists()) {
    ItemCount = party_.ItemKindCount();
    // A sale can remove the last entry the cursor was on. With 5 kinds left and the cursor at 5,
    // it moves to 4, or to 0 when nothing is left, and the list scrolls up when that row is above
    // TopRow.
    if (CursorIndex >= ItemCount) {
      CursorIndex = std::max(0, ItemCount - 1);
      if (CursorIndex / Columns < TopRow) TopRow = CursorIndex / Columns;
    }
  }
  TLcfWindow::Refresh();
}

int TLcfShopSellItemWindow::SelectedItem() const { return party_.ItemIdAt(CursorIndex); }

void TLcfShopSellItemWindow::DrawItem(int x, int y, int index) {
  const TLcfItemItem* item = Game.Database->Items.Find(party_.ItemIdAt(index));
  if (!item) return;
  // Items with a price of 0 are greyed, since selling them pays nothing.
  const int color = item->Price > 0 ? 0 : 3;
  DrawText(x, y, false, color, item->Name);
  DrawText(x + 120, y, false, color, Format(": %2d", party_.ItemCountAt(index)));
}

// Quantity --------------------------------------------------------------------------------------

void TLcfShopItemNumberWindow::Open() {
  Setup(0, 32, 184, 128, false);
  ItemCount = 1;
}

void TLcfShopItemNumberWindow::Empty() {
  SetCursorVisible(false);
  Refresh();
}

void TLcfShopItemNumberWindow::Show(int itemId, int quantity, int unitPrice) {
  // Refresh first clears what the last Show drew; Empty relies on it as well.
  Refresh();
  const TLcfItemItem* item = Game.Database->Items.Find(itemId);
  const std::string& currency = Game.Database->Vocabulary.Text(kCurrencyWord);
  const int currencyWidth = 6 * static_cast<int>(currency.size());
  DrawText(8, 40, true, 0, item ? item->Name : std::string());
  DrawText(140, 40, true, 0, "x ");
  // The quantity sits at (158, 40), the cell that CursorRect covers.
  DrawText(158, 40, true, 0, Format("%2d", quantity));
  // The total ends where the currency word's column starts.
  DrawText(140 - currencyWidth - 36, 72, true, 0, Format("%6d", unitPrice * quantity));
  // The currency ends at x 176. With a 2-byte word it starts at 164, and the total spans 92 to
  // 128.
  DrawText(176 - currencyWidth, 72, true, 1, currency);
  // A first Show activates the window; a later Show, with the window already active, draws the
  // cursor's area again after the repaint.
  if (!Active) SetActive(true);
  else DrawItemArea(0, true);
}

}  // namespace kestel
