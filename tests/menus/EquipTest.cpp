// The equipment screen: the preview and the exact cancel, the empty row, the two-handed weapon,
// fixed equipment, and going through the party with left and right.
#include <gtest/gtest.h>

#include "menus/LS_Menu.h"
#include "menus/MenuFixture.h"

namespace kestel {
namespace {

using namespace testing;
using namespace testing::keys;

using TSlots = std::array<uint16_t, TLcfgPlayerItem::kSlots>;

struct EquipFixture : MenuFixture {
  TLcfMenuScene* menu = nullptr;

  // Alba wears the sword and the shield and carries another sword and the axe.
  void Open(int member = 0) {
    StartGame();
    Actor(kAlba).Equipment = TSlots{kSword, kShield, 0, 0, 0};
    PartyInfo().GainItem(kSword, 1);
    PartyInfo().GainItem(kAxe, 1);
    menu = dynamic_cast<TLcfMenuScene*>(&Scene(sidMenu));
    System().SceneId = sidMenu;
    Frame();
    menu->CommandWindow.SetCursor(TLcfMenuScene::mcEquipment);
    Frame({kDecision});
    for (int i = 0; i < member; ++i) Frame({kDown});
    Frame({kDecision});
    ASSERT_EQ(menu->Screen, TLcfMenuScene::msEquipment);
    ClearSounds();
  }
  TLcfEquipWindow& Equip() { return menu->EquipWindow; }
  TSlots Worn(int actor = kAlba) { return Actor(actor).Equipment; }
};

TEST_F(EquipFixture, PreviewTouchesNoItemAndCancelPutsEverySlotBack) {
  Open();
  EXPECT_TRUE(Equip().Slots.Active);
  EXPECT_EQ(Equip().ItemCount, 3);  // sword, axe, the empty row
  EXPECT_EQ(Equip().Parameters.OldAttack, 18);
  Frame({kDecision});
  ASSERT_TRUE(Equip().Active);
  Frame();
  EXPECT_EQ(Equip().PreviewIndex, 0);
  Frame({kRight});  // the axe: both hands
  EXPECT_EQ(Equip().PreviewIndex, 1);
  EXPECT_EQ(Worn(), (TSlots{kAxe, 0, 0, 0, 0}));
  EXPECT_EQ(Actor(kAlba).Attack(), 25);
  EXPECT_EQ(PartyInfo().ItemCount(kAxe), 1);
  EXPECT_EQ(PartyInfo().ItemCount(kShield), 0);
  Frame({kCancel});
  EXPECT_EQ(Worn(), (TSlots{kSword, kShield, 0, 0, 0}));
  EXPECT_EQ(PartyInfo().ItemCount(kSword), 1);
  EXPECT_EQ(PartyInfo().ItemCount(kAxe), 1);
  EXPECT_TRUE(Equip().Slots.Active);
  EXPECT_FALSE(Equip().CursorVisible);
}

TEST_F(EquipFixture, ATwoHandedWeaponSendsTheShieldBackToTheBag) {
  Open();
  Frame({kDecision});
  Frame({kRight});
  Frame({kDecision});
  EXPECT_EQ(Worn(), (TSlots{kAxe, 0, 0, 0, 0}));
  EXPECT_EQ(PartyInfo().ItemCount(kAxe), 0);
  EXPECT_EQ(PartyInfo().ItemCount(kSword), 2);
  EXPECT_EQ(PartyInfo().ItemCount(kShield), 1);
  EXPECT_EQ(Equip().Parameters.OldAttack, 25);
  EXPECT_EQ(Equip().ItemCount, 2);  // the sword and the empty row
}

TEST_F(EquipFixture, TheEmptyRowTakesTheItemOff) {
  Open();
  Frame({kDown});  // the shield slot
  EXPECT_EQ(Equip().Slot, 1);
  EXPECT_EQ(Equip().ItemCount, 1);  // only the empty row: no shield carried
  Frame({kDecision});
  Frame({kDecision});
  EXPECT_EQ(Worn(), (TSlots{kSword, 0, 0, 0, 0}));
  EXPECT_EQ(PartyInfo().ItemCount(kShield), 1);
  EXPECT_EQ(Equip().ItemCount, 2);
}

TEST_F(EquipFixture, FixedEquipmentHasNoListAndBuzzes) {
  db.Actors.Find(kBrin)->FixedEquipment = 1;
  Open(1);
  EXPECT_EQ(Equip().ActorId, kBrin);
  EXPECT_EQ(Equip().ItemCount, 0);
  Frame({kDecision});
  EXPECT_EQ(Sounds("Buzz"), 1);
  EXPECT_TRUE(Equip().Slots.Active);
  Frame({kCancel});
  EXPECT_EQ(menu->Screen, TLcfMenuScene::msCommands);
}

TEST_F(EquipFixture, LeftAndRightGoRoundTheParty) {
  Open();
  Frame({kRight});
  EXPECT_EQ(Equip().ActorId, kBrin);
  Frame({kRight});
  EXPECT_EQ(Equip().ActorId, kAlba);
  Frame({kLeft});
  EXPECT_EQ(Equip().ActorId, kBrin);
  EXPECT_EQ(Sounds("Tick"), 3);
  ClearSounds();
  Party({kAlba});
  Frame({kLeft});
  EXPECT_EQ(Equip().ActorId, kBrin);
  EXPECT_EQ(Sounds("Tick"), 0);
}

TEST_F(EquipFixture, PictureOfAPreview) {
  Open();
  Frame({kDecision});
  Frame({kRight});
  Frame();
  ExpectGoldenBoard(Picture(), "equipment_preview.png");
}

}  // namespace
}  // namespace kestel
