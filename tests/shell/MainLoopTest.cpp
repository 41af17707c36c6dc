// The main loop: reset, scene dispatch, the switch frame, the skip rule, soft reset, battle test.
#include <gtest/gtest.h>

#include <functional>

#include "shell/GameMain.h"
#include "shell/LS_Base.h"
#include "support/FakePlatform.h"
#include "support/MinimalGame.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using testing::FakePlatform;
using testing::TempDir;

// A scene that counts resets, steps and draws and records the frame slot of each step; onStep lets
// a test change SceneId in the middle of a step.
struct RecordingScene : TLcfScene {
  using TLcfScene::TLcfScene;
  int steps = 0, draws = 0, resets = 0;
  std::vector<int64_t> stepFrames;
  std::function<void()> onStep;
  void Reset() override {
    TLcfScene::Reset();
    ++resets;
  }
  void Draw() override { ++draws; }
  void Step() override {
    ++steps;
    stepFrames.push_back(Game.Draw.FrameSlot());
    if (onStep) onStep();
  }
};

struct LoopFixture : ::testing::Test {
  TempDir game, config;
  testing::ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  FakePlatform platform;
  std::unique_ptr<TFormLcfGameMain> root;
  std::unique_ptr<RecordingScene> title, battle, field;

  // Builds the root with a frame limit, positional arguments and scripted input, then installs
  // recording scenes for title, battle and field in place of the real ones.
  void Start(int64_t frames, std::vector<std::string> positional = {},
             const std::string& input = "") {
    testing::WriteMinimalGame(game);
    TCommandLine cl;
    cl.frames = frames;
    cl.positional = std::move(positional);
    root = std::make_unique<TFormLcfGameMain>(platform, cl, game.Path(), "/usr/bin/kestel",
                                              ParseScriptedInput(input, "input"));
    ASSERT_TRUE(root->CheckEntry());
    root->FormCreate();
    root->FormShow();
    title = std::make_unique<RecordingScene>(root->Context);
    battle = std::make_unique<RecordingScene>(root->Context);
    field = std::make_unique<RecordingScene>(root->Context);
    root->InstallScene(sidTitle, title.get());
    root->InstallScene(sidBattle, battle.get());
    root->InstallScene(sidField, field.get());
  }
  // The harness is started before the draw loop runs; Run returns the program's exit code.
  int Run() {
    root->Harness.Start();
    return root->Draw.Run();
  }
};

// Of 30 frames, the reset takes 20 and the title steps in frames 20 to 29; FrameCount counts only
// those last 10.
TEST_F(LoopFixture, ResetWaitsTwentyFramesThenRunsTheTitleOncePerFrame) {
  Start(30);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(title->resets, 1);
  EXPECT_EQ(title->steps, 10);  // frames 20..29
  EXPECT_EQ(title->draws, 10);
  EXPECT_EQ(title->stepFrames.front(), 20);
  EXPECT_EQ(root->System.FrameCount, 10);
  EXPECT_EQ(root->System.SceneId, sidTitle);
}

// The frame in which a scene switches is not drawn: the title steps 3 times but draws twice. Each
// switch adds a step in a slot already used, so FrameCount runs two past the 20 slots after the
// reset.
TEST_F(LoopFixture, SwitchFrameIsNeitherDrawnNorWaitedFor) {
  Start(40);
  title->onStep = [&] {
    if (title->steps == 3) root->System.SceneId = sidField;
  };
  field->onStep = [&] {
    if (field->steps == 2) {  // written and restored within one update: no switch
      root->System.SceneId = sidMenu;
      root->System.SceneId = sidField;
    }
    // No scene is installed for id 9.
    if (field->steps == 4) root->System.SceneId = 9;
  };
  Run();
  EXPECT_EQ(title->steps, 3);
  EXPECT_EQ(title->draws, 2);
  // The field's first step runs in the same frame slot as the title's last.
  EXPECT_EQ(field->stepFrames.front(), title->stepFrames.back());
  EXPECT_EQ(field->steps, 4);
  EXPECT_EQ(field->draws, 3);
  // Scene 9: nothing steps or draws, but frames and the counter go on.
  EXPECT_EQ(root->System.FrameCount, 40 - 20 + 2);
}

// The first late step skips its draw, and MustDraw forces the draw of the second, so 5 steps give
// 4 draws.
TEST_F(LoopFixture, LateLoopSkipsDrawingUnlessTheFieldMustDraw) {
  Start(25);
  title->onStep = [&] { root->System.SceneId = sidField; };
  field->onStep = [&] {
    if (field->steps == 1) platform.SetTicks(platform.Ticks() + 190);  // 11 frames late
    if (field->steps == 2) {
      platform.SetTicks(platform.Ticks() + 190);
      field->MustDraw = true;
    }
  };
  Run();
  EXPECT_EQ(field->steps, 5);
  EXPECT_EQ(field->draws, 4);  // step 1 skipped, step 2 forced, then on time again
}

// F12 goes down at frame 25 for 30 frames; the reset holds until its release at 55, then waits 20
// frames, so the title steps again at 75. The counter restarts there, which leaves 25.
TEST_F(LoopFixture, HeldF12KeepsTheGameInTheResetUntilReleased) {
  Start(100, {}, "25 f12 30\n");
  Run();
  EXPECT_EQ(title->resets, 2);
  // Title ran frames 20..24, then the reset waits while F12 is held (to frame 55) and 20 more.
  ASSERT_GE(title->stepFrames.size(), 6u);
  EXPECT_EQ(title->stepFrames[4], 24);
  EXPECT_EQ(title->stepFrames[5], 75);
  EXPECT_EQ(root->System.FrameCount, 100 - 75);
}

// The fourth positional argument is the troop. Leaving the battle ends the program with exit code
// 0 long before the 1000-frame limit.
TEST_F(LoopFixture, BattleTestEndsTheProgramWhenTheBattleIsLeft) {
  Start(1000, {"BattleTest", "", "", "4"});
  battle->onStep = [&] {
    if (battle->steps == 5) root->System.SceneId = sidField;
  };
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(battle->steps, 5);
  EXPECT_EQ(title->steps, 0);
  EXPECT_EQ(field->steps, 0);
  EXPECT_LT(root->Draw.FrameSlot(), 30);
}

TEST_F(LoopFixture, BattleTestWithoutATroopNumberIsFatal) {
  // The troop must be digits only; a leading space already makes it "not a number".
  const std::pair<const char*, const char*> cases[] = {
      {"", "Invalid Monsters Group: no troop was given (BattleTest HideTitle Window TROOP)"},
      {"x", "Invalid Monsters Group: the troop \"x\" is not a number"},
      {"4x", "Invalid Monsters Group: the troop \"4x\" is not a number"},
      {" 4", "Invalid Monsters Group: the troop \" 4\" is not a number"},
  };
  for (const auto& [troop, message] : cases) {
    // Each case builds a new root, which replaces the one before; the error surfaces as exit code
    // 1 and the platform's last message.
    Start(1000, {"BattleTest", "", "", troop});
    EXPECT_EQ(Run(), 1) << troop;
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_EQ(platform.messages.back().second, message);
  }
}

}  // namespace
}  // namespace kestel
