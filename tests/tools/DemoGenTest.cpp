// The demo generator: pattern numbers from painted terrain, script compilation, determinism, and
// that every generated data file survives the data tool's dump and build byte for byte.
#include <gtest/gtest.h>

#include "DataJson.h"
#include "DemoAutotile.h"
#include "DemoContent.h"
#include "DemoGenerator.h"
#include "DemoScript.h"
#include "common/ByteReader.h"
#include "common/Error.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "support/TempDir.h"

namespace kestel::demo {
namespace {

// Builds a neighbourhood from three rows of '#' (same) and '.' (different); the centre is ignored.
Neighbourhood Hood(const char* a, const char* b, const char* c) {
  Neighbourhood n;
  const char* rows[3] = {a, b, c};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) n.same[y][x] = rows[y][x] == '#';
  return n;
}

TEST(DemoAutotile, PatternFromNeighbours) {
  struct Case {
    const char *a, *b, *c;
    int pattern;
  } cases[] = {
      {"###", "###", "###", 0},   // surrounded
      {".##", "###", "###", 1},   // inner corner top-left
      {"##.", "###", "#.#", 30},  // bottom bordered; the top-right diagonal alone is an inner corner
      {"#.#", "###", "###", 20},  // top bordered
      {"#.#", "###", "##.", 21},  // top bordered, inner corner bottom-right
      {"###", ".##", "###", 16},  // left bordered
      {".##", ".##", "###", 16},  // a diagonal beside a bordered side is no inner corner
      {"###", "##.", "###", 24},  // right
      {"###", "###", "#.#", 28},  // bottom
      {"#.#", ".##", "###", 34},  // top and left
      {"#.#", ".##", "##.", 35},  // ... with the bottom-right corner
      {"#.#", "##.", "###", 36},  // top and right
      {"###", "##.", "#.#", 38},  // bottom and right
      {"###", ".##", "#.#", 40},  // bottom and left
      {"###", ".#.", "###", 32},  // left and right
      {"#.#", "###", "#.#", 33},  // top and bottom
      {"#.#", ".#.", "###", 42},
      {"#.#", ".##", "#.#", 43},
      {"###", ".#.", "#.#", 44},
      {"#.#", "##.", "#.#", 45},
      {"...", "...", "...", 46},
      {"...", "###", "...", 33},
      {".#.", "###", ".#.", 15},  // all four inner corners
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AutotilePattern(Hood(c.a, c.b, c.c)), c.pattern) << c.a << "/" << c.b << "/" << c.c;
  }
}

TEST(DemoAutotile, WaterBlendsOnlyOpenQuarters) {
  // Deep water to the right of a shallow cell: the right quarters blend unless a side is land.
  const bool deepRight[3][3] = {{false, false, true}, {false, false, true}, {false, false, true}};
  EXPECT_EQ(CornerQuarters(Hood("###", "###", "###"), deepRight), 2 | 8);
  // With land above, the top-right quarter shows the shore instead.
  EXPECT_EQ(CornerQuarters(Hood("#.#", "###", "###"), deepRight), 8);
  const bool none[3][3] = {};
  EXPECT_EQ(CornerQuarters(Hood("###", "###", "###"), none), 0);
  EXPECT_EQ(WaterTileId(2, 3, 46), 2196);
  EXPECT_EQ(AutotileId(11, 49), 4599);
}

TEST(DemoAutotile, PaintedMapGivesTileIds) {
  TileSlot grass{SlotKind::Autotile, 0, "grass", "grass", 15, {"*"}, 0};
  TileSlot path{SlotKind::Autotile, 1, "path", "path", 15, {}, 0};
  TileSlot water{SlotKind::Water, 0, "water", "water", 0, {}, 0};
  TileSlot deep{SlotKind::Water, 2, "deep-water", "deep", 0, {}, 0};
  PaintedMap m;
  m.width = 3, m.height = 3;
  //  grass path grass
  //  water deep water
  //  water water water
  m.lower = {&grass, &path, &grass, &water, &deep, &water, &water, &water, &water};
  const auto ids = LowerTileIds(m);
  EXPECT_EQ(ids[0], AutotileId(0, 0));    // grass never draws edges
  EXPECT_EQ(ids[1], AutotileId(1, 44));   // path: left, right and bottom border; top is off-map
  // Shore above; deep water to the right blends only the bottom-right quarter (the top-right
  // one shows the shore).
  EXPECT_EQ(ids[3], WaterTileId(0, 8, 20));
  // Deep water under the path: shore above, shallow water blending into both bottom quarters.
  EXPECT_EQ(ids[4], WaterTileId(2, 4 | 8, 20));
}

TEST(DemoScript, CompilesStructuresWithIndents) {
  Symbols s;
  s.Define("flag", 3, "test");
  std::vector<SourceLine> src = {
      {"say \"Hello\" \"there\"", "t:1", 0},
      {"choices cancel=2", "t:2", 0},
      {"when \"Yes\"", "t:3", 0},
      {"  switch flag on", "t:4", 2},
      {"when \"No\"", "t:5", 0},
      {"end", "t:6", 0},
      {"if switch flag off", "t:7", 0},
      {"  gold + 10", "t:8", 2},
      {"end", "t:9", 0},
  };
  const auto lines = CompileScript(src, s);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0].Code, 10110);
  EXPECT_EQ(lines[1].Code, 20110);
  EXPECT_EQ(lines[2].Code, 10140);
  EXPECT_EQ(lines[2].Text, "Yes/No");
  EXPECT_EQ(lines[3].Code, 20140);
  EXPECT_EQ(lines[3].Indent, 0);
  EXPECT_EQ(lines[4].Code, 10210);
  EXPECT_EQ(lines[4].Indent, 1);
  EXPECT_EQ(lines[4].Params, (std::vector<int32_t>{0, 3, 0, 0}));
  EXPECT_EQ(lines[5].Param(0), 1);
  EXPECT_EQ(lines[6].Code, 20141);
  EXPECT_EQ(lines[7].Params, (std::vector<int32_t>{0, 3, 1}));
  EXPECT_EQ(lines[9].Code, 22011);
  EXPECT_EQ(lines[10].Code, 0);
}

TEST(DemoScript, TimerCommandsAndBranch) {
  Symbols s;
  std::vector<SourceLine> src = {
      {"timer set 15", "t:1", 0},
      {"timer start shown", "t:2", 0},
      {"if timer <= 3", "t:3", 0},
      {"  timer stop", "t:4", 2},
      {"end", "t:5", 0},
      {"timer start battle", "t:6", 0},
  };
  const auto lines = CompileScript(src, s);
  ASSERT_EQ(lines.size(), 7u);
  // Set from a constant, start shown but paused in battle, stop.
  EXPECT_EQ(lines[0].Code, 10230);
  EXPECT_EQ(lines[0].Params, (std::vector<int32_t>{0, 0, 15, 0, 0}));
  EXPECT_EQ(lines[1].Params, (std::vector<int32_t>{1, 0, 0, 1, 0}));
  EXPECT_EQ(lines[2].Code, 12010);
  EXPECT_EQ(lines[2].Params, (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(lines[3].Params, (std::vector<int32_t>{2, 0, 0, 0, 0}));
  EXPECT_EQ(lines[3].Indent, 1);
  EXPECT_EQ(lines[5].Params, (std::vector<int32_t>{1, 0, 0, 0, 1}));
}

TEST(DemoScript, ErrorsNameTheLine) {
  Symbols s;
  auto fails = [&](const std::string& text) {
    try {
      CompileScript({{text, "maps/x.map:7", 0}}, s);
    } catch (const Error& e) {
      return std::string(e.what()).find("maps/x.map:7") != std::string::npos;
    }
    return false;
  };
  EXPECT_TRUE(fails("switch nowhere on"));
  EXPECT_TRUE(fails("frobnicate 1"));
  EXPECT_TRUE(fails("timer start hidden"));
  EXPECT_TRUE(fails("when \"x\""));
  EXPECT_TRUE(fails("if gold >= 5"));  // never closed
  EXPECT_TRUE(fails("say \"caf\xe2\x82\xac \xe2\x98\x83\""));  // a snowman is not in code page 1252
}

class DemoBuild : public ::testing::Test {
protected:
  static void SetUpTestSuite() { files_ = new FileSet(BuildDemo(KESTEL_SOURCE_DIR "/games/demo")); }
  static void TearDownTestSuite() { delete files_; }
  static FileSet* files_;
};
FileSet* DemoBuild::files_ = nullptr;

TEST_F(DemoBuild, TwoRunsGiveIdenticalBytes) {
  const FileSet again = BuildDemo(KESTEL_SOURCE_DIR "/games/demo");
  ASSERT_EQ(again.size(), files_->size());
  for (const auto& [name, bytes] : *files_) {
    ASSERT_TRUE(again.count(name)) << name;
    EXPECT_TRUE(again.at(name) == bytes) << name;
  }
}

TEST_F(DemoBuild, HasEveryPartOfTheGame) {
  for (const char* name : {"KESTEL.ldb", "KESTEL.lmt", "KESTEL.ini", "Map0001.lmu", "ChipSet/World.png",
                           "System/System.png", "CharSet/Heroes.png", "FaceSet/Faces.png", "Title/Title.png",
                           "GameOver/GameOver.png", "Panorama/Sky.png", "Backdrop/Meadow.png",
                           "Monster/Slime.png", "Battle/Battle.png", "Music/Title.mid", "Music/Homecoming.mid",
                           "Picture/Credits1.png", "Picture/Credits3.png", "Sound/Cursor.wav",
                           "Movie/Lantern.avi"})
    EXPECT_TRUE(files_->count(name)) << name;
  const auto& ini = files_->at("KESTEL.ini");
  const std::string text(ini.begin(), ini.end());
  EXPECT_NE(text.find("FullPackageFlag=1"), std::string::npos);
  EXPECT_NE(text.find("CodePage=1252"), std::string::npos);
}

// A test game is the demo with a variant folder over it: the variant's files replace the demo's
// of the same path, and its maps join the demo's.
TEST_F(DemoBuild, VariantFolderReplacesAndAddsFiles) {
  const testing::TempDir variant;
  std::string inn = ReadText(KESTEL_SOURCE_DIR "/games/demo/maps/02-inn.map");
  inn.replace(0, inn.find('\n'), "map 9 backroom \"Back Room\"");
  variant.Write("maps/09-backroom.map", inn);
  std::string vocabulary = ReadText(KESTEL_SOURCE_DIR "/games/demo/data/vocabulary.txt");
  variant.Write("data/vocabulary.txt", vocabulary);
  const FileSet files = BuildDemo(KESTEL_SOURCE_DIR "/games/demo", variant.Path());
  EXPECT_TRUE(files.count("Map0009.lmu"));
  EXPECT_TRUE(files.count("Map0002.lmu"));
  EXPECT_TRUE(files.at("Map0001.lmu") == files_->at("Map0001.lmu"));
  EXPECT_TRUE(files.at("KESTEL.ldb") == files_->at("KESTEL.ldb"));
  EXPECT_FALSE(files.at("KESTEL.lmt") == files_->at("KESTEL.lmt"));  // the tree names map 9
}

// People and objects must block the player: on a lower layer the player walks onto Lira and
// talks to her from her own cell. A tile page keeps the layer it names or lies below.
TEST_F(DemoBuild, CharacterPagesStandOnThePlayersLayer) {
  struct Case {
    const char* map;
    const char* event;
    int page;
    uint8_t layer;
  };
  const Case cases[] = {
      {"Map0002.lmu", "Lira", 0, 1},        {"Map0001.lmu", "Merchant Tobin", 0, 1},
      {"Map0001.lmu", "Chest", 1, 1},       {"Map0001.lmu", "Lamp", 0, 0},
      {"Map0001.lmu", "Lamp", 1, 2},        {"Map0001.lmu", "Road South", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " " + c.event);
    TLcfMap map(1);
    TByteReader in(files_->at(c.map));
    map.LoadFile(in);
    const TLcfEventPageItem* page = nullptr;
    for (int i = 0; i < map.Events.Count() && !page; ++i) {
      auto* event = static_cast<TLcfEventItem*>(map.Events.Items(i));
      if (event->Name == c.event) page = static_cast<TLcfEventPageItem*>(event->Pages.Items(c.page));
    }
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Layer, c.layer);
  }
}

// A vehicle standing on a map is drawn from the system's graphic for it; without one the boat
// on the river was invisible and carried the hero unseen.
TEST_F(DemoBuild, EveryPlacedVehicleHasAGraphic) {
  TLcfGameDatabase db;
  TByteReader data(files_->at("KESTEL.ldb"));
  db.LoadFromStream(data);
  TLcfMapIndex tree;
  TByteReader index(files_->at("KESTEL.lmt"));
  tree.LoadFile(index);
  const TLcfMapStartPosition& start = tree.StartPosition;
  const struct {
    const char* name;
    int32_t map;
    const std::string& charSet;
  } vehicles[] = {{"boat", start.BoatMapID, db.System.BoatCharSet},
                  {"ship", start.ShipMapID, db.System.ShipCharSet},
                  {"airship", start.AirshipMapID, db.System.AirshipCharSet}};
  int placed = 0;
  for (const auto& v : vehicles) {
    if (v.map <= 0) continue;
    ++placed;
    EXPECT_FALSE(v.charSet.empty()) << v.name;
    EXPECT_TRUE(files_->count("CharSet/" + v.charSet + ".png")) << v.name << ": " << v.charSet;
  }
  EXPECT_GE(placed, 1);
}

TEST_F(DemoBuild, DataFilesSurviveDumpAndBuild) {
  const TTextCodec cp(1252);
  int checked = 0;
  for (const auto& [name, bytes] : *files_) {
    const bool data = name.ends_with(".ldb") || name.ends_with(".lmt") || name.ends_with(".lmu");
    if (!data) continue;
    ++checked;
    const TDumpResult dump = DumpFile(bytes, DetectKind(bytes, name), cp);
    EXPECT_EQ(dump.Kept, 0) << name << ": chunks the data tool does not know";
    // Through the JSON text, as `kestel-data dump` and `build` pass it.
    const std::vector<uint8_t> rebuilt = BuildFile(json::Parse(json::Write(dump.Value)), cp);
    EXPECT_TRUE(rebuilt == bytes) << name;
  }
  EXPECT_EQ(checked, 7);
}

}  // namespace
}  // namespace kestel::demo
