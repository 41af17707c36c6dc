// Map pictures: layer order with events by their first page, the errors and warnings, and the
// demo game's maps when the build has generated them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "common/Error.h"
#include "common/FileUtils.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "kit/VeliskImage.h"
#include "presentation/MapPicture.h"
#include "presentation/TileFixture.h"

namespace kestel {
namespace {

using testing::Sub;
using testing::SubAt;

std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Each test builds the same scene in SetUp: a 288 x 256 charset "Hero" filled with index 7, a
// database whose chipset 1 uses the coded graphic, and a 3 x 2 map whose lower cells are all 5000
// and whose upper cells are blank except tiles 5 and 4 on the top row. Tests must call SaveMap
// after any change, because RenderMapPicture reads the map from disk.
class MapPictureTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::vector<uint8_t> hero(288 * 256, 7);
    folder.WriteCharSet("Hero", hero);
    TLcfGameDatabase db;
    db.ClearAll();
    TLcfChipSetItem& chipSet = db.ChipSets.Get(1);
    chipSet.GraphicName = "Coded";
    chipSet.UpperPassage[5] = 0x1F;  // drawn over the characters
    db.SaveToFile(folder.dir.File(TLcfGameDatabase::kFileName));

    // At 16 pixels a tile, 3 x 2 tiles give the 48 x 32 board that the first test asserts.
    map.Width = 3, map.Height = 2;
    map.FitLayers();
    map.Lower.Fill();
    for (uint16_t& c : map.Lower.Cells) c = 5000;
    for (uint16_t& c : map.Upper.Cells) c = 10002;  // blank
    map.Upper.SetTile(1, 0, 10005);
    map.Upper.SetTile(2, 0, 10004);
    AddEvent(0, 1, "", 3, 2);       // upper tile 3 above the characters
    AddEvent(1, 1, "Hero", 0, 1);   // a sprite with the characters
    AddEvent(2, 1, "Ghost", 0, 1);  // a charset that does not exist
  }
  // Adds an event at tile (x, y) and sets its first page's charset, index and layer, which is what
  // the renderer orders events by.
  void AddEvent(int x, int y, const std::string& charSet, int index, int layer) {
    TLcfEventItem& e = map.Events.Add();
    e.X = x, e.Y = y;
    TLcfEventPageItem& page = *e.Pages.Items(0);
    page.CharSetName = charSet;
    page.CharSetIndex = index;
    page.Layer = static_cast<uint8_t>(layer);
  }
  // Writes the map as Map0001.lmu in the game folder, overwriting any earlier save.
  void SaveMap() { map.SaveToFile(folder.dir.File("Map0001.lmu")); }

  testing::TileFolder folder;
  TLcfMap map{1};
  TVeliskBoard board;
};

// A missing charset only adds a warning naming it; the rest of the map is still drawn.
TEST_F(MapPictureTest, DrawsLayersInTheFieldOrderAndWarnsAboutMissingCharSets) {
  SaveMap();
  std::vector<std::string> warnings;
  RenderMapPicture(board, folder.dir.Path(), "", "Map0001.lmu", 0, &warnings);
  ASSERT_EQ(board.Width(), 48);
  ASSERT_EQ(board.Height(), 32);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Ghost"), std::string::npos) << warnings[0];

  EXPECT_EQ(SubAt(board, 0, 0), Sub(24, 0));  // lower tile where nothing covers it
  // The sprite (index 7, from x 12 to 35 and y 0 to 31) covers plain upper tile 4 but not the
  // upper tile 5, which is drawn above the characters.
  EXPECT_EQ(testing::IndexOf(board.Scanline(4)[33]), 7);
  // Upper tile 5 keeps its own sub-tile here, since it is drawn after the sprite that spans x 12
  // to 35.
  EXPECT_EQ(SubAt(board, 16, 0), Sub(46, 16));
  EXPECT_EQ(testing::IndexOf(board.Scanline(20)[20]), 7);
  // The tile event of the upper layer covers the sprite's left edge.
  EXPECT_EQ(SubAt(board, 0, 16), Sub(42, 16));
  // At x 13 the sprite would show, but the upper-layer tile event at (0, 1) is drawn over it.
  EXPECT_EQ(testing::IndexOf(board.Scanline(20)[13]), testing::kTileFill);
}

// A missing map file and an unknown chipset ID both raise FileError; an oversized map raises
// Error.
TEST_F(MapPictureTest, ReportsMissingAndOversizedInput) {
  SaveMap();
  EXPECT_THROW(RenderMapPicture(board, folder.dir.Path(), "", "Map0002.lmu", 0), FileError);
  map.ChipSetID = 9;
  SaveMap();
  try {
    RenderMapPicture(board, folder.dir.Path(), "", "Map0001.lmu", 0);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Message(), "Invalid ChipSet Name 9");
  }
  // TMapPicture draws the in-memory map directly, so the size check needs no save.
  TMapPicture picture(folder.resources);
  map.Width = 501, map.Height = 500;
  EXPECT_THROW(picture.Draw(board, map, 0), Error);
}

// Runs the built tool through std::system with stderr sent to err.txt; WEXITSTATUS gives its exit
// code: 0 when written, 2 for bad arguments, 1 for a missing map.
TEST_F(MapPictureTest, RenderCommandWritesThePictureOrSaysWhatIsWrong) {
  const std::string tool = std::string(KESTEL_BINARY_DIR) + "/bin/kestel-data";
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: build the kestel-data target";
  SaveMap();
  const std::string game = folder.dir.Path();
  auto run = [&](const std::string& args) {
    return WEXITSTATUS(std::system((tool + " render " + args + " 2>" + game + "err.txt").c_str()));
  };
  EXPECT_EQ(run("Map0001.lmu " + game + "out.png --frame 24 --game " + game), 0);
  const TVeliskBitmap picture = LoadImageFile(game + "out.png");
  EXPECT_EQ(picture.Width, 48);
  EXPECT_EQ(picture.Height, 32);
  EXPECT_NE(ReadText(game + "err.txt").find("warning: CharSet Ghost"), std::string::npos);

  // Without an output path the arguments are rejected.
  EXPECT_EQ(run("Map0001.lmu"), 2);
  EXPECT_EQ(run("Map0001.lmu out.png --frame x --game " + game), 2);
  // Each run overwrites err.txt, so the next check sees only this run's message.
  EXPECT_EQ(run("Map0005.lmu " + game + "out.png --game " + game), 1);
  EXPECT_NE(ReadText(game + "err.txt").find("Map0005.lmu"), std::string::npos);
}

TEST(DemoMapPictureTest, EveryDemoMapDrawsWithoutWarnings) {
  const std::string game = std::string(KESTEL_BINARY_DIR) + "/games/demo/";
  ASSERT_TRUE(std::filesystem::exists(game + "Map0001.lmu"))
      << "the demo game is missing in " << game << ": build the demo_game target";
  // Map IDs are tried from 1 upward and the loop stops at the first one without a file.
  for (int id = 1; std::filesystem::exists(game + TLcfBaseMapUnit::FileName(id)); ++id) {
    SCOPED_TRACE(id);
    TVeliskBoard board;
    std::vector<std::string> warnings;
    RenderMapPicture(board, game, "", game + TLcfBaseMapUnit::FileName(id), 30, &warnings);
    // gtest evaluates the streamed message only when the expectation fails, so warnings[0] is read
    // only when it exists.
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    EXPECT_GT(board.Width(), 0);
  }
}

}  // namespace
}  // namespace kestel
