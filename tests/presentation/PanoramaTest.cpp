// The panorama: looping at half the view's speed, automatic scrolling in 1/32 pixel, placement in
// proportion to the view on axes that do not loop, blocks read across the picture's edges, the
// blank and missing pictures, and the fieldless saved record.
#include "presentation/LGD_Panorama.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kit/VeliskPng.h"
#include "presentation/TileFixture.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using testing::CodedPalette;
using testing::IndexOf;

struct FakeMap : TPanoramaMap {
  TPanoramaView PanoramaView() const override { return view; }
  TPanoramaView view;
};

class PanoramaTest : public ::testing::Test {
protected:
  PanoramaTest() {
    std::filesystem::create_directories(game_.Path() + "Panorama");
    // Columns: index 1 + x mod 250; Rows: index 1 + y.
    Write("Wide", 640, 32, [](int x, int) { return 1 + x % 250; });
    Write("Columns", 400, 32, [](int x, int) { return 1 + x % 250; });
    Write("Narrow", 64, 32, [](int x, int) { return 1 + x; });
    Write("Rows", 32, 48, [](int, int y) { return 1 + y; });
    panorama_.SetMap(&map_);
    board_.SetSize(320, 240);
  }

  template <class F>
  void Write(const std::string& name, int w, int h, F index) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[y * w + x] = static_cast<uint8_t>(index(x, y));
    SaveIndexedPng(game_.File("Panorama/" + name + ".png"), w, h, px, CodedPalette());
  }

  void Use(const std::string& name, bool loopX, bool loopY = false) {
    map_.view.Used = true;
    map_.view.Name = name;
    map_.view.LoopX = loopX;
    map_.view.LoopY = loopY;
    panorama_.LoadPanorama();
  }
  // The picture's index drawn at board (x, y) by the block whose top-left is (bx, by).
  int IndexAt(int bx, int by, int x, int y, int vShake = 0, int hShake = 0) {
    board_.Clear();
    panorama_.DrawPanoramaBlock(board_, bx, by, vShake, hShake);
    return IndexOf(board_.Scanline(y)[x]);
  }
  // The picture column shown at the block at the screen's top-left.
  int ShownColumn() { return IndexAt(0, 0, 0, 0) - 1; }

  testing::TempDir game_;
  TResourceFinder resources_{game_.Path(), ""};
  FakeMap map_;
  TLcfgPanorama panorama_{resources_};
  TVeliskBoard board_;
};

TEST_F(PanoramaTest, ALoopingPanoramaMovesAtHalfTheViewsSpeedAndWraps) {
  map_.view.MapWidth = 100;
  Use("Wide", true);
  EXPECT_EQ(panorama_.Width(), 640);
  panorama_.ScrollPanorama(256, 0);  // one cell
  EXPECT_EQ(panorama_.OffsetX(), 256);
  EXPECT_EQ(ShownColumn(), 8);
  panorama_.ScrollPanorama(-512, 0);
  EXPECT_EQ(panorama_.OffsetX(), 640 * 32 - 256);
  EXPECT_EQ(ShownColumn(), 632 % 250);
  // Offsets set from afar stay inside the picture.
  panorama_.SetOffsetX(-3 * 640 * 32 - 32);
  EXPECT_EQ(ShownColumn(), 639 % 250);
}

TEST_F(PanoramaTest, AutomaticScrollingMovesTheSquareOfTheSpeed) {
  Use("Wide", true, true);
  map_.view.AutoX = map_.view.AutoY = true;
  const struct {
    int speed, step;
  } cases[] = {{-3, 9}, {3, -9}, {1, -1}, {-8, 64}, {0, 0}};
  for (const auto& c : cases) {
    map_.view.SpeedX = c.speed;
    panorama_.SetOffsetX(1000);
    panorama_.UpdatePanorama();
    EXPECT_EQ(panorama_.OffsetX(), 1000 + c.step) << c.speed;
  }
  // Speed -3 for 32 frames: nine pixels, the picture drifting left.
  map_.view.SpeedX = -3;
  panorama_.SetOffsetX(0);
  for (int i = 0; i < 32; ++i) panorama_.UpdatePanorama();
  EXPECT_EQ(ShownColumn(), 9);
  // No automatic scrolling on an axis that does not loop.
  map_.view.LoopX = false;
  panorama_.SetOffsetX(1000);
  panorama_.UpdatePanorama();
  EXPECT_EQ(panorama_.OffsetX(), 1000);
}

TEST_F(PanoramaTest, APanoramaThatDoesNotLoopIsPlacedByTheView) {
  const struct {
    const char* name;
    int mapWidth, viewX;
    int column;
  } cases[] = {
      {"Wide", 20, 0, 0},          // a map one screen wide never moves it
      {"Wide", 20, 3000, 0},
      {"Columns", 40, 0, 0},       // 400 pixels on 40 cells: 80 pixels over the whole map
      {"Columns", 40, 2560, 40},
      {"Columns", 40, 5120, 80},   // its right edge meets the screen's
      {"Narrow", 40, 5120, 0},     // narrower than the screen: stays put
  };
  for (const auto& c : cases) {
    map_.view.MapWidth = c.mapWidth;
    map_.view.ViewX = c.viewX;
    Use(c.name, false);
    EXPECT_EQ(panorama_.OffsetX() / 32, c.column) << c.name << " " << c.mapWidth << " " << c.viewX;
  }
  // Scrolling a non-looping axis places it again from the view.
  map_.view.MapWidth = 40;
  map_.view.ViewX = 0;
  Use("Columns", false);
  map_.view.ViewX = 5120;
  panorama_.ScrollPanorama(5120, 0);
  EXPECT_EQ(ShownColumn(), 80);
  // Vertically: (height - 15) cells against a picture taller than 240 only.
  map_.view.MapHeight = 40;
  map_.view.ViewY = 6400;
  Use("Rows", false, false);
  EXPECT_EQ(panorama_.OffsetY(), 0);
  // An axis on which the map loops keeps its offset.
  map_.view.MapLoopsX = true;
  panorama_.SetOffsetX(320);
  panorama_.PlacePanorama();
  EXPECT_EQ(panorama_.OffsetX(), 320);
}

TEST_F(PanoramaTest, ABlockAcrossThePicturesEdgeShowsBothEnds) {
  Use("Narrow", true, true);
  panorama_.SetOffsetX(56 * 32);  // the screen's left edge shows column 56 of 64
  EXPECT_EQ(IndexAt(0, 0, 0, 0), 1 + 56);
  EXPECT_EQ(IndexAt(0, 0, 7, 0), 1 + 63);
  EXPECT_EQ(IndexAt(0, 0, 8, 0), 1 + 0);
  EXPECT_EQ(IndexAt(0, 0, 15, 5), 1 + 7);
  // The same below the bottom edge; and a block placed anywhere on screen reads its own place.
  Use("Rows", true, true);
  panorama_.SetOffsetY(40 * 32);
  EXPECT_EQ(IndexAt(0, 0, 3, 7), 1 + 47);
  EXPECT_EQ(IndexAt(0, 0, 3, 8), 1 + 0);
  EXPECT_EQ(IndexAt(16, 32, 16, 32), 1 + (40 + 32) % 48);
  // A shake moves the picture with the tiles.
  EXPECT_EQ(IndexAt(0, 0, 0, 4, 2, 0), 1 + 42);
}

TEST_F(PanoramaTest, NoPanoramaABlankOneAndAMissingPicture) {
  map_.view.Used = false;
  panorama_.LoadPanorama();
  EXPECT_EQ(panorama_.Width(), 0);
  board_.FillColor(board_.BoundsRect(), 0xFFFFFF);
  panorama_.DrawPanoramaBlock(board_, 0, 0, 0, 0);
  EXPECT_EQ(board_.Scanline(0)[0], 0xFFFF) << "nothing drawn";

  // Used without a name: a black 16 x 16 picture.
  Use("", true);
  EXPECT_EQ(panorama_.Width(), 16);
  EXPECT_EQ(panorama_.Height(), 16);
  panorama_.DrawPanoramaBlock(board_, 0, 0, 0, 0);
  EXPECT_EQ(board_.Scanline(15)[15], 0);
  EXPECT_EQ(board_.Scanline(16)[16], 0xFFFF);

  try {
    Use("Nowhere", true);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("Panorama"), std::string::npos) << e.what();
  }
}

TEST_F(PanoramaTest, TheSavedRecordHasNoFieldsAndRebuildsFromTheMap) {
  Use("Wide", true);
  panorama_.ScrollPanorama(2560, 0);
  TByteWriter out;
  panorama_.SaveToStream(out);
  EXPECT_EQ(out.Size(), 1u) << "only the record's end";
  TLcfgPanorama loaded(resources_);
  loaded.SetMap(&map_);
  TByteReader in(out.Bytes());
  loaded.LoadFromStream(in);
  EXPECT_EQ(loaded.Width(), 640) << "the map's picture again";
  EXPECT_EQ(loaded.OffsetX(), 0) << "a looping panorama starts over";
  loaded.Clear();
  EXPECT_EQ(loaded.Width(), 0);
}

}  // namespace
}  // namespace kestel
