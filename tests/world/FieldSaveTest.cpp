// A game saved in the field while screen effects run loads back to the same picture: the real
// root on the demo game, headless. The tone change, the shake and a map animation on the player
// are halfway through when the game is saved; the first run and the loaded one then go on
// for the same frames and must draw the same screen at every one of them. The same holds for
// the picture gallery test game, whose pictures are numbered 57 and 999, saved to a slot file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/FileUtils.h"
#include "platform/Platform.h"
#include "shell/GameMain.h"
#include "support/TempDir.h"
#include "world/LS_Field.h"

namespace kestel {
namespace {

class DemoRun {
  // Made first, so it outlives the root.
  std::unique_ptr<platform::Platform> platform_ = platform::CreateHeadlessPlatform();

public:
  explicit DemoRun(const std::string& game = std::string(KESTEL_BINARY_DIR) + "/games/demo/") {
    TCommandLine cl;
    cl.headless = true;
    cl.seed = 1;
    root = std::make_unique<TFormLcfGameMain>(*platform_, cl, game, "kestel");
    EXPECT_TRUE(root->CheckEntry());
    root->FormCreate();
    root->FormShow();
    root->System.SceneId = sidField;
    field = dynamic_cast<TLcfFieldScene*>(root->Scene(sidField));
    field->Entered = true;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++root->System.FrameCount;
      root->Input->UpdateInput();
      field->Step();
    }
  }
  // The screen as the field draws it now.
  std::vector<uint16_t> Picture() {
    field->Draw();
    const TVeliskBoard& b = *root->Draw.Board();
    std::vector<uint16_t> pixels;
    for (int y = 0; y < b.Height(); ++y) pixels.insert(pixels.end(), b.Scanline(y), b.Scanline(y) + b.Width());
    return pixels;
  }

  std::unique_ptr<TFormLcfGameMain> root;
  TLcfFieldScene* field = nullptr;
};

TEST(FieldSaveTest, ScreenEffectsHalfwayLoadBackToTheSamePictures) {
  testing::TempDir config;
  testing::ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  DemoRun a;
  a.root->SaveData.NewGame();
  // Out of the village, where the welcome would be talking (a message is never saved).
  a.field->RequestTeleport(3, 20, 8);
  a.field->PerformTeleport();
  a.Frames(30);
  // The demo's longest animation, so it still plays after the save.
  const TLcfAnimation& animations = a.root->Database->Animations;
  int longest = 1;
  for (int i = 0; i < animations.Count(); ++i)
    if (animations.Items(i)->Frames.Count() > animations.Get(longest).Frames.Count()) longest = animations.Items(i)->ID;
  TLcfgScreen& screen = a.root->SaveData.Screen;
  screen.SetScreenTone(140, 80, 60, 50, 120);
  screen.SetShake(6, 7, 200);
  screen.ShowMapAnimation(longest, 10001, TAnimPlacement::Target);
  a.Frames(10);
  const std::vector<uint8_t> save = a.root->SaveData.SaveToBytes();
  const int32_t frame = a.root->System.FrameCount;

  DemoRun b;
  TByteReader stream(save);
  b.root->SaveData.ResetGame();
  b.root->SaveData.LoadFromBytes(stream);
  EXPECT_EQ(b.root->System.FrameCount, frame);
  EXPECT_TRUE(b.root->SaveData.Screen.AnimationShown());
  EXPECT_NE(b.root->SaveData.Screen.ShakeFrames, 0);
  // The random stream is not part of a save: both runs go on from the same draw.
  a.root->Rng.Seed(7);
  b.root->Rng.Seed(7);
  for (int step = 0; step < 4; ++step) {
    EXPECT_EQ(a.Picture(), b.Picture()) << "frame " << a.root->System.FrameCount;
    a.Frames(10);
    b.Frames(10);
  }
}

TEST(FieldSaveTest, PicturesPastTwentySaveToASlotAndLoadBackToTheSameState) {
  testing::TempDir config, game;
  testing::ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  // A copy of the game, so the slot written stays out of the built one.
  std::filesystem::copy(std::string(KESTEL_BINARY_DIR) + "/games/pictures", game.Path(),
                        std::filesystem::copy_options::recursive);
  DemoRun a(game.Path());
  a.root->SaveData.Clock = [] { return 45000.5; };
  a.root->SaveData.NewGame();
  a.Frames(60);  // the auto-start event has shown 57 and 999 and set 57 moving
  TLcfgPicture& pictures = a.root->SaveData.Pictures;
  ASSERT_TRUE(pictures.Get(57).Shown());
  ASSERT_TRUE(pictures.Get(999).Shown());
  EXPECT_GT(pictures.Get(57).MoveFrames, 0) << "saved mid-move";
  EXPECT_EQ(pictures.Get(999).Effect(), TPictureEffect::Waver);
  a.root->SaveData.SaveSlot(4);

  DemoRun b(game.Path());
  b.root->SaveData.Clock = [] { return 45000.5; };
  ASSERT_TRUE(b.root->SaveData.LoadSlot(4));
  TLcfgPicture& loaded = b.root->SaveData.Pictures;
  EXPECT_EQ(loaded.Count(), TLcfgPicture::kStandardCount + 2);
  EXPECT_EQ(loaded.Get(57).CurrentX, pictures.Get(57).CurrentX);
  EXPECT_EQ(loaded.Get(999).WavePhase, pictures.Get(999).WavePhase);
  // Saved again, the loaded game gives the slot's bytes back.
  EXPECT_EQ(b.root->SaveData.SaveToBytes(), ReadFileBytes(a.root->SaveData.SlotPath(4)));
  a.root->Rng.Seed(7);
  b.root->Rng.Seed(7);
  for (int step = 0; step < 4; ++step) {
    EXPECT_EQ(a.Picture(), b.Picture()) << "frame " << a.root->System.FrameCount;
    a.Frames(20);
    b.Frames(20);
  }
}

}  // namespace
}  // namespace kestel
