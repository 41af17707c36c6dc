// Entry checks, configuration files and exit statuses of the whole program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include "BuildConfig.h"
#include "common/FileUtils.h"
#include "kit/VeliskImage.h"
#include "shell/GameMain.h"
#include "support/FakePlatform.h"
#include "support/MinimalGame.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using testing::FakePlatform;
using testing::ScopedEnv;
using testing::TempDir;

// The fixture's members are built in declaration order, so the temporary folders exist before
// XDG_CONFIG_HOME is pointed at the config folder. The package path variable is given nullptr, so
// no setting from the machine running the tests decides whether the package is found.
struct StartupFixture : ::testing::Test {
  TempDir game, config;
  ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  ScopedEnv package{"KESTEL_RUNTIME_PACKAGE_PATH", nullptr};
  FakePlatform platform;

  // The entry checks look for the database first; its contents matter only to FormShow.
  StartupFixture() { game.Write("KESTEL.ldb", ""); }

  // Every call builds a new root with an empty command line. Tests change files between calls and
  // expect each new root to see them. The executable path matters only where an ini named like the
  // executable is looked up.
  std::unique_ptr<TFormLcfGameMain> Root(const std::string& exe = "/opt/kestel/kestel") {
    return std::make_unique<TFormLcfGameMain>(platform, TCommandLine{}, game.Path(), exe);
  }
};

// The game folder holds only the empty database and no KESTEL.ini, so the package check fails and
// shows exactly one message, titled "Vorlen".
TEST_F(StartupFixture, MissingPackageEndsBeforeAnyWindowWithTheVorlenMessage) {
  auto root = Root();
  EXPECT_FALSE(root->CheckEntry());
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].first, "Vorlen");
  const std::string& text = platform.messages[0].second;
  // The message as it stands, then how to name the package folder on this system.
  const size_t newline = text.find('\n');
  EXPECT_EQ(text.substr(0, newline), "RunTime Package not found. Install Ressa.exe");
  ASSERT_NE(newline, std::string::npos);
  // Each of the key name, the section, the settings file under XDG_CONFIG_HOME and the environment
  // variable must appear somewhere after the first line.
  for (const std::string& part : {std::string("RuntimePackagePath"), std::string("[Vorlen]"),
                                  config.File("kestel/settings.ini"),
                                  std::string("KESTEL_RUNTIME_PACKAGE_PATH")})
    EXPECT_NE(text.find(part, newline), std::string::npos) << part << " in " << text;
  // The settings file stands in for the registry key and is created when missing.
  EXPECT_TRUE(FileExists(config.File("kestel/settings.ini")));
}

// An empty or garbled KESTEL.ini is the usual reason a complete game asks for the package: the
// message says what the file holds.
TEST_F(StartupFixture, TheMissingPackageMessageSaysWhatKestelIniHolds) {
  // Each pair is the KESTEL.ini contents and the phrase the message must hold. An empty file and a
  // file of stray bytes get the same phrase; an explicit FullPackageFlag=0 gets its own.
  const std::pair<const char*, const char*> cases[] = {
      {"", "KESTEL.ini in the game folder has no FullPackageFlag in section [KESTEL]"},
      {"\x01\xFF garbage\n", "KESTEL.ini in the game folder has no FullPackageFlag in section [KESTEL]"},
      {"[KESTEL]\nFullPackageFlag=0\n", "KESTEL.ini in the game folder sets FullPackageFlag=0"},
  };
  for (const auto& [ini, says] : cases) {
    game.Write("KESTEL.ini", ini);
    // The shared platform collects messages across iterations, so they are cleared to keep the
    // count at one per root.
    platform.messages.clear();
    auto root = Root();
    EXPECT_FALSE(root->CheckEntry());
    ASSERT_EQ(platform.messages.size(), 1u);
    const std::string& text = platform.messages[0].second;
    EXPECT_EQ(text.substr(0, text.find('\n')), "RunTime Package not found. Install Ressa.exe");
    EXPECT_NE(text.find(says), std::string::npos) << text;
  }
}

// Both the database and the package are missing here, yet only the database message is expected.
// This shows the database check comes first and stops the other checks.
TEST_F(StartupFixture, AFolderWithoutADatabaseSaysSoBeforeAnythingElse) {
  std::remove(game.File("KESTEL.ldb").c_str());
  game.Write("KESTEL.ini", "[KESTEL]\nFullPackageFlag=0\n");  // the package is missing too
  auto root = Root();
  EXPECT_FALSE(root->CheckEntry());
  ASSERT_EQ(platform.messages.size(), 1u);
  // rfind with start position 0 checks that the message begins with this text.
  EXPECT_EQ(platform.messages[0].second.rfind("no game in " + game.Path() + ": it has no KESTEL.ldb", 0), 0u)
      << platform.messages[0].second;
  // The package check creates the settings file (see the first test), so its absence shows that
  // check never ran.
  EXPECT_FALSE(FileExists(config.File("kestel/settings.ini")));  // nothing else happened

  // The file name differs from KESTEL.ldb only in case, and CheckEntry still passes.
  game.Write("kestel.LDB", "");  // found without regard to case
  game.Write("KESTEL.ini", "[KESTEL]\nFullPackageFlag=1\n");
  EXPECT_TRUE(Root()->CheckEntry());
}

// Three routes pass the package check: FullPackageFlag=1 in KESTEL.ini, or a flag of 0 together
// with RuntimePackagePath in the settings file, or a flag of 0 together with the environment
// variable when the settings file lacks the key.
TEST_F(StartupFixture, FullPackageFlagOrAPackagePathLetsTheProgramStart) {
  // File name, section and key are all written in a different case from the usual spelling.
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

// KESTEL.ini still supplies FullPackageFlag for every executable. The title comes from the ini
// named like the executable, and falls back to "Untitled" when no such ini exists, as for
// third.bin.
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
    // The same title also becomes the caption of the draw window.
    EXPECT_EQ(root->GameTitle, c.title);
    EXPECT_EQ(root->Draw.Caption(), c.title);
  }
}

// With these three mode words, test play is on and both the logos and the title are off. Frame
// rate 60, lag limit 20 and zoom are what FormCreate sets from this command line.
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
  // GameFolderName is the folder's last path part. Because game.Path() ends in '/', rfind starts
  // at size()-2 to pass over that slash. For "/tmp/abc/" (size 9) it searches from index 7, finds
  // '/' at 4, and substr(5) gives "abc/", which is the name plus "/".
  EXPECT_EQ(root.GameFolderName + "/", game.Path().substr(game.Path().rfind('/', game.Path().size() - 2) + 1));
}

// The executable is made 0444, yet the game folder still counts as writable. ExeReadOnly and the
// save location's ReadOnly are set together, and only for folders where no file can be made: /proc
// and a folder that does not exist.
TEST_F(StartupFixture, SavesLeaveTheGameFolderOnlyWhenItCannotTakeANewFile) {
  // The executable's write bits say nothing: player and game live apart. /proc takes no file,
  // not even from root.
  game.Write("player", "");
  ::chmod(game.File("player").c_str(), 0444);
  const struct { std::string folder; bool readOnly; } cases[] = {
      {game.Path(), false}, {"/proc/", true}, {game.File("missing/"), true}};
  for (const auto& c : cases) {
    TFormLcfGameMain root(platform, TCommandLine{}, c.folder, game.File("player"));
    root.FormCreate();
    EXPECT_EQ(root.ExeReadOnly, c.readOnly) << c.folder;
    EXPECT_EQ(root.SaveData.Location.ReadOnly, c.readOnly) << c.folder;
  }
  // The two entries left are the KESTEL.ldb written by the fixture and "player".
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(game.Path()),
                          std::filesystem::directory_iterator()),
            2);  // the probe file is gone again
}

// When the game folder is read-only, saves go to <documents>/<GameFolderName>/. The test is
// skipped where the helper cannot make a read-only folder.
TEST_F(StartupFixture, AReadOnlyGameSavesIntoTheDocumentsFolder) {
  TempDir home;
  ScopedEnv homeEnv("HOME", home.Path().c_str());
  testing::WriteMinimalGame(game);
  testing::ReadOnlyFolder readOnly(game.Path());
  if (!readOnly.Ready()) GTEST_SKIP() << "cannot make a read-only folder here";
  auto root = Root();
  ASSERT_TRUE(root->CheckEntry());
  root->FormCreate();
  root->FormShow();
  EXPECT_TRUE(root->ExeReadOnly);
  // Slot 4 is named Save04.lsd. It must be written under the home folder and not in the game
  // folder, and its header must read back.
  root->SaveData.SaveSlot(4);
  // No XDG user directories: the documents folder is the home folder.
  const std::string saved = home.File(root->GameFolderName + "/Save04.lsd");
  EXPECT_EQ(root->SaveData.SlotPath(4), saved);
  EXPECT_TRUE(FileExists(saved));
  EXPECT_FALSE(FileExists(game.File("Save04.lsd")));
  EXPECT_TRUE(root->SaveData.LoadHeader(4));
}

// The real program, end to end: exit statuses and the headless harness.
struct ProgramFixture : StartupFixture {
  // Runs kestel with `args`; `env` goes before it on the env command line ("-u DISPLAY", ...).
  int Run(const std::string& args, const std::string& env = "") {
    // The env command applies the caller's unsets or assignments, stops native dialogs and points
    // XDG_CONFIG_HOME at the fixture's folder. Stdout and stderr go to out.txt and err.txt in the
    // config folder, and each run overwrites them.
    const std::string cmd = "env " + env + " KESTEL_NO_DIALOGS=1 XDG_CONFIG_HOME=" + config.Path() +
                            " " KESTEL_BINARY_DIR "/bin/kestel " + args + " >" +
                            config.File("out.txt") + " 2>" + config.File("err.txt");
    const int status = std::system(cmd.c_str());
    // The program's exit code when it exited normally; -1 when it ended another way, such as by a
    // signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Text(const std::string& name) {
    const auto bytes = ReadFileBytes(config.File(name));
    return std::string(bytes.begin(), bytes.end());
  }
  std::string Errors() { return Text("err.txt"); }
  // Stderr comes first, then stdout, so one search finds a message in either stream.
  std::string Output() { return Errors() + Text("out.txt"); }
};

// Status 1 means a game that cannot start or load. Status 2 means a command line that cannot be
// used: a missing value, a game folder that does not exist, or a bad input script. Status 0 is for
// help, version and completed runs.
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
  // The file has the right name, but its signature is not this build's. The error must quote both
  // signatures and say where to read about the build setting.
  game.Write("KESTEL.ldb", std::string("\x0b") + "NotKestelDB");
  EXPECT_EQ(Run("--headless --game " + game.Path()), 1);
  // The load error, then what the file holds, what this build expects and where to read on.
  EXPECT_NE(Errors().find("KESTEL.ldb: Stream read error: the file's signature is \"NotKestelDB\", "
                          "this build expects \"" + std::string(build::kDatabaseSignature) +
                          "\" (build setting KESTEL_DATABASE_SIGNATURE; see \"Build settings\" "
                          "in README.md)"),
            std::string::npos)
      << Errors();
  // A complete folder runs the requested frames and writes the screenshot.
  testing::WriteMinimalGame(game);
  // Frames run from 0 to frames-1, so frame 29 is the last of 30 and is captured. Compare the case
  // below, where frame 5 of a 5-frame run "is never shown".
  EXPECT_EQ(Run("--headless --game " + game.Path() + " --frames 30 --screenshot 29:" +
                config.File("shot.png")), 0) << Output();
  EXPECT_TRUE(FileExists(config.File("shot.png")));

  // An input script error gives file:line and the key name, with status 2.
  game.Write("bad-input.txt", "5 sideways\n");
  EXPECT_EQ(Run("--headless --input " + game.File("bad-input.txt")), 2);
  EXPECT_NE(Output().find("bad-input.txt:1: unknown key 'sideways'"), std::string::npos);
}

TEST_F(ProgramFixture, CommandLinesAndWhatTheySay) {
  testing::WriteMinimalGame(game);
  const std::string g = " --game " + game.Path();
  const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
  // Each case gives the environment, the arguments, the expected status and a substring stderr
  // must contain. In the third case "more" is the one positional word too many, after the mode
  // words and the count.
  const struct { std::string env, args; int status; std::string says; } cases[] = {
      {"", "-h", 0, ""},
      {"", "-x", 2, "kestel: unknown option -x"},
      {"", "--headless" + g + " BattleTest HideTitle Window 3 more", 2,
       "kestel: unexpected argument 'more'"},
      {"", "--headless" + g + " --frames 5 --screenshot 5:x.png", 2, "is never shown"},
      {"", "--headless" + g + " --frames 3 Sideways", 0,
       "kestel: warning: \"Sideways\" is not a mode"},
      {"", "--headless --game " + config.Path(), 1,
       "kestel: no game in " + config.Path() + ": it has no KESTEL.ldb"},
      // No window can be opened: said at once instead of playing unseen.
      {noDisplay, "--window" + g + " --frames 3", 1, "kestel: cannot open a window: no display"},
      {noDisplay, g + " --frames 3", 1, "kestel: cannot open a window: no display"},
      {"SDL_VIDEODRIVER=bogus", "--window" + g + " --frames 3", 1,
       "kestel: cannot open a window: the video driver failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env + " kestel " + c.args);
    EXPECT_EQ(Run(c.args, c.env), c.status) << Output();
    const std::string err = Errors();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // One form on stderr: every line is the program's name and the message.
    size_t at = 0;
    while (at < err.size()) {
      EXPECT_EQ(err.compare(at, 8, "kestel: "), 0) << err;
      at = err.find('\n', at);
      at = at == std::string::npos ? err.size() : at + 1;
    }
  }
  // Help text goes to stdout and starts with the usage line.
  EXPECT_EQ(Run("-h"), 0);
  EXPECT_EQ(Text("out.txt").rfind("Usage: kestel", 0), 0u);
}

TEST_F(ProgramFixture, PrintEncodingSaysThePageAndWhy) {
  testing::WriteMinimalGame(game);
  TempDir cache;
  const std::string g = " --game " + game.Path();
  const std::string env = "XDG_CACHE_HOME=" + cache.Path();
  // A page given outright reads nothing and keeps nothing.
  EXPECT_EQ(Run("--print-encoding --encoding 950" + g, env), 0);
  EXPECT_EQ(Text("out.txt"), "950 (Traditional Chinese): given by --encoding\n");
  EXPECT_FALSE(DirectoryExists(cache.File("kestel")));
  // Detection: the page and why, then what was read and where the answer is kept.
  EXPECT_EQ(Run("--print-encoding" + g, env), 0);
  std::string out = Text("out.txt");
  EXPECT_EQ(out.substr(0, out.find('\n') + 1),
            "932 (Japanese): the game's text is all ASCII, so the default (set CodePage "
            "in KESTEL.ini or --encoding to choose another)\n");
  // The minimal game has no author texts, which is why the all-ASCII default is chosen. The later
  // lines say what was read and where the cached answer went.
  for (const std::string& line : {std::string("\n  the author's texts read: database 0 texts (0 bytes), map tree "
                                              "0 texts (0 bytes), 0 map files 0 texts (0 bytes)\n"),
                                  std::string("\n  the editor's defaults read ("), "\n  cache: detected afresh and kept in " +
                                  cache.Path() + "kestel/codepage/"})
    EXPECT_NE(out.find(line), std::string::npos) << line << " in " << out;
  // A second detection with the same cache home reports the cached answer.
  EXPECT_EQ(Run("--print-encoding" + g, env), 0);
  EXPECT_NE(Text("out.txt").find("\n  cache: taken from " + cache.Path()), std::string::npos) << Text("out.txt");
  // A page number that --encoding does not accept is a usage error, status 2.
  EXPECT_EQ(Run("--print-encoding --encoding 437" + g), 2);
  EXPECT_NE(Errors().find("--encoding: '437' is no code page"), std::string::npos) << Errors();
  // A Korean game: names and vocabulary in code page 949.
  TLcfGameDatabase database;
  database.ClearAll();
  database.Actors.FindOrCreate(1).Name = "\xc3\xb6\xbc\xf6";                 // 철수
  database.Items.FindOrCreate(1).Name = "\xbe\xe0\xc3\xca";                  // 약초
  database.Vocabulary.SetText(0x65, "\xbd\xce\xbf\xee\xb4\xd9");           // 싸운다
  database.SaveToFile(game.File(TLcfGameDatabase::kFileName));
  // The "8 bytes" expected below match the actor and item names, four bytes each.
  EXPECT_EQ(Run("--print-encoding" + g, env), 0);
  out = Text("out.txt");
  EXPECT_EQ(out.rfind("949 (Korean): detected from the game's text", 0), 0u) << out;
  for (const char* line : {"\n  the author's texts read: database 2 texts (8 bytes),", "\n  scores of the author's own text: 949 (Korean) ",
                           "\n  cache: detected afresh"})
    EXPECT_NE(out.find(line), std::string::npos) << line << " in " << out;
  // The start-up says the same on stderr, from the cache now.
  EXPECT_EQ(Run("--headless --frames 2" + g, env), 0) << Output();
  // The start-up line is "kestel: code page " followed by the first line of --print-encoding. That
  // is the only stderr line the soak test's filter lets through.
  EXPECT_NE(Errors().find("kestel: code page " + out.substr(0, out.find('\n'))), std::string::npos) << Errors();
  // CodePage in KESTEL.ini takes precedence, and the message names the ini's full path.
  game.Write("KESTEL.ini", "[KESTEL]\nFullPackageFlag=1\nCodePage=1251\n");
  EXPECT_EQ(Run("--print-encoding" + g), 0);
  EXPECT_EQ(Text("out.txt").rfind("1251 (Cyrillic): CodePage in " + game.Path() + "KESTEL.ini", 0), 0u)
      << Text("out.txt");
  // A folder without a database fails with status 1 here as well.
  EXPECT_EQ(Run("--print-encoding --game " + config.Path()), 1);
}

// The demo game: the logos, the title and its menu with sounds, driven by scripted keys.
const std::string kDemo = KESTEL_BINARY_DIR "/games/demo";
// Each line is a frame number followed by a key, the format ParseScriptedInput reads. It is shared
// by the demo tests below.
const char* kDemoInput =
    "120 decision\n250 decision\n330 down\n345 down 3\n360 up\n372 down 0\n380 decision\n";
// Frames 332 and 348 lie on either side of the down keys at 345, which the check at the end of the
// tab test relies on.
const int kDemoShots[] = {100, 200, 332, 348, 364, 376, 400, 460};

// F8 at frame 150 saves into XDG_PICTURES_DIR from user-dirs.dirs when it is set; otherwise the
// image goes in the home folder.
TEST_F(ProgramFixture, F8WritesTheScreenIntoThePicturesFolder) {
  TempDir home;
  std::filesystem::create_directories(home.File("Bilder"));
  const struct { std::string userDirs, folder; } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home.File("Bilder/")},
      {"", home.Path()}};  // no pictures or documents folder: the home folder
  for (const auto& c : cases) {
    config.Write("user-dirs.dirs", c.userDirs);
    game.Write("keys.txt", "150 f8\n");
    // home.File("") ends in '/', and the substr drops it, so "$HOME/Bilder" in user-dirs.dirs has
    // no doubled slash.
    ASSERT_EQ(Run("--headless --game " + kDemo + " --frames 160 --input " + game.File("keys.txt"),
                  "HOME=" + home.File("").substr(0, home.Path().size() - 1)),
              0)
        << Output();
    // The headless clock: noon on 1 January 2000 and the 2.5 seconds of 150 frames.
    const std::string path = c.folder + "demo-20000101-120002.png";
    EXPECT_NE(Errors().find("kestel: screenshot saved to " + path), std::string::npos) << Errors();
    ASSERT_TRUE(FileExists(path)) << path;
    // The saved image is 320 by 240 pixels.
    const TVeliskBitmap shot = LoadImageFile(path);
    EXPECT_EQ(shot.Width, 320);
    EXPECT_EQ(shot.Height, 240);
    std::filesystem::remove(path);
  }
}

// One demo run's result: the PNG bytes for each frame of kDemoShots in that order, and the audio
// log text.
struct TDemoRun {
  std::vector<std::vector<uint8_t>> shots;
  std::string audio;
};

// Both runs use the same seed and keys, and the second adds only the tab line. Every screenshot
// and the whole audio log must match byte for byte.
TEST_F(ProgramFixture, HoldingTabChangesOnlyHowManyFramesAreDrawn) {
  auto play = [&](const std::string& extraInput) {
    game.Write("keys.txt", std::string(kDemoInput) + extraInput);
    std::string args = "--headless --seed 5 --game " + kDemo + " --frames 480 --input " +
                       game.File("keys.txt") + " --audio-log " + config.File("audio.log");
    for (int f : kDemoShots) args += " --screenshot " + std::to_string(f) + ":" + config.File(std::to_string(f) + ".png");
    EXPECT_EQ(Run(args), 0) << Output();
    TDemoRun run;
    for (int f : kDemoShots) run.shots.push_back(ReadFileBytes(config.File(std::to_string(f) + ".png")));
    run.audio = Text("audio.log");
    return run;
  };
  const TDemoRun plain = play("");
  const TDemoRun fast = play("0 tab 470\n");
  for (size_t i = 0; i < std::size(kDemoShots); ++i)
    EXPECT_EQ(plain.shots[i], fast.shots[i]) << "frame " << kDemoShots[i];
  EXPECT_EQ(plain.audio, fast.audio);
  // Checks that the runs actually changed the picture, so equal results cannot come from a screen
  // that never moved.
  EXPECT_NE(plain.shots[2], plain.shots[3]);  // the keys did move the title's cursor
}

// The run is recorded and then replayed from the recording. Both runs must capture the same PNG
// bytes at frames 364 and 460.
TEST_F(ProgramFixture, ARecordedRunReplaysFrameForFrame) {
  const std::string shots = " --screenshot 364:" + config.File("a.png") + " --screenshot 460:" + config.File("b.png");
  game.Write("keys.txt", kDemoInput);
  ASSERT_EQ(Run("--headless --seed 9 --game " + kDemo + " --frames 470 --input " + game.File("keys.txt") +
                " --record " + game.File("rec.txt") + shots),
            0)
      << Output();
  const auto a = ReadFileBytes(config.File("a.png")), b = ReadFileBytes(config.File("b.png"));
  const auto recorded = ReadFileBytes(game.File("rec.txt"));
  const std::string text(recorded.begin(), recorded.end());
  // The recording opens with a header giving the seed and the command line, plus a ready-made
  // replay line further on.
  EXPECT_EQ(text.rfind("# kestel input recording\n# seed 9\n# command line: kestel --headless", 0), 0u) << text;
  EXPECT_NE(text.find("# replay: kestel --headless --seed 9 --game "), std::string::npos) << text;
  // The same key changes at the same frames as the script that drove the run.
  const auto played = ParseScriptedInput(kDemoInput, "keys.txt");
  const auto parsed = ParseScriptedInput(text, "rec.txt");
  ASSERT_EQ(parsed.size(), played.size()) << text;
  // Compares each key change by frame, key and up or down, in order, against the script that drove
  // the run.
  for (size_t i = 0; i < parsed.size(); ++i)
    EXPECT_EQ(std::tie(parsed[i].frame, parsed[i].vk, parsed[i].down),
              std::tie(played[i].frame, played[i].vk, played[i].down)) << i;
  // Replayed headless with its seed, it shows the same pictures.
  ASSERT_EQ(Run("--headless --seed 9 --game " + kDemo + " --frames 470 --input " + game.File("rec.txt") + shots), 0)
      << Output();
  EXPECT_EQ(ReadFileBytes(config.File("a.png")), a);
  EXPECT_EQ(ReadFileBytes(config.File("b.png")), b);
}

// SDL's dummy video and audio drivers let a windowed run with scale 3 go ahead without a display.
TEST_F(ProgramFixture, AWindowedRunScalesRecordsAndTakesScreenshots) {
  TempDir home;
  game.Write("keys.txt", "20 f8\n30 decision 2\n");
  ASSERT_EQ(Run("--window --scale 3 --game " + kDemo + " --frames 40 --input " + game.File("keys.txt") +
                    " --record " + game.File("rec.txt"),
                "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=" + home.Path()),
            0)
      << Output();
  EXPECT_NE(Errors().find("kestel: screenshot saved to " + home.Path()), std::string::npos) << Errors();
  const auto recorded = ReadFileBytes(game.File("rec.txt"));
  const std::string text(recorded.begin(), recorded.end());
  // The recording writes the f8 line with a trailing 1 that the script left out, keeps "30
  // decision 2" as written, and holds the window options from the command line.
  EXPECT_NE(text.find("\n20 f8 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n30 decision 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("--window --scale 3"), std::string::npos) << text;
}

}  // namespace
}  // namespace kestel
