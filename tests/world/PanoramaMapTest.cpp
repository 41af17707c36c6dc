// The map and its panorama and followers: the panorama drawn behind lower tiles that are not
// solid, loaded with the map and seated on its view, changed by the override (an empty name
// returns to the map's own), and the view's followers told in their order when the view moves.
#include <gtest/gtest.h>

#include <filesystem>

#include "presentation/LGD_Picture.h"
#include "presentation/LGD_Screen.h"
#include "presentation/TileFixture.h"
#include "world/ViewFollowers.h"
#include "world/WorldFixture.h"

namespace kestel {
namespace {

using testing::IndexOf;
using testing::TestWorld;

constexpr int kSkyIndex = 250, kCaveIndex = 240;

struct NoTargets : TScreenTargets {
  TScreenTarget* FindScreenTarget(int) override { return nullptr; }
};

class PanoramaMapTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(w.dir.File("ChipSet"));
    std::filesystem::create_directories(w.dir.File("Panorama"));
    SaveIndexedPng(w.dir.File("ChipSet/Coded.png"), 480, 256, testing::CodedChipSet(),
                   testing::CodedPalette());
    SaveIndexedPng(w.dir.File("Panorama/Sky.png"), 640, 240, std::vector<uint8_t>(640 * 240, kSkyIndex),
                   testing::CodedPalette());
    SaveIndexedPng(w.dir.File("Panorama/Cave.png"), 100, 50, std::vector<uint8_t>(100 * 50, kCaveIndex),
                   testing::CodedPalette());
    w.ChipSet().GraphicName = "Coded";
    w.SetSize(60, 40);
    std::fill(w.unit.Upper.Cells.begin(), w.unit.Upper.Cells.end(), uint16_t{10002});  // blank
    w.unit.Lower.SetTile(13, 10, 5001);  // plain lower tile 1: see-through
    w.unit.UsePanorama = 1;
    w.unit.PanoramaName = "Sky";
    w.unit.PanoramaLoopX = 1;
    w.map.AttachPanorama(&panorama);
    board.SetSize(320, 240);
  }

  TestWorld w;
  TLcfgPanorama panorama{w.resources};
  TVeliskBoard board;
};

TEST_F(PanoramaMapTest, ThePanoramaShowsBehindTilesThatAreNotSolid) {
  w.Load(12, 10);  // the view's top-left cell is (3, 3): cell (13, 10) at (160, 112)
  ASSERT_EQ(panorama.Width(), 640);
  w.map.DrawField(board, TFieldDrawState{});
  EXPECT_EQ(IndexOf(board.Scanline(112 + 3)[160 + 3]), kSkyIndex);
  EXPECT_EQ(IndexOf(board.Scanline(112 + 3)[176 + 3]), testing::kTileFill) << "a solid tile";
}

TEST_F(PanoramaMapTest, LoadingAMapSeatsThePanoramaOnTheView) {
  w.Load(30, 20);
  EXPECT_EQ(w.map.ScrollX, 30 * 256 - 2304);
  EXPECT_EQ(panorama.OffsetX(), 30 * 256 - 2304) << "a looping axis starts at the view";
  EXPECT_EQ(panorama.OffsetY(), 0) << "240 pixels high: nothing to place";
  // A non-looping picture wider than the screen is placed in proportion.
  w.unit.PanoramaLoopX = 0;
  w.Load(59, 20);
  EXPECT_EQ(w.map.ScrollX, 40 * 256);
  EXPECT_EQ(panorama.OffsetX(), 320 * 32) << "at the map's right edge the picture's right edge";
}

TEST_F(PanoramaMapTest, TheOverrideChangesThePictureAndAnEmptyNameReturnsToTheMapsOwn) {
  w.Load(12, 10);
  w.map.PanoramaLoopXOverride = 1;
  w.map.SetPanoramaName("Cave");
  EXPECT_EQ(panorama.Width(), 100);
  // The override's settings are read at once, the picture stays.
  w.map.PanoramaAutoXOverride = 1;
  w.map.PanoramaSpeedXOverride = -2;
  const int before = panorama.OffsetX();
  panorama.UpdatePanorama();
  EXPECT_EQ(panorama.OffsetX(), before + 4);
  // An empty name keeps the six values but the map's own settings apply again.
  w.map.PanoramaSpeedXOverride = 5;
  w.map.SetPanoramaName("");
  EXPECT_EQ(panorama.Width(), 640);
  EXPECT_EQ(w.map.PanoramaSpeedXOverride, 5);
  EXPECT_FALSE(w.map.PanoramaAutoX());

  // A map unit naming a picture it does not show: an override of the same name shows it.
  w.unit.UsePanorama = 0;
  w.Load(12, 10);
  EXPECT_EQ(panorama.Width(), 0);
  w.map.SetPanoramaName("Sky");
  EXPECT_EQ(panorama.Width(), 640);
}

TEST_F(PanoramaMapTest, TheViewsFollowersMoveInTheirOrder) {
  Random random{3};
  NoTargets targets;
  TLcfgScreen screen(w.database, w.resources, w.system, random, targets);
  screen.Clear();
  TLcfgPicture pictures(w.resources, screen);
  std::filesystem::create_directories(w.dir.File("Picture"));
  SaveIndexedPng(w.dir.File("Picture/Dot.png"), 2, 2, std::vector<uint8_t>(4, 1), testing::CodedPalette());
  pictures.Get(1).ShowPicture("Dot", 100, 100, true, false, {});
  pictures.Get(2).ShowPicture("Dot", 100, 100, false, false, {});
  TViewFollowers followers(&panorama, &pictures, &screen);
  w.map.ScrollFollower = &followers;
  w.Load(30, 20);
  const int offset = panorama.OffsetX(), pan = screen.PanX;

  ASSERT_TRUE(w.map.ScrollRight(256));
  EXPECT_EQ(panorama.OffsetX(), offset + 256);
  EXPECT_EQ(pictures.Get(1).CurrentX, 84.0);
  EXPECT_EQ(pictures.Get(2).CurrentX, 100.0);
  EXPECT_EQ(screen.PanX, (pan - 256 + 5120) % 5120);
  ASSERT_TRUE(w.map.ScrollDown(32));
  EXPECT_EQ(pictures.Get(1).CurrentY, 98.0);
  w.map.ScrollFollower = nullptr;
}

}  // namespace
}  // namespace kestel
