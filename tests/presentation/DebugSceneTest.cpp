// The debug scene of test play: the ranges and the moves between switches and variables, lines
// past the last ID, toggling a switch, editing a variable with its sign, and leaving.
#include <gtest/gtest.h>

#include "BuildConfig.h"
#include "presentation/LS_Debug.h"
#include "support/SceneRig.h"

namespace kestel {
namespace {

using namespace testing;
using namespace testing::keys;

struct DebugFixture : SceneRig {
  TLcfDebugScene* scene = nullptr;
  int refreshed = 0;

  DebugFixture() {
    for (int i = 1; i <= 250; ++i) db.Switches.FindOrCreate(i).Name = "S" + std::to_string(i);
    for (int i = 1; i <= 13; ++i) db.Variables.FindOrCreate(i).Name = "V" + std::to_string(i);
  }
  void Open(bool testPlay = true) {
    Start(testPlay ? std::vector<std::string>{build::kTestPlayKeyword} : std::vector<std::string>{});
    root->Context.RefreshMapEvents = [this] { ++refreshed; };
    scene = dynamic_cast<TLcfDebugScene*>(&Scene(sidDebug));
    ASSERT_NE(scene, nullptr);
    System().SceneId = sidDebug;
    Frame();
  }
};

TEST_F(DebugFixture, RightAndLeftRunThroughTheHundredsAndOverToTheOtherKind) {
  Open();
  EXPECT_EQ(scene->Mode, dmSwitches);
  Frame({kDown});
  Frame({kDown});
  EXPECT_EQ(scene->Pages[dmSwitches], 2);  // 0021-0030
  EXPECT_EQ(scene->RightWindow.Page, 2);
  Frame({kRight});
  Frame({kRight});
  EXPECT_EQ(scene->Pages[dmSwitches], 22);  // 0221-0230
  EXPECT_EQ(scene->LeftWindow.Group, 2);
  Frame({kRight});  // no fourth hundred of switches
  EXPECT_EQ(scene->Mode, dmVariables);
  EXPECT_EQ(scene->Pages[dmVariables], 2);
  EXPECT_EQ(scene->RightWindow.ItemCount, 0);  // variables 21-30 do not exist
  Frame({kLeft});  // from the first hundred of variables to the last of switches
  EXPECT_EQ(scene->Mode, dmSwitches);
  EXPECT_EQ(scene->Pages[dmSwitches], 22);
  EXPECT_EQ(Sounds("Tick"), 2 + 4);
  EXPECT_TRUE(scene->LeftWindow.Active);
}

TEST_F(DebugFixture, LinesPastTheLastIdStayEmptyAndCannotBeChosen) {
  Open();
  scene->Mode = dmVariables;
  scene->Pages[dmVariables] = 0;
  scene->LeftWindow.SetCursor(1);
  Frame();
  EXPECT_EQ(scene->RightWindow.ItemCount, 3);  // 11, 12, 13
  Frame({kDecision});
  EXPECT_TRUE(scene->RightWindow.Active);
  for (int i = 0; i < 5; ++i) Frame({kDown});
  EXPECT_LT(scene->RightWindow.CursorIndex, 3);
}

TEST_F(DebugFixture, DecisionTogglesASwitch) {
  Open();
  Frame({kDecision});
  Frame({kDown});
  ClearSounds();
  Frame({kDecision});
  EXPECT_EQ(System().Switch(2), 1);
  EXPECT_TRUE(scene->RightWindow.Active);
  Frame({kDecision});
  EXPECT_EQ(System().Switch(2), 0);
  EXPECT_EQ(Sounds("Chime"), 2);
  Frame({kCancel});
  EXPECT_TRUE(scene->LeftWindow.Active);
  EXPECT_FALSE(scene->RightWindow.CursorVisible);
}

TEST_F(DebugFixture, AVariableIsEditedDigitByDigitWithItsSign) {
  Open();
  System().SetVariable(3, -123);
  Frame({kLeft});  // from the first hundred of switches to the variables
  ASSERT_EQ(scene->Mode, dmVariables);
  Frame({kDecision});
  Frame({kDown});
  Frame({kDown});
  Frame({kDecision});
  ASSERT_TRUE(scene->ValueWindow.Active);
  EXPECT_FALSE(scene->RightWindow.Active);
  EXPECT_EQ(scene->ValueWindow.Text(), "-000123");
  EXPECT_EQ(scene->ValueWindow.CursorIndex, 6);
  Frame({kDown});  // the last digit, 3 to 2
  Frame({kLeft});
  Frame({kUp});    // the tens, 2 to 3
  Frame({kLeft});
  Frame({kLeft});
  Frame({kDown});  // the thousands, 0 to 9
  EXPECT_EQ(scene->ValueWindow.Text(), "-009132");
  for (int i = 0; i < 4; ++i) Frame({kLeft});
  Frame({kUp});  // the sign
  EXPECT_EQ(scene->ValueWindow.Text(), "+009132");
  // Cancel leaves the variable as it was; decision writes it.
  Frame({kCancel});
  EXPECT_EQ(System().Variable(3), -123);
  EXPECT_TRUE(scene->RightWindow.Active);
  Frame({kDecision});
  Frame({kUp});
  Frame({kDecision});
  EXPECT_EQ(System().Variable(3), -124);
  EXPECT_TRUE(scene->RightWindow.Active);
}

TEST_F(DebugFixture, LeavingGoesBackToTheFieldAndRemembersWhereItWas) {
  Open();
  Frame({kDown});
  Frame({kDecision});
  Frame({kDown});
  Frame({kCancel});
  Frame({kCancel});
  EXPECT_EQ(System().SceneId, sidField);
  EXPECT_EQ(refreshed, 1);
  EXPECT_FALSE(scene->Entered);
  // The soft reset keeps the scene as it was.
  System().SceneId = sidDebug;
  Frame();
  EXPECT_EQ(scene->Pages[dmSwitches], 1);
  EXPECT_EQ(scene->LeftWindow.CursorIndex, 1);
  EXPECT_EQ(scene->RightWindow.CursorIndex, 1);
}

TEST_F(DebugFixture, OutsideTestPlayItIsLeftAtOnce) {
  Open(false);
  EXPECT_EQ(System().SceneId, sidField);
  EXPECT_FALSE(scene->Entered);
}

}  // namespace
}  // namespace kestel
