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
#include "world/LS_Field.h"
#include "support/FakePlatform.h"
#include "support/MinimalGame.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using namespace testing;

// Each test gets its own game and config folders, with XDG_CONFIG_HOME pointed at the config
// folder; config must stay declared before xdg, because members are built in declaration order and
// xdg reads config.Path().
struct RootFixture : ::testing::Test {
  TempDir game, config;
  ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  FakePlatform platform;

  // Writes a minimal game whose KESTEL.ini holds FullPackageFlag=1 plus the given lines, passes
  // the encoding as --encoding, and runs CheckEntry and FormCreate; FormShow is left to the
  // caller, so a test can write the database before the root reads it.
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

TEST_F(RootFixture, CodePageFromCommandLineIniOrTheGamesText) {
  struct Case {
    std::string ini, encoding;
    bool russianNames;
    int expected;
    const char* said;
  };
  // Each case gives the ini lines, the --encoding value, whether the game's text holds Cyrillic
  // names, the code page expected and a phrase that must appear in stderr; for example,
  // CodePage=850 with Russian names still ends on 1251.
  const Case cases[] = {
      {"", "", false, 932, "code page 932 (Japanese): the game's text is all ASCII"},
      {"CodePage=1252\n", "", true, 1252, "code page 1252 (Western): CodePage in "},
      {"CodePage=1252\n", "949", false, 949, "code page 949 (Korean): given by --encoding"},
      {"", "cp1251", false, 1251, "given by --encoding"},
      {"", "", true, 1251, "code page 1251 (Cyrillic): detected from the game's text"},
      {"CodePage=850\n", "", true, 1251, "detected"},  // unknown: warned about and passed over
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    auto root = Start(c.ini, c.encoding);
    TLcfGameDatabase database;
    database.ClearAll();
    // These names are code page 1251 bytes, so detection has non-ASCII text to go by when neither
    // the ini nor --encoding settles the page.
    if (c.russianNames) {
      database.Actors.FindOrCreate(1).Name = "\xc0\xeb\xe5\xea\xf1\xe5\xe9";  // Алексей
      database.Items.FindOrCreate(1).Name = "\xcc\xe5\xe4\xed\xfb\xe9 \xec\xe5\xf7";  // Медный меч
    }
    // The database is saved between FormCreate and FormShow, so it is the one FormShow loads.
    database.SaveToFile(game.File(TLcfGameDatabase::kFileName));
    root->FormShow();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(root->CodePage.Number(), c.expected) << c.ini << " / " << c.encoding;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    // "850" shows up in stderr exactly in the case whose ini names CodePage=850.
    EXPECT_EQ(err.find("850") != std::string::npos, c.ini == "CodePage=850\n") << err;
  }
}

TEST_F(RootFixture, TheTitleIsShownInUtf8OnceTheCodePageIsKnown) {
  // "Герой" in code page 1251; a title already in UTF-8 stays as it is.
  for (const auto& [title, shown] : {std::pair<std::string, std::string>{"\xc3\xe5\xf0\xee\xe9", "Герой"},
                                     {"Герой", "Герой"}}) {
    ::testing::internal::CaptureStderr();
    // The first title is raw code page 1251 bytes and must come out as UTF-8; the second is
    // already UTF-8 and must pass through unchanged, both as GameTitle and as the window caption.
    auto root = Start("CodePage=1251\nGameTitle=" + title + "\n", "");
    root->FormShow();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(root->GameTitle, shown);
    EXPECT_EQ(root->Draw.Caption(), shown);
  }
}

TEST_F(RootFixture, SceneTableGivesEveryNumberItsScene) {
  auto root = Start("", "");
  root->FormShow();
  // Every ID below kSceneCount except sidBattle maps to a real scene, and sidBattle maps to a
  // placeholder; the ID kSceneCount itself yields nullptr.
  for (int id = 0; id < kSceneCount; ++id) {
    const bool built = id != sidBattle;
    EXPECT_EQ(dynamic_cast<TLcfPlaceholderScene*>(root->Scene(id)) == nullptr, built) << id;
  }
  EXPECT_NE(dynamic_cast<TLcfFieldScene*>(root->Scene(sidField)), nullptr);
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
  // The skin goes in as a 160 by 80 indexed PNG, and the database names it as "Frame" without
  // folder or extension.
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
  // The system state must hand out the root's own graphic object, not a separate one.
  EXPECT_EQ(&root->System.SystemGraphic(), &root->SystemGraphic);
}

}  // namespace
}  // namespace kestel
