// The root's part in text and system state: the code page from KESTEL.ini and --encoding, and
// the system state loading the database's system graphic when the game starts.
#include <gtest/gtest.h>

#include "presentation/SkinFixture.h"
#include "game/LS_GameOver.h"
#include "game/LS_SaveFile.h"
#include "game/LS_Title.h"
#include "menus/LS_Menu.h"
#include "menus/LS_Shop.h"
#include "presentation/LS_Debug.h"
#include "presentation/LS_Name.h"
#include "shell/GameMain.h"
#include "shell/LS_Placeholder.h"
#include "support/FakePlatform.h"
#include "support/MinimalGame.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using namespace testing;

struct RootFixture : ::testing::Test {
  TempDir game, config;
  ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  FakePlatform platform;

  std::unique_ptr<TFormLcfGameMain> Start(const std::string& ini, const std::string& encoding) {
    WriteMinimalGame(game, "[KESTEL]\nFullPackageFlag=1\n" + ini);
    TCommandLine cl;
    cl.encoding = encoding;
    auto root = std::make_unique<TFormLcfGameMain>(platform, cl, game.Path(), "/usr/bin/kestel");
    EXPECT_TRUE(root->CheckEntry());
    root->FormCreate();
    return root;
  }
};

TEST_F(RootFixture, CodePageFromIniAndCommandLine) {
  struct Case {
    std::string ini, encoding;
    int expected;
  };
  const Case cases[] = {
      {"", "", 932},
      {"CodePage=1252\n", "", 1252},
      {"CodePage=1252\n", "932", 932},
      {"", "cp1252", 1252},
      {"CodePage=850\n", "", 932},  // unknown: warned about, the default stays
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    auto root = Start(c.ini, c.encoding);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(root->CodePage.Number(), c.expected) << c.ini << " / " << c.encoding;
    EXPECT_EQ(err.find("850") != std::string::npos, c.ini == "CodePage=850\n") << err;
  }
}

TEST_F(RootFixture, SceneTableGivesEveryNumberItsScene) {
  auto root = Start("", "");
  root->FormShow();
  for (int id = 0; id < kSceneCount; ++id) {
    const bool built = id != sidField && id != sidBattle;
    EXPECT_EQ(dynamic_cast<TLcfPlaceholderScene*>(root->Scene(id)) == nullptr, built) << id;
  }
  EXPECT_NE(dynamic_cast<TLcfTitleScene*>(root->Scene(sidTitle)), nullptr);
  EXPECT_NE(dynamic_cast<TLcfGameOverScene*>(root->Scene(sidGameOver)), nullptr);
  EXPECT_NE(dynamic_cast<TLcfMenuScene*>(root->Scene(sidMenu)), nullptr);
  EXPECT_NE(dynamic_cast<TLcfShopScene*>(root->Scene(sidShop)), nullptr);
  EXPECT_NE(dynamic_cast<TLcfNameScene*>(root->Scene(sidName)), nullptr);
  EXPECT_NE(dynamic_cast<TLcfSaveFileScene*>(root->Scene(sidSaveFile)), nullptr);
  EXPECT_NE(dynamic_cast<TLcfDebugScene*>(root->Scene(sidDebug)), nullptr);
  EXPECT_EQ(root->Scene(kSceneCount), nullptr);
}

TEST_F(RootFixture, StartLoadsTheDatabasesSystemGraphic) {
  auto root = Start("", "");
  TVeliskSheet skin;
  PaintSkin(skin);
  std::filesystem::create_directories(game.Path() + "System");
  SaveIndexedPng(game.File("System/Frame.png"), 160, 80,
                 std::span<const uint8_t>(skin.Pixels(), 160 * 80), Palette768(skin));
  TLcfGameDatabase database;
  database.ClearAll();
  database.System.SystemName = "Frame";
  database.System.FontChoice = 1;
  database.SaveToFile(game.File(TLcfGameDatabase::kFileName));
  root->FormShow();
  EXPECT_EQ(root->SystemGraphic.BackgroundColor(), 0x123456u);
  EXPECT_EQ(root->SystemGraphic.FontChoice(), 1);
  EXPECT_EQ(&root->System.SystemGraphic(), &root->SystemGraphic);
}

}  // namespace
}  // namespace kestel
