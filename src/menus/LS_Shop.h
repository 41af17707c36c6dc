// TLcfShopScene (scene 3): the shop an event opens with its goods, its type (buy and sell, buy
// only, sell only) and one of the vocabulary's three sets of shop texts. Goods are bought for
// their price, up to what the gold pays for and what 99 carried allows; carried items are sold
// for half their price. The party walks in a small window, and for equipment a marker beside
// each member compares the piece with what that member wears. The caller's result byte is 1
// while nothing was traded and 0 after any purchase or sale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menus/ShopWindows.h"
#include "presentation/GR_CharSet.h"
#include "presentation/GameWindows.h"
#include "presentation/PartyWindowSource.h"
#include "shell/LS_Base.h"

namespace kestel {

class TLcfShopScene : public TLcfScene {
  // What the gold window shows; made before it.
  TLcfPartyWindowSource source_;

public:
  enum TShopType { stBuyAndSell = 0, stBuyOnly = 1, stSellOnly = 2 };
  enum TShopScreen {
    ssCommands = 0, ssBuyList = 1, ssBuyQuantity = 2, ssBought = 3, ssSellList = 4, ssSellQuantity = 5,
    ssSold = 6,
  };
  enum TShopCommand { scBuy = 0, scSell = 1, scLeave = 2 };
  static constexpr int kMessageFrames = 30;

  explicit TLcfShopScene(TGameContext& game);
  void Reset() override;
  void Draw() override;
  void Step() override;

  // Set by the event command before it switches to the scene.
  int ShopType = stBuyAndSell;
  int ShopStyle = 0;
  // The calling interpreter's result byte; may be null.
  uint8_t* ResultTarget = nullptr;
  std::vector<int> Goods;

  int ShopScreen = ssCommands;
  bool Started = false;
  int MessageCountdown = 0;
  int SoldItem = 0;
  int TextX = 8, TextWidth = 50;
  // The quantity on the quantity screens.
  int Quantity = 1;

  TLcfWindow BackgroundWindow;
  TLcfWindow MessageWindow;
  TLcfHelpWindow HelpWindow;
  TLcfShopBuyItemWindow BuyWindow;
  TLcfShopSellItemWindow SellWindow;
  TLcfShopItemNumberWindow NumberWindow;
  TLcfWindow PartyWindow;
  TLcfWindow CountWindow;
  TLcfGoldWindow GoldWindow;
  // The members' walking graphics.
  TLcfCharSetGraphic CharSets;

  // The marker kind of member `position` for equipment `item`: 0 better, 1 no change, 2 worse,
  // 3 already worn.
  int MarkerKind(int position, const TLcfItemItem& item) const;

private:
  void SetUp();
  void Leave();
  void ShowCommands(bool first);
  void ShowBuyList();
  void ShowSellList();
  void ShowQuantity(int screen);
  // The shop text `line` of the current style on row `y` of the message window, cleared first
  // when `clear` is set.
  void ShowText(int line, int y, bool clear, const std::string& prefix = "");
  void ShowCounts(int itemId);
  void ShowHelp(int itemId);
  // The counts and help of the entry under the list's cursor, when it changed.
  void ShowGood();
  void SetResult(uint8_t value);
  // The largest quantity on the current quantity screen.
  int MaxQuantity() const;

  void StepCommands();
  void StepBuyList();
  void StepQuantity();
  void StepMessage();
  void StepSellList();

  void DrawParty(TVeliskBoard& board);
  // The item the party graphics compare, 0 for none.
  int ComparedItem() const;

  int shownItem_ = -1;
};

}  // namespace kestel
