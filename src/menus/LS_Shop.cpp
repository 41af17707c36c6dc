/*
 * Runs a shop scene that buys, sells, or does both, as ShopType says. Step runs SetUp on the first
 * frame. After that, each frame updates every window and dispatches on ShopScreen along commands,
 * buy or sell list, quantity, then a timed message that returns to the list. Each buy or sell
 * writes 0 to ResultTarget, which SetUp sets to 1. Draw shows the party's sprites next to the
 * chosen good, greyed when a member may not use it, with a marker from MarkerKind that compares
 * parameter sums with the item tried on.
 */
#include "menus/LS_Shop.h"

#include <algorithm>
#include <cstdio>

#include "common/CodePage.h"
#include "shell/GameContext.h"

namespace kestel {

namespace {

enum TShopWord { swHeld = 92, swWorn = 93 };

// The shop texts of a style, in chunk order.
enum TShopLine {
  // Values index the style's shop texts, so their order must match the chunk order.
  slGreeting = 0, slGreetingAgain = 1, slBuy = 2, slSell = 3, slLeave = 4, slBuyWhich = 5,
  slBuyHowMany = 6, slBought = 7, slSellWhich = 8, slSellHowMany = 9, slSold = 10,
};

std::string Format(const char* format, int value) {
  char buffer[32];
  // Output longer than the 32-byte buffer is cut by snprintf.
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The first `limit` bytes of `text`, without half a double-byte character at the end.
std::string Cut(const std::string& text, int limit, const TCodePage& codePage) {
  // Walks whole characters and stops at the first one that would pass `limit`. For example, with
  // limit 4 and the bytes a, b, c followed by a two-byte character, the cut ends after c (3 bytes)
  // rather than splitting the pair.
  size_t end = 0;
  while (end < text.size()) {
    const size_t next = end + (codePage.IsLeadByte(static_cast<uint8_t>(text[end])) ? 2 : 1);
    if (next > static_cast<size_t>(limit)) break;
    end = next;
  }
  return text.substr(0, std::min(end, text.size()));
}

// The sprite frame of a walking member: columns 0, 1, 2, 1.
constexpr int kStandingFrame = 1;

}  // namespace

TLcfShopScene::TLcfShopScene(TGameContext& game)
    : TLcfScene(game),
      source_(game.SaveData.Party, game.SaveData.Actors),
      BackgroundWindow(game),
      MessageWindow(game),
      HelpWindow(game),
      BuyWindow(game, game.SaveData.Party),
      SellWindow(game, game.SaveData.Party),
      NumberWindow(game),
      PartyWindow(game),
      CountWindow(game),
      GoldWindow(game, source_),
      CharSets(game.Resources) {}

void TLcfShopScene::Reset() {
  TLcfScene::Reset();
  for (TLcfWindow* w : std::initializer_list<TLcfWindow*>{&BackgroundWindow, &MessageWindow, &HelpWindow, &BuyWindow,
                                                          &SellWindow, &NumberWindow, &PartyWindow, &CountWindow,
                                                          &GoldWindow})
    w->Release();
  CharSets.ClearCache();
  ShopType = stBuyAndSell;
  ShopStyle = 0;
  ResultTarget = nullptr;
  Goods.clear();
  ShopScreen = ssCommands;
  Started = false;
  MessageCountdown = 0;
  SoldItem = 0;
  Quantity = 1;
  // -1 never matches a selected item, so the next ShowGood always redraws.
  shownItem_ = -1;
}

void TLcfShopScene::SetResult(uint8_t value) {
  // Does nothing when no result target is set, as after Reset.
  if (ResultTarget) *ResultTarget = value;
}

// Setting up and leaving ------------------------------------------------------------------------

void TLcfShopScene::SetUp() {
  TLcfgSystem& system = Game.System;
  if (TVeliskBoard* board = Game.Draw.Board()) board->Clear();
  // TextWidth is a byte limit for Cut: 50 without a face, 38 when a face takes room. A face on the
  // left also moves the text to x 80.
  if (!system.FaceShown()) TextX = 8, TextWidth = 50;
  else if (system.FaceRight) TextX = 8, TextWidth = 38;
  else TextX = 80, TextWidth = 38;

  BackgroundWindow.Setup(0, 32, 320, 128, false);
  MessageWindow.Setup(0, 160, 320, 80, false);
  HelpWindow.Setup(0, 0, 320, 32, false);
  BuyWindow.Open(Goods);
  SellWindow.Open();
  NumberWindow.Open();
  PartyWindow.Setup(184, 32, 136, 48, false);
  CountWindow.Setup(184, 80, 136, 48, false);
  GoldWindow.Open(184, 128, 136, 32, false);
  Started = true;
  switch (ShopType) {
    case stBuyOnly: ShowBuyList(); break;
    case stSellOnly: ShowSellList(); break;
    default: ShowCommands(true); break;
  }
  // 1 stands until a purchase or a sale writes 0.
  SetResult(1);
  TLcfgPartyInfo& party = Game.SaveData.Party;
  CharSets.Transparent = true;
  for (int p = 0; p < party.MemberCount(); ++p) {
    const std::string file = party.MemberAt(p)->GetCharset().File;
    // Members with no charset file are skipped; DrawParty still draws them with what FindCharSet
    // returns for the empty name.
    if (!file.empty()) CharSets.AcquireCharSet(file);
  }
  FadeIn(20);
}

void TLcfShopScene::Leave() {
  FadeOut(20);
  if (TVeliskBoard* board = Game.Draw.Board()) board->Clear();
  Reset();
  Game.System.SceneId = sidField;
}

// Texts and small windows -----------------------------------------------------------------------

void TLcfShopScene::ShowText(int line, int y, bool clear, const std::string& prefix) {
  // Styles outside 0 to 2 are clamped, so style 5 uses style 2. When the style has no texts, only
  // the prefix is shown.
  const TLcfVocabularyShop* texts = Game.Database->Vocabulary.ShopTexts(std::clamp(ShopStyle, 0, 2));
  if (clear) MessageWindow.Refresh();
  const std::string text = prefix + (texts ? texts->At(line) : std::string());
  MessageWindow.DrawText(TextX, y, true, 0, Cut(text, TextWidth, Game.SystemGraphic.CodePage()));
}

void TLcfShopScene::ShowHelp(int itemId) {
  const TLcfItemItem* item = Game.Database->Items.Find(itemId);
  HelpWindow.SetText(item ? item->Description : std::string());
}

void TLcfShopScene::ShowCounts(int itemId) {
  const TLcfVocabulary& words = Game.Database->Vocabulary;
  const TLcfgPartyInfo& party = Game.SaveData.Party;
  CountWindow.Refresh();
  CountWindow.DrawText(8, 8, true, 1, words.Text(swHeld));
  CountWindow.DrawText(8, 24, true, 1, words.Text(swWorn));
  // Item 0 keeps the two labels and leaves the numbers blank.
  if (itemId == 0) return;
  CountWindow.DrawText(116, 8, true, 0, Format("%2d", party.ItemCount(itemId)));
  CountWindow.DrawText(116, 24, true, 0, Format("%2d", party.EquippedCount(itemId)));
}

// Screens ---------------------------------------------------------------------------------------

void TLcfShopScene::ShowCommands(bool first) {
  ShopScreen = ssCommands;
  HelpWindow.SetText("");
  // The first greeting appears only when the shop opens; returning from a list uses the other
  // greeting.
  ShowText(first ? slGreeting : slGreetingAgain, 8, true);
  ShowText(slBuy, 24, false, "  ");
  ShowText(slSell, 40, false, "  ");
  ShowText(slLeave, 56, false, "  ");
  // The cursor covers the three command lines, starting inside their two leading spaces.
  MessageWindow.LeftMargin = TextX + 10;
  MessageWindow.TopMargin = 24;
  // The cursor is narrower when a face takes part of the message window.
  MessageWindow.ItemWidth = (Game.System.FaceShown() ? 220 : 292) - 8;
  MessageWindow.ItemCount = 3;
  MessageWindow.SetActive(true);
}

void TLcfShopScene::ShowBuyList() {
  ShopScreen = ssBuyList;
  MessageWindow.SetCursorVisible(false);
  MessageWindow.TopMargin = 8;
  ShowText(slBuyWhich, 8, true);
  NumberWindow.Empty();
  BuyWindow.SetActive(true);
  shownItem_ = -1;
  // With shownItem_ reset, the counts and help are drawn even when the cursor is on the same good
  // as before.
  ShowGood();
}

void TLcfShopScene::ShowSellList() {
  ShopScreen = ssSellList;
  MessageWindow.SetCursorVisible(false);
  MessageWindow.TopMargin = 8;
  ShowText(slSellWhich, 8, true);
  NumberWindow.Empty();
  SellWindow.Refresh();
  SellWindow.SetActive(true);
  shownItem_ = -1;
  ShowGood();
}

void TLcfShopScene::ShowQuantity(int screen) {
  ShopScreen = screen;
  Quantity = 1;
  ShowText(screen == ssBuyQuantity ? slBuyHowMany : slSellHowMany, 8, true);
  const int item = screen == ssBuyQuantity ? BuyWindow.SelectedGood() : SoldItem;
  const int price = Game.Database->Items.Get(item).Price;
  // Items sell at half price, rounded down, so a price of 15 sells for 7 each.
  NumberWindow.Show(item, Quantity, screen == ssBuyQuantity ? price : price / 2);
  ShowCounts(item);
  ShowHelp(item);
}

int TLcfShopScene::MaxQuantity() const {
  const TLcfgPartyInfo& party = Game.SaveData.Party;
  if (ShopScreen == ssSellQuantity) return party.ItemCount(SoldItem);
  const int good = BuyWindow.SelectedGood();
  const int price = Game.Database->Items.Get(good).Price;
  // A good priced below 1 is limited only by space. Otherwise, with 100 gold and a price of 30,
  // three can be afforded.
  const int affordable = price < 1 ? TLcfgPartyInfo::kMaxItemCount : party.Gold / price;
  // The result is never below 1, so the quantity range is never empty.
  return std::max(1, std::min(affordable, TLcfgPartyInfo::kMaxItemCount - party.ItemCount(good)));
}

void TLcfShopScene::StepCommands() {
  TLcfgSystem& system = Game.System;
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibDecision) {
    system.PlaySound(TSystemSound::Decision);
    switch (MessageWindow.CursorIndex) {
      case scBuy: ShowBuyList(); break;
      case scSell: ShowSellList(); break;
      // The third row (leave) and cancel both close the shop.
      default: Leave(); break;
    }
  } else if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    Leave();
  }
}

void TLcfShopScene::ShowGood() {
  const bool buying = ShopScreen == ssBuyList;
  const int item = buying ? BuyWindow.SelectedGood() : SellWindow.SelectedItem();
  // Redraws only when the selected item changes; the counts are shown only while buying.
  if (item == shownItem_) return;
  shownItem_ = item;
  if (buying) ShowCounts(item);
  ShowHelp(item);
}

void TLcfShopScene::StepBuyList() {
  TLcfgSystem& system = Game.System;
  ShowGood();
  const int good = BuyWindow.SelectedGood();
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibDecision) {
    // Good 0 is an empty row; CanBuy decides the rest.
    if (good != 0 && BuyWindow.CanBuy(good)) {
      system.PlaySound(TSystemSound::Decision);
      BuyWindow.SetActive(false);
      ShowQuantity(ssBuyQuantity);
    } else {
      system.PlaySound(TSystemSound::Buzzer);
    }
  } else if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    // A shop with only one list has no command screen, so cancel leaves.
    if (ShopType != stBuyAndSell) {
      Leave();
    } else {
      BuyWindow.SetCursorVisible(false);
      ShowCommands(false);
    }
  }
}

void TLcfShopScene::StepSellList() {
  TLcfgSystem& system = Game.System;
  ShowGood();
  const int item = SellWindow.SelectedItem();
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibDecision) {
    // A price below 0 would make selling cost gold: such items cannot be sold either.
    const TLcfItemItem* record = Game.Database->Items.Find(item);
    if (record && record->Price > 0) {
      system.PlaySound(TSystemSound::Decision);
      SoldItem = item;
      SellWindow.SetActive(false);
      ShowQuantity(ssSellQuantity);
    } else {
      system.PlaySound(TSystemSound::Buzzer);
    }
  } else if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    if (ShopType != stBuyAndSell) {
      Leave();
    } else {
      SellWindow.SetCursorVisible(false);
      ShowCommands(false);
    }
  }
}

void TLcfShopScene::StepQuantity() {
  TLcfgSystem& system = Game.System;
  TLcfgPartyInfo& party = Game.SaveData.Party;
  const bool buying = ShopScreen == ssBuyQuantity;
  const int item = buying ? BuyWindow.SelectedGood() : SoldItem;
  const int price = Game.Database->Items.Get(item).Price;
  const int unit = buying ? price : price / 2;

  // Trigger is used for the amount keys, so that held keys keep changing the quantity; the
  // decision and cancel below use Pressed.
  const uint16_t trigger = Game.Input->Trigger();
  int quantity = Quantity;
  if (trigger & ibRight) quantity += 1;
  if (trigger & ibLeft) quantity -= 1;
  if (trigger & ibUp) quantity += 10;
  if (trigger & ibDown) quantity -= 10;
  // For example, with a maximum of 7 and quantity 3, Up gives 13, which becomes 7. At a limit
  // nothing changes, so no cursor sound plays.
  quantity = std::clamp(quantity, 1, std::max(1, MaxQuantity()));
  if (quantity != Quantity) {
    Quantity = quantity;
    system.PlaySound(TSystemSound::Cursor);
    NumberWindow.Show(item, Quantity, unit);
  }

  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibDecision) {
    system.PlaySound(TSystemSound::Decision);
    if (buying) {
      // A purchase pays the full price and a sale gets back the halved unit: 3 of an item priced
      // 15 cost 45 and sell for 21.
      party.LoseGold(Quantity * price);
      party.GainItem(item, Quantity);
    } else {
      party.GainGold(Quantity * unit);
      party.LoseItem(item, Quantity);
    }
    ShopScreen = buying ? ssBought : ssSold;
    ShowText(buying ? slBought : slSold, 8, true);
    GoldWindow.Refresh();
    SetResult(0);
    ShowCounts(item);
    // The list is redrawn so that held counts and what can be bought reflect the trade.
    if (buying) BuyWindow.Refresh();
    else SellWindow.Refresh();
    NumberWindow.Empty();
    // StepMessage counts this down, then goes back to the list that was used.
    MessageCountdown = kMessageFrames;
  } else if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    if (buying) ShowBuyList();
    else ShowSellList();
  }
}

void TLcfShopScene::StepMessage() {
  // The message stays for kMessageFrames frames, then the matching list opens again.
  if (--MessageCountdown > 0) return;
  if (ShopScreen == ssBought) ShowBuyList();
  else ShowSellList();
}

void TLcfShopScene::Step() {
  if (!Started) {
    SetUp();
    return;
  }
  // Every window is updated on every screen, including windows that are not drawn.
  for (TLcfWindow* w : std::initializer_list<TLcfWindow*>{&BackgroundWindow, &MessageWindow, &HelpWindow, &BuyWindow,
                                                          &SellWindow, &NumberWindow, &PartyWindow, &CountWindow,
                                                          &GoldWindow})
    w->Update();
  switch (ShopScreen) {
    case ssCommands: StepCommands(); break;
    case ssBuyList: StepBuyList(); break;
    case ssBuyQuantity:
    case ssSellQuantity: StepQuantity(); break;
    case ssBought:
    case ssSold: StepMessage(); break;
    case ssSellList: StepSellList(); break;
  }
}

// Drawing ---------------------------------------------------------------------------------------

int TLcfShopScene::ComparedItem() const {
  // The item whose effect the party sprites show; 0 on the commands and the sell list, which draws
  // no sprites.
  switch (ShopScreen) {
    case ssBuyList:
    case ssBuyQuantity:
    case ssBought: return BuyWindow.SelectedGood();
    case ssSellQuantity:
    case ssSold: return SoldItem;
    default: return 0;
  }
}

int TLcfShopScene::MarkerKind(int position, const TLcfItemItem& item) const {
  TLcfgPlayerItem& member = *Game.SaveData.Party.MemberAt(position);
  // 3 when the member already wears it and 1 by default; a higher parameter sum with the item on
  // gives 0, a lower one gives 2.
  int kind = member.IsWearing(item.ID) ? 3 : 1;
  const auto saved = member.Equipment;
  const int before = member.ParameterSum();
  // The item is put on without any rules and Equipment is restored at once, so the member is left
  // as found.
  member.SetEquipmentRaw(item.EquipSlot(), item.ID);
  const int after = member.ParameterSum();
  member.Equipment = saved;
  if (after > before) kind = 0;
  else if (after < before) kind = 2;
  // A member with two weapons also tries the weapon in the shield slot; a gain there alone still
  // gives 0.
  if (item.IsWeapon() && member.HasTwoWeapons()) {
    member.SetEquipmentRaw(static_cast<int>(TEquipSlot::Shield), item.ID);
    if (member.ParameterSum() > before) kind = 0;
    member.Equipment = saved;
  }
  return kind;
}

void TLcfShopScene::DrawParty(TVeliskBoard& board) {
  TLcfgPartyInfo& party = Game.SaveData.Party;
  const int frameCount = Game.System.FrameCount;
  const TLcfItemItem* item = Game.Database->Items.Find(ComparedItem());
  const bool equipment = item && (item->IsWeapon() || item->IsArmour());
  for (int p = 0; p < party.MemberCount(); ++p) {
    const TLcfgPlayerItem& member = *party.MemberAt(p);
    // Members with two weapons cannot use shields, even when the item allows them.
    const bool mayUse = !item || (item->MayBeUsedBy(member.ID) &&
                                  !(member.HasTwoWeapons() && item->ItemType == TItemType::Shield));
    const TCharsetRef charset = member.GetCharset();
    CharSets.Greyed = !mayUse;
    // Usable members walk through the four frames, changing every 12 frames; the others stand
    // greyed.
    const int frame = mayUse ? frameCount / 12 % 4 : kStandingFrame;
    CharSets.DrawCharacter(board, 212 + 32 * p, 72, TLcfCharSetGraphic::kBushNone, frame, 2, charset.Index,
                           CharSets.FindCharSet(charset.File));
    // Markers appear only for weapons and armour and only for members who may use them.
    if (equipment && mayUse)
      Game.SystemGraphic.DrawShopIcon(board, 208 + 32 * p, 60, frameCount / 8 % 4, MarkerKind(p, *item));
  }
  // Set back so that later sprite drawing is not greyed.
  CharSets.Greyed = false;
}

void TLcfShopScene::Draw() {
  if (!Started) return;
  TVeliskBoard* board = Game.Draw.Board();
  if (!board) return;
  board->FillColor(board->BoundsRect(), Game.SystemGraphic.BackgroundColor());
  HelpWindow.Draw();
  if (ShopScreen == ssCommands) {
    BackgroundWindow.Draw();
    MessageWindow.Draw();
  } else {
    MessageWindow.Draw();
    switch (ShopScreen) {
      case ssBuyList: BuyWindow.Draw(); break;
      case ssSellList: SellWindow.Draw(); break;
      default: NumberWindow.Draw(); break;
    }
    // The sell list hides the party, counts and gold windows, and draws no sprites.
    if (ShopScreen != ssSellList) {
      PartyWindow.Draw();
      CountWindow.Draw();
      GoldWindow.Draw();
      DrawParty(*board);
    }
  }
  // The face is drawn last, over all windows, on the right or the left as FaceRight says.
  if (Game.System.FaceShown()) {
    TVeliskSheet& face = Game.System.FaceSheet();
    board->DrawSheet(Game.System.FaceRight ? 256 : 16, 176, face.BoundsRect(), face);
  }
}

}  // namespace kestel
