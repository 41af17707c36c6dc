// The main menu driven frame by frame: the empty party, a member who cannot act, medicine that
// would change nothing, revival, a switch item, a skill and its cost, the save row, the end of
// the game, and a picture of the first screen.
#include <gtest/gtest.h>

#include "game/LS_SaveFile.h"
#include "menus/LS_Menu.h"
#include "menus/MenuFixture.h"

namespace kestel {
namespace {

using namespace testing;
using namespace testing::keys;

// Open() can follow a test's own StartGame() and party changes, because it starts the game only
// while root is empty.
struct MenuSceneFixture : MenuFixture {
  TLcfMenuScene* menu = nullptr;
  int refreshed = 0;

  void Open() {
    if (!root) StartGame();
    // Counts each map-event refresh the menu asks for, so the switch-item test can check that
    // exactly one happens.
    root->Context.RefreshMapEvents = [this] { ++refreshed; };
    menu = dynamic_cast<TLcfMenuScene*>(&Scene(sidMenu));
    ASSERT_NE(menu, nullptr);
    System().SceneId = sidMenu;
    // One frame lets the menu scene start before anything is pressed. Clearing the sounds makes
    // later counts start from zero.
    Frame();
    ClearSounds();
  }
  // Moves the command cursor to `row` and decides.
  void Command(int row) {
    menu->CommandWindow.SetCursor(row);
    Frame({kDecision});
  }
  // From the item list: the cursor on `itemId` and decide.
  void ChooseItem(int itemId) {
    // If the party holds no such item the cursor stays where it was, and the decision acts on that
    // row.
    for (int i = 0; i < PartyInfo().ItemKindCount(); ++i)
      if (PartyInfo().ItemIdAt(i) == itemId) menu->ItemWindow.SetCursor(i);
    Frame({kDecision});
  }
};

TEST_F(MenuSceneFixture, WithAnEmptyPartyOnlySaveAndEndGameAnswer) {
  StartGame();
  Party({});
  Open();
  for (int row : {TLcfMenuScene::mcItems, TLcfMenuScene::mcSkills, TLcfMenuScene::mcEquipment}) {
    // With nobody in the party, the item, skill and equipment rows each buzz and leave the command
    // window active, giving three buzzes.
    Command(row);
    EXPECT_EQ(menu->Screen, TLcfMenuScene::msCommands);
    EXPECT_TRUE(menu->CommandWindow.Active);
  }
  EXPECT_EQ(Sounds("Buzz"), 3);
  Command(TLcfMenuScene::mcEndGame);
  EXPECT_EQ(menu->Screen, TLcfMenuScene::msEndGame);
  Frame({kCancel});
  EXPECT_EQ(menu->Screen, TLcfMenuScene::msCommands);
  Command(TLcfMenuScene::mcSave);
  EXPECT_EQ(System().SceneId, sidSaveFile);
  auto& save = dynamic_cast<TLcfSaveFileScene&>(Scene(sidSaveFile));
  // Leaving for the save screen stops the menu scene and marks the save screen as opened from the
  // menu.
  EXPECT_TRUE(save.SavingMode);
  EXPECT_TRUE(save.FromMenu);
  EXPECT_FALSE(menu->Started);
}

TEST_F(MenuSceneFixture, SavingDisabledBuzzesAndCancelClosesTheMenu) {
  StartGame();
  System().SaveAllowed = 0;
  Open();
  Command(TLcfMenuScene::mcSave);
  EXPECT_EQ(Sounds("Buzz"), 1);
  EXPECT_EQ(System().SceneId, sidMenu);
  Frame({kCancel});
  EXPECT_EQ(System().SceneId, sidField);
  EXPECT_FALSE(menu->Started);
}

TEST_F(MenuSceneFixture, AMemberWhoCannotActHasNoSkillsToChoose) {
  StartGame();
  // Sleep's CannotAct restriction means choosing Brin for skills buzzes and returns to the
  // commands with the status cursor hidden.
  Actor(kBrin).AddCondition(kSleep);
  Open();
  Command(TLcfMenuScene::mcSkills);
  EXPECT_TRUE(menu->StatusWindow.Active);
  EXPECT_FALSE(menu->CommandWindow.Active);
  Frame({kDown});
  Frame({kDecision});
  EXPECT_EQ(Sounds("Buzz"), 1);
  EXPECT_EQ(menu->Screen, TLcfMenuScene::msCommands);
  EXPECT_TRUE(menu->CommandWindow.Active);
  EXPECT_FALSE(menu->StatusWindow.CursorVisible);
  // Asleep or not, the equipment screen opens for Brin.
  Command(TLcfMenuScene::mcEquipment);
  Frame({kDown});
  Frame({kDecision});
  EXPECT_EQ(menu->Screen, TLcfMenuScene::msEquipment);
  EXPECT_EQ(menu->EquipWindow.ActorId, kBrin);
}

TEST_F(MenuSceneFixture, MedicineThatChangesNothingBuzzesAndIsKept) {
  StartGame();
  PartyInfo().GainItem(kHerb, 2);
  Open();
  Command(TLcfMenuScene::mcItems);
  ASSERT_EQ(menu->Screen, TLcfMenuScene::msItems);
  ChooseItem(kHerb);
  ASSERT_EQ(menu->Screen, TLcfMenuScene::msItemTarget);
  ClearSounds();
  Frame({kDecision});  // Alba is at full HP
  EXPECT_EQ(Sounds("Buzz"), 1);
  EXPECT_EQ(PartyInfo().ItemCount(kHerb), 2);
  // Brin at 10 HP gains the herb's 30 and reaches 40, and the target list stays open for a further
  // use.
  Actor(kBrin).Hp = 10;
  Frame({kDown});
  Frame({kDecision});
  EXPECT_EQ(Sounds("Use"), 1);
  EXPECT_EQ(Actor(kBrin).Hp, 40);
  EXPECT_EQ(PartyInfo().ItemCount(kHerb), 1);
  EXPECT_EQ(menu->Screen, TLcfMenuScene::msItemTarget);  // it stays open
  Actor(kBrin).Hp = 10;
  Frame({kDecision});
  EXPECT_EQ(PartyInfo().ItemCount(kHerb), 0);
  Frame({kDecision});  // none left
  EXPECT_EQ(Sounds("Buzz"), 2);
  EXPECT_EQ(Actor(kBrin).Hp, 40);
  Frame({kCancel});
  EXPECT_EQ(menu->Screen, TLcfMenuScene::msItems);
}

TEST_F(MenuSceneFixture, RevivalWorksOnlyOnTheDead) {
  StartGame();
  PartyInfo().GainItem(kFeather, 1);
  Actor(kBrin).AddCondition(TLcfgUnitItem::kDeath);
  Open();
  Command(TLcfMenuScene::mcItems);
  ChooseItem(kFeather);
  ClearSounds();
  Frame({kDecision});  // Alba lives
  EXPECT_EQ(Sounds("Buzz"), 1);
  Frame({kDown});
  Frame({kDecision});
  // The feather restores 25% of Brin's 100 max HP.
  EXPECT_EQ(Actor(kBrin).Hp, 25);
  EXPECT_FALSE(Actor(kBrin).HasCondition(TLcfgUnitItem::kDeath));
  EXPECT_EQ(PartyInfo().ItemCount(kFeather), 0);
}

TEST_F(MenuSceneFixture, ASwitchItemClosesTheMenuAtOnce) {
  StartGame();
  PartyInfo().GainItem(kLever, 3);
  Open();
  Command(TLcfMenuScene::mcItems);
  ChooseItem(kLever);
  // The lever returns to the field in the same frame. It sets switch 12, uses one of the three,
  // and asks for one map refresh.
  EXPECT_EQ(System().SceneId, sidField);
  EXPECT_EQ(System().Switch(12), 1);
  EXPECT_EQ(PartyInfo().ItemCount(kLever), 2);
  EXPECT_EQ(refreshed, 1);
  EXPECT_FALSE(menu->Started);
}

TEST_F(MenuSceneFixture, AHealingSkillCostsItsMpOnlyWhenItHeals) {
  StartGame();
  Actor(kAlba).LearnSkill(kHeal);
  Open();
  Command(TLcfMenuScene::mcSkills);
  Frame({kDecision});
  ASSERT_EQ(menu->Screen, TLcfMenuScene::msSkills);
  ASSERT_NE(menu->SkillWindow, nullptr);
  Frame({kDecision});
  ASSERT_EQ(menu->Screen, TLcfMenuScene::msSkillTarget);
  ClearSounds();
  Frame({kDecision});  // everybody well
  EXPECT_EQ(Sounds("Buzz"), 1);
  EXPECT_EQ(Actor(kAlba).Mp, 30);
  Actor(kBrin).Hp = 20;
  Frame({kDown});
  Frame({kDecision});
  EXPECT_EQ(Actor(kBrin).Hp, 60);
  // Heal's 40 takes Brin from 20 to 60 and costs Alba 5 of her 30 MP; the refused attempt before
  // it cost nothing.
  EXPECT_EQ(Actor(kAlba).Mp, 25);
  EXPECT_EQ(Sounds("Sparkle"), 1);
  // A skill book for a known skill is refused and kept.
  Frame({kCancel});
  EXPECT_EQ(menu->Screen, TLcfMenuScene::msSkills);
  Frame({kCancel});
  PartyInfo().GainItem(kTome, 1);
  Command(TLcfMenuScene::mcItems);
  ChooseItem(kTome);
  ClearSounds();
  // The target cursor starts on Alba, who already knows Heal, so the tome is kept. Moving down to
  // Brin teaches him and uses it up.
  Frame({kDecision});
  EXPECT_EQ(Sounds("Buzz"), 1);
  EXPECT_EQ(PartyInfo().ItemCount(kTome), 1);
  Frame({kDown});
  Frame({kDecision});
  EXPECT_TRUE(Actor(kBrin).KnowsSkill(kHeal));
  EXPECT_EQ(PartyInfo().ItemCount(kTome), 0);
}

// Within one visit the item and skill lists open where they were left; a new visit, or another
// member's skills, start at the top.
TEST_F(MenuSceneFixture, TheListsReopenWhereTheyWereLeft) {
  StartGame();
  for (int id : {kTome, kHerb}) PartyInfo().GainItem(id, 1);
  // A second skill for both members gives each skill list a row 1 for the cursor to be left on.
  MakeSkill(*root->Database, 3, TSkillScope::User, "Focus");
  Actor(kAlba).LearnSkill(kHeal);
  Actor(kAlba).LearnSkill(3);
  Actor(kBrin).LearnSkill(3);
  Open();
  Command(TLcfMenuScene::mcItems);
  ASSERT_EQ(menu->Screen, TLcfMenuScene::msItems);
  // The list holds the tome and the herb, so row 1 is a real position to return to.
  menu->ItemWindow.SetCursor(1);
  Frame({kCancel});
  Command(TLcfMenuScene::mcItems);
  EXPECT_EQ(menu->ItemWindow.CursorIndex, 1) << "the item list";
  Frame({kCancel});

  Command(TLcfMenuScene::mcSkills);
  Frame({kDecision});  // Alba
  ASSERT_EQ(menu->Screen, TLcfMenuScene::msSkills);
  menu->SkillWindow->SetCursor(1);
  Frame({kCancel});
  Command(TLcfMenuScene::mcSkills);
  Frame({kDecision});
  EXPECT_EQ(menu->SkillWindow->CursorIndex, 1) << "the same member's skills";
  Frame({kCancel});
  Command(TLcfMenuScene::mcSkills);
  Frame({kDown});
  Frame({kDecision});  // Brin
  EXPECT_EQ(menu->SkillWindow->CursorIndex, 0) << "another member's skills";
  Frame({kCancel});

  // Cancel from the commands closes the menu; setting the scene id again below opens a new visit.
  Frame({kCancel});  // the menu closes
  System().SceneId = sidMenu;
  Frame();
  Command(TLcfMenuScene::mcItems);
  EXPECT_EQ(menu->ItemWindow.CursorIndex, 0) << "a new visit";
}

TEST_F(MenuSceneFixture, AfterSavingTheMenuReopensOnTheSaveRow) {
  StartGame();
  Open();
  Command(TLcfMenuScene::mcSave);
  ASSERT_EQ(System().SceneId, sidSaveFile);
  Frame();  // the save screen comes up
  // Deciding on the save screen brings the scene back to the menu.
  Frame({kDecision});
  ASSERT_EQ(System().SceneId, sidMenu);
  Frame();
  EXPECT_TRUE(menu->Started);
  // The menu resumes on the save row, and the save scene's FromMenu flag is cleared once it has
  // been used.
  EXPECT_EQ(menu->CommandWindow.CursorIndex, TLcfMenuScene::mcSave);
  EXPECT_FALSE(dynamic_cast<TLcfSaveFileScene&>(Scene(sidSaveFile)).FromMenu);
  // Closed and opened again from the map, it starts on the first row.
  Frame({kCancel});
  System().SceneId = sidMenu;
  Frame();
  EXPECT_EQ(menu->CommandWindow.CursorIndex, TLcfMenuScene::mcItems);
}

TEST_F(MenuSceneFixture, EndingTheGameResetsItAndNoGoesBack) {
  StartGame();
  Open();
  Command(TLcfMenuScene::mcEndGame);
  // Down then decision returns to the commands. Deciding without moving throws EVeliskDrawReset,
  // and the audio log records a music fade.
  Frame({kDown});
  Frame({kDecision});
  EXPECT_EQ(menu->Screen, TLcfMenuScene::msCommands);
  Command(TLcfMenuScene::mcEndGame);
  EXPECT_THROW(Frame({kDecision}), EVeliskDrawReset);
  EXPECT_NE(Audio().find("MelvaneFadeOutMusic 400"), std::string::npos);
}

TEST_F(MenuSceneFixture, PictureOfTheFirstScreen) {
  StartGame();
  Actor(kBrin).Hp = 20;
  Actor(kBrin).AddCondition(kSleep);
  // Brin hurt and asleep and a four-digit gold sum put those states into the golden picture.
  PartyInfo().Gold = 1234;
  Open();
  ExpectGoldenBoard(Picture(), "menu_commands.png");
}

}  // namespace
}  // namespace kestel
