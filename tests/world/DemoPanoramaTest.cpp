// The demo's panoramas through the real root, headless: in the Hollow Cave the pool's open
// middle shows the underground lake, which drifts by itself while the cave around it stays put.
#include <gtest/gtest.h>

#include <memory>

#include "kit/VeliskPng.h"
#include "platform/Platform.h"
#include "shell/GameMain.h"
#include "support/TempDir.h"
#include "world/LS_Field.h"

namespace kestel {
namespace {

TEST(DemoPanoramaTest, TheCavePoolShowsTheLakeDriftingBeneathIt) {
  testing::TempDir config;
  testing::ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  std::unique_ptr<platform::Platform> platform = platform::CreateHeadlessPlatform();
  TCommandLine cl;
  cl.headless = true;
  cl.seed = 1;
  auto root = std::make_unique<TFormLcfGameMain>(*platform, cl, std::string(KESTEL_BINARY_DIR) + "/games/demo/", "kestel");
  ASSERT_TRUE(root->CheckEntry());
  root->FormCreate();
  root->FormShow();
  root->System.SceneId = sidField;
  auto* field = dynamic_cast<TLcfFieldScene*>(root->Scene(sidField));
  field->Entered = true;
  root->SaveData.NewGame();
  field->RequestTeleport(4, 19, 9);  // below the pool: the view's top-left cell is (5, 2)
  field->PerformTeleport();
  ASSERT_EQ(root->SaveData.Panorama.Width(), 160);

  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      ++root->System.FrameCount;
      root->Input->UpdateInput();
      field->Step();
    }
    field->Draw();
  };
  // The lake's block at cell (19, 6), on screen at (224, 64), and a wall block beside the pool.
  auto block = [&](int x, int y) {
    const TVeliskBoard& b = *root->Draw.Board();
    std::vector<uint16_t> px;
    for (int row = y; row < y + 16; ++row) px.insert(px.end(), b.Scanline(row) + x, b.Scanline(row) + x + 16);
    return px;
  };
  frames(2);
  const auto lake = block(224, 64), wall = block(208, 16);
  for (uint16_t c : lake) EXPECT_GT(c & 31, c >> 11) << "deep blue water";
  frames(64);  // two pixels of drift each way
  EXPECT_NE(block(224, 64), lake);
  EXPECT_EQ(block(208, 16), wall);
}

}  // namespace
}  // namespace kestel
