// The shop's lists: the goods with their prices, the carried items with their counts, and the
// quantity being bought or sold with its total. The shop scene owns them.
#pragma once

#include <vector>

#include "battlers/LGD_PartyInfo.h"
#include "presentation/GameWindows.h"

namespace kestel {

// One row per good (an empty row when there are none): name and price, grey when the party
// cannot pay or already carries 99.
class TLcfShopBuyItemWindow : public TLcfWindow {
public:
  TLcfShopBuyItemWindow(TUiContext& game, TLcfgPartyInfo& party) : TLcfWindow(game), party_(party) {}
  void Open(std::vector<int> goods);
  void Refresh() override;
  void DrawItem(int x, int y, int index) override;
  // The good under the cursor; 0 on the empty row.
  int SelectedGood() const;
  // The party can pay for one and carries fewer than 99.
  bool CanBuy(int itemId) const;

private:
  TLcfgPartyInfo& party_;
  std::vector<int> goods_;
};

// The carried items in two columns, grey when the shop would pay nothing for them.
class TLcfShopSellItemWindow : public TLcfWindow {
public:
  TLcfShopSellItemWindow(TUiContext& game, TLcfgPartyInfo& party) : TLcfWindow(game), party_(party) {
    Columns = 2;
  }
  void Open();
  // Reads the inventory again; a cursor past the end moves onto the last entry.
  void Refresh() override;
  void DrawItem(int x, int y, int index) override;
  int SelectedItem() const;

private:
  TLcfgPartyInfo& party_;
};

// The item, "x", the quantity under a small cursor, and the total with the currency word.
class TLcfShopItemNumberWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  TRect CursorRect(int index) const override { return Bounds(158, 40, 12, 16); }
  TRect ItemRect(int index) const override { return CursorRect(index); }
  void Open();
  void Show(int itemId, int quantity, int unitPrice);
  // Nothing shown, no cursor.
  void Empty();
};

}  // namespace kestel
