// Entry checks, configuration files and exit statuses of the whole program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include "common/FileUtils.h"
#include "shell/GameMain.h"
#include "support/FakePlatform.h"
#include "support/MinimalGame.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using testing::FakePlatform;
using testing::ScopedEnv;
using testing::TempDir;

struct StartupFixture : ::testing::Test {
  TempDir game, config;
  ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  ScopedEnv package{"KESTEL_RUNTIME_PACKAGE_PATH", nullptr};
  FakePlatform platform;

  std::unique_ptr<TFormLcfGameMain> Root(const std::string& exe = "/opt/kestel/kestel") {
    return std::make_unique<TFormLcfGameMain>(platform, TCommandLine{}, game.Path(), exe);
  }
};

TEST_F(StartupFixture, MissingPackageEndsBeforeAnyWindowWithTheVorlenMessage) {
  auto root = Root();
  EXPECT_FALSE(root->CheckEntry());
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].first, "Vorlen");
  EXPECT_EQ(platform.messages[0].second, "RunTime Package not found. Install Ressa.exe");
  // The settings file stands in for the registry key and is created when missing.
  EXPECT_TRUE(FileExists(config.File("kestel/settings.ini")));
}

TEST_F(StartupFixture, FullPackageFlagOrAPackagePathLetsTheProgramStart) {
  game.Write("kestel.INI", "[kestel]\nfullpackageflag=1\n");  // found without regard to case
  EXPECT_TRUE(Root()->CheckEntry());

  game.Write("kestel.INI", "[KESTEL]\nFullPackageFlag=0\n");
  EXPECT_FALSE(Root()->CheckEntry());
  config.Write("kestel/settings.ini", "[Vorlen]\nRuntimePackagePath=/srv/package\n");
  EXPECT_TRUE(Root()->CheckEntry());
  {
    config.Write("kestel/settings.ini", "[Vorlen]\n");
    ScopedEnv env("KESTEL_RUNTIME_PACKAGE_PATH", "/elsewhere");
    EXPECT_TRUE(Root()->CheckEntry());
  }
}

TEST_F(StartupFixture, GameTitleComesFromTheIniNamedLikeTheExecutable) {
  game.Write("KESTEL.ini", "[KESTEL]\nFullPackageFlag=1\nGameTitle=Lantern Vale\n");
  game.Write("Other.ini", "[KESTEL]\nGameTitle=Other Title\n");
  const struct { const char* exe; const char* title; } cases[] = {
      {"/usr/bin/kestel", "Lantern Vale"},
      {"/usr/bin/other", "Other Title"},
      {"/usr/bin/third.bin", "Untitled"}};
  for (const auto& c : cases) {
    auto root = Root(c.exe);
    ASSERT_TRUE(root->CheckEntry()) << c.exe;  // FullPackageFlag always from KESTEL.ini
    root->FormCreate();
    EXPECT_EQ(root->GameTitle, c.title);
    EXPECT_EQ(root->Draw.Caption(), c.title);
  }
}

TEST_F(StartupFixture, FormCreateSetsTheDriverUpFromTheCommandLine) {
  TCommandLine cl;
  cl.positional = {"TestPlay", "HideTitle", "Window"};
  TFormLcfGameMain root(platform, cl, game.Path(), "/usr/bin/kestel");
  root.FormCreate();
  EXPECT_EQ(root.Draw.FrameRate(), 60);
  EXPECT_EQ(root.Draw.MaxLag(), 20);
  EXPECT_TRUE(root.Draw.ScreenZoom());
  EXPECT_EQ(root.Draw.ScreenMode(), TScreenMode::smWindow);
  EXPECT_TRUE(root.Mode.TestPlayMode);
  EXPECT_FALSE(root.Mode.ShowLogos);
  EXPECT_FALSE(root.Mode.ShowTitle);
  EXPECT_EQ(root.GameFolder, game.Path());
  EXPECT_EQ(root.GameFolderName + "/", game.Path().substr(game.Path().rfind('/', game.Path().size() - 2) + 1));
}

TEST_F(StartupFixture, ExecutableWithoutWriteBitsIsReadOnly) {
  for (const auto& [mode, readOnly] : {std::pair{0444, true}, std::pair{0755, false}}) {
    game.Write("player", "");
    ::chmod(game.File("player").c_str(), mode);
    TFormLcfGameMain root(platform, TCommandLine{}, game.Path(), game.File("player"));
    root.FormCreate();
    EXPECT_EQ(root.ExeReadOnly, readOnly) << std::oct << mode;
  }
}

// The real program, end to end: exit statuses and the headless harness.
struct ProgramFixture : StartupFixture {
  int Run(const std::string& args) {
    const std::string cmd = "env XDG_CONFIG_HOME=" + config.Path() + " " KESTEL_BINARY_DIR
                            "/bin/kestel " + args + " >" + config.File("out.txt") + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() {
    const auto bytes = ReadFileBytes(config.File("out.txt"));
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(ProgramFixture, ExitStatusesAndMessages) {
  EXPECT_EQ(Run("--headless --game " + game.Path()), 1);
  EXPECT_NE(Output().find("RunTime Package not found. Install Ressa.exe"), std::string::npos);
  EXPECT_EQ(Run("--headless --frames"), 2);
  EXPECT_EQ(Run("--headless --game " + game.File("missing")), 2);
  EXPECT_NE(Output().find("not found"), std::string::npos);
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_EQ(Run("--version"), 0);
  // A game folder without its data files ends with the file's error.
  game.Write("KESTEL.ini", "[KESTEL]\nFullPackageFlag=1\n");
  EXPECT_EQ(Run("--headless --game " + game.Path()), 1);
  EXPECT_NE(Output().find("KESTEL.lmt"), std::string::npos) << Output();
  testing::WriteMinimalGame(game);
  std::remove(game.File("KESTEL.ldb").c_str());
  EXPECT_EQ(Run("--headless --game " + game.Path()), 1);
  EXPECT_NE(Output().find("KESTEL.ldb"), std::string::npos) << Output();
  game.Write("KESTEL.ldb", std::string("\x0b") + "NotKestelDB");
  EXPECT_EQ(Run("--headless --game " + game.Path()), 1);
  EXPECT_NE(Output().find("Stream read error"), std::string::npos) << Output();
  // A complete folder runs the requested frames and writes the screenshot.
  testing::WriteMinimalGame(game);
  EXPECT_EQ(Run("--headless --game " + game.Path() + " --frames 30 --screenshot 29:" +
                config.File("shot.png")), 0) << Output();
  EXPECT_TRUE(FileExists(config.File("shot.png")));

  game.Write("bad-input.txt", "5 sideways\n");
  EXPECT_EQ(Run("--headless --input " + game.File("bad-input.txt")), 2);
  EXPECT_NE(Output().find("bad-input.txt:1: unknown key 'sideways'"), std::string::npos);
}

}  // namespace
}  // namespace kestel
