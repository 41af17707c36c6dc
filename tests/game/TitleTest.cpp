// The title and game-over scenes driven through the main loop with scripted keys: the logos, the
// command window in its three placements, each command, and the game-over round trip.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BuildConfig.h"
#include "game/LS_GameOver.h"
#include "game/LS_Title.h"
#include "game/Logos.h"
#include "kit/VeliskPng.h"
#include "kit/VeliskXyz.h"
#include "shell/GameMain.h"
#include "support/FakePlatform.h"
#include "support/MinimalGame.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using namespace testing;

// The root's title scene with a record of what each entry left behind.
struct ProbeTitle : TLcfTitleScene {
  using TLcfTitleScene::TLcfTitleScene;
  // Window geometry, open state and cursor at the step where Entered turns true, with the frame
  // and the FirstTime value from before that step.
  struct Entry {
    int x, y, width, openState, cursor;
    int64_t frame;
    bool firstTime;
  };
  std::vector<Entry> entries;
  // FirstTime is read before the base Step, which can clear it (it is false once New Game has been
  // chosen); an entry is recorded only on the change of Entered from false to true.
  void Step() override {
    const bool before = Entered;
    const bool first = FirstTime;
    TLcfTitleScene::Step();
    if (!before && Entered)
      entries.push_back({CommandWindow.X, CommandWindow.Y, CommandWindow.Width, CommandWindow.OpenState,
                         CommandWindow.CursorIndex, Game.Draw.FrameSlot(), first});
  }
};

// Stands in for the load screen: goes back to the title as its cancel does.
struct BackToTitle : TLcfScene {
  using TLcfScene::TLcfScene;
  int steps = 0;
  void Draw() override {}
  // On its third step it switches the scene back to the title, which the continue test checks as
  // steps == 3.
  void Step() override {
    if (++steps == 3) Game.System.SceneId = sidTitle;
  }
};

// Every pixel uses index 1, whose palette entry is the colour given; on the board, red shows as
// 0xF800 and blue as 0x001F.
void SolidPicture(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> indices(320 * 240, 1), palette(768, 0);
  palette[3] = r, palette[4] = g, palette[5] = b;
  SaveIndexedPng(path, 320, 240, indices, palette);
}

struct TitleFixture : ::testing::Test {
  TempDir game, config, home;
  // The members are built in declaration order, so config and home exist before the environment
  // points XDG_CONFIG_HOME and HOME at them.
  ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  ScopedEnv homeEnv{"HOME", home.Path().c_str()};
  FakePlatform platform;
  std::unique_ptr<TFormLcfGameMain> root;
  std::unique_ptr<ProbeTitle> title;
  std::unique_ptr<BackToTitle> load;

  // Writes a game with title and game-over pictures, title music, and cursor, decision and buzzer
  // sounds; without startPosition the map tree has no start map.
  void WriteGame(bool startPosition) {
    game.Write("KESTEL.ini", "[KESTEL]\nFullPackageFlag=1\n");
    TLcfGameDatabase db;
    db.ClearAll();
    db.Vocabulary.SetText(114, "New Game");
    db.Vocabulary.SetText(115, "Continue");
    db.Vocabulary.SetText(117, "Quit");
    db.System.TitleName = "Title";
    db.System.GameOverName = "Over";
    db.System.TitleMusic.Name = "Theme";
    db.System.CursorSound.Name = "Tick";
    db.System.DecisionSound.Name = "Chime";
    db.System.BuzzerSound.Name = "Buzz";
    db.SaveToFile(game.File(TLcfGameDatabase::kFileName));
    TLcfMapIndex tree;
    if (startPosition) AddStartMap(game, tree, 1, 4, 6);
    tree.SaveToFile(game.File(TLcfMapIndex::kFileName));
    std::filesystem::create_directories(game.Path() + "Title");
    std::filesystem::create_directories(game.Path() + "GameOver");
    SolidPicture(game.File("Title/Title.png"), 255, 0, 0);
    SolidPicture(game.File("GameOver/Over.png"), 0, 0, 255);
  }

  // The default positional argument is the test-play keyword, which skips the logos. Calling Start
  // again builds a new root over the same game directory, so a save written by an earlier root
  // stays on disk. The probe scenes replace the root's title and save-file scenes.
  void Start(int64_t frames, const std::string& input, std::vector<std::string> positional = {kTestPlay},
             bool startPosition = true) {
    WriteGame(startPosition);
    TCommandLine cl;
    cl.frames = frames;
    cl.positional = std::move(positional);
    cl.audioLog = game.File("audio.log");
    root = std::make_unique<TFormLcfGameMain>(platform, cl, game.Path(), "/usr/bin/kestel",
                                              ParseScriptedInput(input, "input"));
    ASSERT_TRUE(root->CheckEntry());
    root->FormCreate();
    root->FormShow();
    title = std::make_unique<ProbeTitle>(root->Context);
    load = std::make_unique<BackToTitle>(root->Context);
    root->InstallScene(sidTitle, title.get());
    root->InstallScene(sidSaveFile, load.get());
  }
  // The audio library is released before the log is read back by Audio.
  int Run() {
    root->Harness.Start();
    const int status = root->Draw.Run();
    root->Melvane.MelvaneRelease();
    return status;
  }
  std::string Audio() {
    std::ifstream in(game.File("audio.log"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes at the next character, so overlapping matches count too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  uint16_t Pixel(int x, int y) { return root->Draw.Board()->Scanline(y)[x]; }

  static constexpr const char* kTestPlay = build::kTestPlayKeyword;
  // The window's width from "New Game" / "Continue" (8 bytes) and "Quit".
  static constexpr int kWidth = 6 * 8 + 16;
};

// Each of the three logos decodes to 320 x 240, and a fourth name gives an empty resource.
TEST(Logos, ThreeProgramPicturesOf320By240) {
  for (const char* name : {"LOGO1", "LOGO2", "LOGO3"}) {
    const TVeliskBitmap logo = DecodeXyz(LogoResource(name));
    EXPECT_EQ(logo.Width, 320) << name;
    EXPECT_EQ(logo.Height, 240) << name;
  }
  EXPECT_TRUE(LogoResource("LOGO4").empty());
}

// Without input each logo takes 10 + 20 + 60 + 10 = 100 frames, so the title is entered near 330 +
// 34; a decision cuts the 60-frame hold, giving 40 per logo and 150 + 34.
TEST_F(TitleFixture, LogosOncePerRunAndDecisionCutsTheirHoldShort) {
  struct Case {
    std::string input;
    int64_t titleFrame;
  };
  // Reset 20 frames, 10 dark frames, then per logo 10 in, 20 shown, 60 held, 10 out.
  const Case cases[] = {{"", 20 + 10 + 3 * 100}, {"40 decision 400", 20 + 10 + 3 * 40}};
  for (const Case& c : cases) {
    // The empty positional list leaves out the test-play keyword, so the logos run.
    Start(600, c.input, {});
    Run();
    ASSERT_EQ(title->entries.size(), 1u) << c.input;
    EXPECT_NEAR(title->entries[0].frame, c.titleFrame + 34, 4) << c.input;  // + the title's fade
    EXPECT_FALSE(root->Mode.ShowLogos);
  }
  // Test play skips them.
  Start(200, "");
  Run();
  ASSERT_EQ(title->entries.size(), 1u);
  EXPECT_NEAR(title->entries[0].frame, 20 + 34, 4);
}

TEST_F(TitleFixture, CommandWindowFirstEntryAnimatesAtTheBottomWithTheMusic) {
  Start(200, "");
  Run();
  ASSERT_EQ(title->entries.size(), 1u);
  const auto& e = title->entries[0];
  // kWidth is 6 * 8 + 16 = 64, so x is 160 - 32 = 128.
  EXPECT_EQ(e.x, 160 - kWidth / 2);
  EXPECT_EQ(e.width, kWidth);
  EXPECT_EQ(e.y, 148);
  EXPECT_EQ(e.openState, 2);  // opening: one update into the animation
  EXPECT_EQ(e.cursor, 0);
  EXPECT_EQ(Count(Audio(), "MelvanePlayMusic Theme"), 1);
  EXPECT_EQ(Pixel(4, 4), 0xF800);  // the red title picture
  EXPECT_FALSE(title->SaveExists);
}

TEST_F(TitleFixture, HideTitleCentresTheWindowWithoutPictureOrMusic) {
  // HideTitle places the window at y 88 instead of 148, already opened, with no picture and no
  // music.
  Start(200, "", {kTestPlay, "HideTitle"});
  Run();
  ASSERT_EQ(title->entries.size(), 1u);
  EXPECT_EQ(title->entries[0].y, 88);
  EXPECT_EQ(title->entries[0].openState, TLcfWindow::kOpened);
  EXPECT_EQ(Count(Audio(), "MelvanePlayMusic"), 0);
  EXPECT_EQ(Pixel(4, 4), 0);  // the background colour of a blank skin
}

TEST_F(TitleFixture, ContinueOpensTheLoadScreenAndItsCancelReturnsWithoutTheFirstEntryFade) {
  // A used slot 9, written by a root of its own.
  Start(0, "");
  root->SaveData.SaveSlot(9);
  Start(400, "100 down\n110 decision\n");
  Run();
  EXPECT_EQ(load->steps, 3);
  ASSERT_EQ(title->entries.size(), 2u);
  EXPECT_TRUE(title->entries[0].firstTime);
  EXPECT_FALSE(title->entries[1].firstTime);
  EXPECT_EQ(title->entries[1].y, 148);
  EXPECT_EQ(title->entries[1].openState, TLcfWindow::kOpened);
  EXPECT_EQ(title->entries[1].cursor, TLcfTitleScene::tcContinue);
  // Left at 110: fade out 5 frames, three load-screen steps, then the 5-frame fade in only.
  EXPECT_NEAR(title->entries[1].frame, 110 + 5 + 3 + 5, 4);
  EXPECT_EQ(Count(Audio(), "MelvanePlaySoundEx Tick"), 1);
  EXPECT_EQ(Count(Audio(), "MelvanePlaySoundEx Chime"), 1);
  EXPECT_TRUE(title->SaveExists);
}

// Without a save the continue command buzzes instead of the decision sound, and the scene stays on
// the title.
TEST_F(TitleFixture, ContinueWithoutASaveIsGreyAndBuzzes) {
  Start(200, "100 down\n110 decision\n");
  Run();
  EXPECT_EQ(root->System.SceneId, sidTitle);
  EXPECT_EQ(load->steps, 0);
  EXPECT_EQ(title->entries.size(), 1u);
  const std::string audio = Audio();
  EXPECT_EQ(Count(audio, "MelvanePlaySoundEx Tick"), 1);
  EXPECT_EQ(Count(audio, "MelvanePlaySoundEx Buzz"), 1);
  EXPECT_EQ(Count(audio, "MelvanePlaySoundEx Chime"), 0);
}

TEST_F(TitleFixture, NewGameGoesToTheFieldAtTheStartPosition) {
  Start(400, "100 decision\n");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(root->System.SceneId, sidField);
  EXPECT_EQ(root->SaveData.Player.MapId, 1);
  EXPECT_EQ(root->SaveData.Player.X, 4);
  EXPECT_EQ(root->SaveData.Player.Y, 6);
  const std::string audio = Audio();
  // Starting a new game fades the music out over 800 ms and then stops it.
  EXPECT_NE(audio.find("MelvaneFadeOutMusic 800\nMelvaneStopMusic"), std::string::npos) << audio;
  EXPECT_FALSE(title->Entered);
  EXPECT_FALSE(title->FirstTime);
}

TEST_F(TitleFixture, NewGameWithoutAStartPositionIsFatal) {
  // Without a start position the run ends with status 1 and the message shown last.
  Start(400, "100 decision\n", {kTestPlay}, false);
  EXPECT_EQ(Run(), 1);
  ASSERT_FALSE(platform.messages.empty());
  EXPECT_EQ(platform.messages.back().second, "Create Start Party Position");
}

TEST_F(TitleFixture, ShutDownEndsTheProgramWithStatusZero) {
  // Going up from the first command selects the command that ends the program.
  Start(1000, "100 up\n110 decision\n");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(root->Draw.Terminated());
  EXPECT_LT(root->Draw.FrameSlot(), 150);  // the 400 ms music fade does not hold it; FadeOut(4) does
  EXPECT_NE(Audio().find("MelvaneFadeOutMusic 400"), std::string::npos);
}

// The game-over scene: decision or cancel only after its 100-frame fade, then a soft reset.
struct GameOverFixture : TitleFixture {
  // Installed as the title scene, it sends every step straight to the game-over scene and counts
  // its own resets, so a soft reset from game over shows up as a higher count.
  struct ToGameOver : TLcfScene {
    using TLcfScene::TLcfScene;
    int resets = 0;
    void Reset() override {
      TLcfScene::Reset();
      ++resets;
    }
    void Draw() override {}
    void Step() override { Game.System.SceneId = sidGameOver; }
  };
  std::unique_ptr<ToGameOver> starter;
  void StartGameOver(int64_t frames, const std::string& input) {
    Start(frames, input);
    starter = std::make_unique<ToGameOver>(root->Context);
    root->InstallScene(sidTitle, starter.get());
  }
};

TEST_F(GameOverFixture, KeysDuringTheFadeInAreDroppedAndALaterOneResets) {
  StartGameOver(300, "50 decision\n");
  Run();
  // The decision at frame 50 falls within the 100-frame fade in and is dropped, so only the first
  // reset is counted and the blue picture stays at full brightness.
  EXPECT_EQ(starter->resets, 1);
  EXPECT_EQ(root->System.SceneId, sidGameOver);
  EXPECT_EQ(Pixel(4, 4), 0x001F);  // the blue picture at full brightness

  StartGameOver(400, "50 decision\n150 cancel\n");
  Run();
  EXPECT_EQ(starter->resets, 2);  // 150 + 100 frames of fade out, then the reset
}

}  // namespace
}  // namespace kestel
