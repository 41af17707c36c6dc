// The shop: goods the party cannot buy, the quantity limits, free goods, selling and the items
// that cannot be sold, the list after the last copies are sold, where cancel leads in each shop
// type, the caller's result byte, the equipment markers, and a picture of the buy list.
#include <gtest/gtest.h>

#include "menus/LS_Shop.h"
#include "menus/MenuFixture.h"

namespace kestel {
namespace {

using namespace testing;
using namespace testing::keys;

struct ShopFixture : MenuFixture {
  TLcfShopScene* shop = nullptr;
  // 9 is neither of the values the tests expect, so any write by the shop shows.
  uint8_t result = 9;

  ShopFixture() {
    const char* texts[] = {"Welcome!", "Anything else?", "Buy", "Sell", "Leave", "What do you need?",
                           "How many?", "Thank you!", "What will you sell?", "How many?", "Thanks!"};
    // Eleven shop texts at consecutive vocabulary ids starting at 41.
    for (int k = 0; k < 11; ++k) db.Vocabulary.SetText(41 + k, texts[k]);
  }
  // Type, goods and result target are set before the first frame, so the scene starts with them.
  void Open(int type, std::vector<int> goods) {
    if (!root) StartGame();
    shop = dynamic_cast<TLcfShopScene*>(&Scene(sidShop));
    ASSERT_NE(shop, nullptr);
    shop->ShopType = type;
    shop->Goods = std::move(goods);
    shop->ResultTarget = &result;
    System().SceneId = sidShop;
    Frame();
    ClearSounds();
  }
  // Moves only the buy-list cursor; the sell tests set SellWindow directly.
  void Select(int index) { shop->BuyWindow.SetCursor(index); }
};

TEST_F(ShopFixture, GoodsThePartyCannotBuyAreGreyAndBuzz) {
  StartGame();
  PartyInfo().Gold = 50;
  PartyInfo().GainItem(kHerb, 99);
  Open(TLcfShopScene::stBuyOnly, {kHerb, kAxe, kSword});
  EXPECT_EQ(shop->ShopScreen, TLcfShopScene::ssBuyList);
  EXPECT_FALSE(shop->BuyWindow.CanBuy(kHerb));  // 99 carried
  EXPECT_FALSE(shop->BuyWindow.CanBuy(kAxe));   // 90 > 50
  EXPECT_TRUE(shop->BuyWindow.CanBuy(kSword));
  // Rows 0 and 1 are the herb and the axe; deciding on either buzzes and stays on the list.
  for (int i : {0, 1}) {
    Select(i);
    Frame({kDecision});
    EXPECT_EQ(shop->ShopScreen, TLcfShopScene::ssBuyList);
  }
  EXPECT_EQ(Sounds("Buzz"), 2);
  Select(2);
  Frame({kDecision});
  EXPECT_EQ(shop->ShopScreen, TLcfShopScene::ssBuyQuantity);
}

TEST_F(ShopFixture, TheQuantityStopsAtWhatGoldAndNinetyNineAllow) {
  StartGame();
  PartyInfo().Gold = 250;
  PartyInfo().GainItem(kSword, 95);
  Open(TLcfShopScene::stBuyOnly, {kSword});
  Frame({kDecision});
  ASSERT_EQ(shop->ShopScreen, TLcfShopScene::ssBuyQuantity);
  EXPECT_EQ(shop->Quantity, 1);
  // Up jumps to the maximum: 99 less the 95 carried is 4, below the 8 that 250 gold buys at 30
  // each.
  Frame({kUp});
  EXPECT_EQ(shop->Quantity, 4);  // 99 - 95, though the gold pays for 8
  // Left takes one off and Down drops to the minimum of 1; each of the three moves ticks.
  Frame({kLeft});
  EXPECT_EQ(shop->Quantity, 3);
  Frame({kDown});
  EXPECT_EQ(shop->Quantity, 1);
  EXPECT_EQ(Sounds("Tick"), 3);
  // Right adds one, so two swords cost 60 and the carried count reaches 97. The result byte
  // becomes 0 after a trade.
  Frame({kRight});
  Frame({kDecision});
  EXPECT_EQ(PartyInfo().Gold, 250 - 2 * 30);
  EXPECT_EQ(PartyInfo().ItemCount(kSword), 97);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shop->ShopScreen, TLcfShopScene::ssBought);
  // The thank-you screen lasts exactly kMessageFrames frames before the buy list returns.
  Frames(TLcfShopScene::kMessageFrames - 1);
  EXPECT_EQ(shop->ShopScreen, TLcfShopScene::ssBought);
  Frame();
  EXPECT_EQ(shop->ShopScreen, TLcfShopScene::ssBuyList);
  // With fewer carried the gold is the limit.
  PartyInfo().LoseItem(kSword, 50);
  PartyInfo().Gold = 70;
  // With 47 carried, 70 gold at 30 each allows only 2.
  Frame({kDecision});
  Frame({kUp});
  EXPECT_EQ(shop->Quantity, 2);
}

TEST_F(ShopFixture, AFreeGoodGoesUpToNinetyNineLessWhatIsCarried) {
  StartGame();
  PartyInfo().Gold = 0;
  PartyInfo().GainItem(kHelm, 9);
  Open(TLcfShopScene::stBuyOnly, {kHelm});
  Frame({kDecision});
  // The helm costs 0, so only 99 less the 9 carried limits the quantity, and the gold stays at 0.
  for (int i = 0; i < 12; ++i) Frame({kUp});
  EXPECT_EQ(shop->Quantity, 90);
  Frame({kDecision});
  EXPECT_EQ(PartyInfo().ItemCount(kHelm), 99);
  EXPECT_EQ(PartyInfo().Gold, 0);
}

TEST_F(ShopFixture, ItemsSellForHalfTheirPriceAndFreeOnesNotAtAll) {
  StartGame();
  PartyInfo().Gold = 0;
  PartyInfo().GainItem(kHerb, 5);
  PartyInfo().GainItem(kRelic, 1);
  PartyInfo().GainItem(kPebble, 1);
  Open(TLcfShopScene::stSellOnly, {});
  ASSERT_EQ(shop->ShopScreen, TLcfShopScene::ssSellList);
  for (int i : {1, 2}) {  // the relic (price 0) and the pebble (below 0)
    shop->SellWindow.SetCursor(i);
    Frame({kDecision});
    EXPECT_EQ(shop->ShopScreen, TLcfShopScene::ssSellList);
  }
  EXPECT_EQ(Sounds("Buzz"), 2);
  shop->SellWindow.SetCursor(0);
  Frame({kDecision});
  ASSERT_EQ(shop->ShopScreen, TLcfShopScene::ssSellQuantity);
  EXPECT_EQ(shop->SoldItem, kHerb);
  // Three Ups reach the cap of the 5 herbs carried. Left takes it to 4, and at 3 gold each (7
  // halved, rounded down) they bring 12.
  for (int i = 0; i < 3; ++i) Frame({kUp});
  EXPECT_EQ(shop->Quantity, 5);  // all that is carried
  Frame({kLeft});
  Frame({kDecision});
  EXPECT_EQ(PartyInfo().Gold, 4 * 3);
  EXPECT_EQ(PartyInfo().ItemCount(kHerb), 1);
  EXPECT_EQ(result, 0);
}

TEST_F(ShopFixture, SellingTheLastCopiesMovesTheCursorOntoTheLastEntry) {
  StartGame();
  PartyInfo().GainItem(kHerb, 2);
  PartyInfo().GainItem(kSword, 1);
  Open(TLcfShopScene::stSellOnly, {});
  Frame({kRight});
  // Right moves the sell cursor from the herb to the sword.
  ASSERT_EQ(shop->SellWindow.SelectedItem(), kSword);
  Frame({kDecision});
  // The quantity starts at 1, so the single sword is sold, the list shrinks to the herb, and the
  // cursor falls back to row 0.
  Frame({kDecision});
  EXPECT_EQ(PartyInfo().ItemCount(kSword), 0);
  EXPECT_EQ(shop->SellWindow.ItemCount, 1);
  EXPECT_EQ(shop->SellWindow.CursorIndex, 0);
  EXPECT_EQ(shop->SellWindow.SelectedItem(), kHerb);
}

TEST_F(ShopFixture, CancelLeavesAOneWayShopAndReturnsToTheCommandsOfAFullOne) {
  StartGame();
  Open(TLcfShopScene::stBuyOnly, {kHerb});
  // Opening a shop writes 1 to the result byte at once, and leaving without trading keeps it.
  EXPECT_EQ(result, 1);
  Frame({kCancel});
  EXPECT_EQ(System().SceneId, sidField);
  EXPECT_FALSE(shop->Started);
  EXPECT_EQ(result, 1);  // left without trading

  result = 9;
  Open(TLcfShopScene::stBuyAndSell, {kHerb});
  // A buy-and-sell shop starts on its commands. Cancel from either list returns to them, and the
  // third command leaves.
  EXPECT_EQ(shop->ShopScreen, TLcfShopScene::ssCommands);
  Frame({kDecision});
  EXPECT_EQ(shop->ShopScreen, TLcfShopScene::ssBuyList);
  Frame({kCancel});
  EXPECT_EQ(shop->ShopScreen, TLcfShopScene::ssCommands);
  Frame({kDown});
  Frame({kDecision});
  EXPECT_EQ(shop->ShopScreen, TLcfShopScene::ssSellList);
  Frame({kCancel});
  Frame({kDown});
  Frame({kDecision});  // leave
  EXPECT_EQ(System().SceneId, sidField);
  EXPECT_EQ(result, 1);
}

TEST_F(ShopFixture, MarkersCompareThePieceWithWhatEachMemberWears) {
  StartGame();
  Open(TLcfShopScene::stBuyOnly, {kSword});
  const TLcfItemItem& sword = *db.Items.Find(kSword);
  const TLcfItemItem& axe = *db.Items.Find(kAxe);
  Actor(kAlba).Equipment = {kSword, kShield, 0, 0, 0};
  // MarkerKind takes a party position and a piece, and compares the piece with what the member
  // there wears.
  EXPECT_EQ(shop->MarkerKind(0, sword), 3);  // worn
  EXPECT_EQ(shop->MarkerKind(1, sword), 0);  // better than nothing
  EXPECT_EQ(shop->MarkerKind(0, axe), 0);    // 7 more attack, 6 less defense
  Actor(kBrin).Equipment = {kAxe, 0, 0, 0, 0};
  // Against Brin's axe the sword has 7 less attack.
  EXPECT_EQ(shop->MarkerKind(1, sword), 2);
  // Comparing pieces leaves the worn equipment unchanged.
  EXPECT_EQ(Actor(kAlba).Equipment, (std::array<uint16_t, 5>{kSword, kShield, 0, 0, 0}));
}

TEST_F(ShopFixture, PictureOfTheBuyListWithAFace) {
  StartGame();
  System().FaceName = "Faces";
  System().FaceIndex = 1;
  System().FaceAllowed = 1;
  System().RefreshFace();
  PartyInfo().Gold = 60;
  Actor(kBrin).Equipment = {kAxe, 0, 0, 0, 0};
  Open(TLcfShopScene::stBuyOnly, {kSword, kAxe, kHerb});
  EXPECT_EQ(shop->TextX, 80);
  EXPECT_EQ(shop->TextWidth, 38);
  // Resetting the frame count keeps anything drawn from it the same as in the golden picture.
  System().FrameCount = 0;
  ExpectGoldenBoard(Picture(), "shop_buy_list.png");
}

}  // namespace
}  // namespace kestel
