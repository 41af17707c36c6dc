// The map tree (entries, tree order, inheritance, encounters) and map units (layers, wrapping).
#include <gtest/gtest.h>

#include "BuildConfig.h"
#include "DataFixtures.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"

namespace kestel {
namespace {

using namespace kestel::testing;

// Serializes the whole tree file, including the signature that LoadMapTree checks.
Bytes TreeBytes(TLcfMapIndex& tree) {
  TByteWriter w;
  tree.SaveFile(w);
  return w.Take();
}

// Root 0; map 1 under the root; map 2 under map 1; area 3 inside map 2.
void BuildTree(TLcfMapIndex& tree) {
  // Clearing first makes a repeated call give the same tree; the bad-file test builds twice on one
  // object.
  tree.Clear();
  tree.FindOrCreate(0).Kind = 0;
  auto& m1 = tree.FindOrCreate(1);
  m1.Kind = 1;
  m1.Name = "World";
  auto& m2 = tree.FindOrCreate(2);
  m2.Kind = 1;
  m2.ParentID = 1;
  m2.Encounters.Add().MonGroupID = 4;
  auto& a3 = tree.FindOrCreate(3);
  a3.Kind = 2;
  a3.ParentID = 2;
  // AreaRect lists left first and right third, and the right edge is exclusive, as the encounter
  // test checks.
  a3.AreaRect = {2, 2, 5, 4};
  a3.Encounters.Add().MonGroupID = 7;
  tree.TreeOrder = {0, 1, 2, 3};
  tree.SelectedID = 2;
  tree.StartPosition.PartyMapID = 1;
  tree.StartPosition.PartyX = 4;
  tree.StartPosition.AirshipY = 9;
}

// The tree is written under a mixed-case name, and LoadMapTree must still find it. EncounterRate
// was never set and reads back as 25, and the loaded tree must save to identical bytes.
TEST(MapTree, FileRoundTripsWithOrderAndStartPosition) {
  TLcfMapIndex tree;
  BuildTree(tree);
  Bytes b = TreeBytes(tree);
  ScratchFolder folder;
  folder.Write("Kestel.LMT", b);
  TLcfMapIndex back;
  back.LoadMapTree(folder.Path());
  EXPECT_EQ(back.Count(), 4);
  EXPECT_EQ(back.Get(1).Name, "World");
  EXPECT_EQ(back.TreeOrder, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(back.SelectedID, 2);
  EXPECT_EQ(back.StartPosition.PartyX, 4);
  EXPECT_EQ(back.StartPosition.AirshipY, 9);
  EXPECT_EQ(back.Get(3).AreaRect[2], 5);
  EXPECT_EQ(back.Get(2).EncounterRate, 25);
  EXPECT_EQ(TreeBytes(back), b);
}

TEST(MapTree, BadFilesRaiseNamingTheFile) {
  TLcfMapIndex tree;
  BuildTree(tree);
  tree.TreeOrder.push_back(8);  // names no entry
  Bytes badOrder = TreeBytes(tree);
  BuildTree(tree);
  Bytes good = TreeBytes(tree);
  Bytes badSig = good;
  // Flipping bit 0x20 of byte 1 alters the signature, and the load must fail even though file
  // names are matched regardless of case.
  badSig[1] ^= 0x20;
  struct Case { Bytes bytes; std::string message; };
  // A tree order naming a missing map raises "Invalid Map"; the other three cases are stream
  // errors. Each is wrapped in FileError carrying the file's path.
  const Case cases[] = {
      {badOrder, "Invalid Map"},
      {badSig, "Stream read error"},
      {Bytes(good.begin(), good.end() - 1), "Stream read error"},
      {Bytes(good.begin(), good.begin() + 20), "Stream read error"},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    folder.Write("KESTEL.lmt", c.bytes);
    try {
      TLcfMapIndex t;
      t.LoadMapTree(folder.Path());
      FAIL() << c.message;
    } catch (const FileError& e) {
      EXPECT_EQ(e.Message().rfind(c.message, 0), 0u) << e.Message();
      EXPECT_NE(e.Path().find("KESTEL.lmt"), std::string::npos);
    }
  }
  // Get on an unknown ID, and ItemAt at the count of 4, raise Error.
  EXPECT_THROW(tree.Get(9), Error);
  EXPECT_THROW(tree.ItemAt(4), Error);
}

// An encounter without chunks reads group 1. Group 0 is left out on saving, leaving only the end
// zero.
TEST(MapTree, EncounterWithoutGroupChunkIsGroupOne) {
  TLcfEncountItem e;
  const Bytes empty{0};
  TByteReader r(empty);
  e.LoadFromStream(r);
  EXPECT_EQ(e.MonGroupID, 1);
  e.MonGroupID = 0;
  TByteWriter w;
  e.SaveToStream(w);
  EXPECT_EQ(w.Bytes(), Bytes{0});
}

// A mode of 1 decides true and 2 decides false; 0 passes the question on to the parent.
TEST(MapTree, InheritanceWalksUpWhileModeIsZero) {
  TLcfMapIndex tree;
  BuildTree(tree);
  // Nothing set anywhere: the permission stays as it was.
  EXPECT_FALSE(tree.Permission(2, TInherited::Teleport).has_value());
  // The root is not consulted for permissions...
  tree.Get(0).TeleportMode = 2;
  EXPECT_FALSE(tree.Permission(2, TInherited::Teleport).has_value());
  // ...but a parent is.
  tree.Get(1).TeleportMode = 1;
  EXPECT_EQ(tree.Permission(2, TInherited::Teleport), true);
  tree.Get(2).TeleportMode = 2;
  EXPECT_EQ(tree.Permission(2, TInherited::Teleport), false);
  tree.Get(1).SaveMode = 2;
  EXPECT_EQ(tree.Permission(2, TInherited::Save), false);
  // Music asks the root as well.
  EXPECT_EQ(tree.Decider(2, TInherited::Music), nullptr);
  tree.Get(0).MusicMode = 2;
  EXPECT_EQ(tree.Decider(2, TInherited::Music), &tree.Get(0));
  tree.Get(1).BackdropMode = 2;
  EXPECT_EQ(tree.Decider(2, TInherited::Backdrop), &tree.Get(1));
  // A parent chain that loops ends without a decision instead of hanging.
  tree.Get(1).ParentID = 2;
  // With map 1's parent set to 2, the walk 2 → 1 → 2 loops and yields no decision.
  EXPECT_FALSE(tree.Permission(2, TInherited::Escape).has_value());
}

TEST(MapTree, EncounterCandidatesIncludeAreasHoldingTheCell) {
  TLcfMapIndex tree;
  BuildTree(tree);
  // Cells (2,2) and (4,3) lie in area 3, so map 2's group 4 and the area's group 7 are offered,
  // map first. Cell (5,2) sits on the right edge and is outside.
  EXPECT_EQ(tree.EncounterCandidates(2, 2, 2), (std::vector<int32_t>{4, 7}));
  EXPECT_EQ(tree.EncounterCandidates(2, 5, 2), (std::vector<int32_t>{4}));  // right exclusive
  EXPECT_EQ(tree.EncounterCandidates(2, 4, 3), (std::vector<int32_t>{4, 7}));
  tree.Get(3).AreaRect = {3, 0, 3, 10};  // right = left: contains no cell
  EXPECT_EQ(tree.EncounterCandidates(2, 3, 1), (std::vector<int32_t>{4}));
  // Map 1 has no encounters, and its child map 2 and area 3 are not searched.
  EXPECT_TRUE(tree.EncounterCandidates(1, 3, 1).empty());
}

Bytes MapBytes(TLcfMap& map) {
  TByteWriter w;
  map.SaveFile(w);
  return w.Take();
}

// Numbers below four digits are zero-padded, and longer ones are written in full, so 10000 gives
// five digits.
TEST(MapUnit, FileNamesHaveAtLeastFourDigits) {
  EXPECT_EQ(TLcfBaseMapUnit::FileName(1), "Map0001.lmu");
  EXPECT_EQ(TLcfBaseMapUnit::FileName(123), "Map0123.lmu");
  EXPECT_EQ(TLcfBaseMapUnit::FileName(10000), "Map10000.lmu");
}

// The map is saved as map0007.LMU and loaded by number, and the loaded map takes its ID from that
// number.
TEST(MapUnit, LoadsLayersEventsAndLoopType) {
  TLcfMap map(0);
  map.Width = 21;
  map.Height = 3;
  map.LoopType = 2;
  map.ChipSetID = 4;
  map.PanoramaName = "Sky";
  map.PanoramaSpeedX = -3;
  map.FitLayers();
  map.Lower.SetTile(20, 0, 5000);
  map.Upper.SetTile(0, 2, 10001);
  map.Events.FindOrCreate(1).Name = "Chest";
  ScratchFolder folder;
  folder.Write("map0007.LMU", MapBytes(map));

  TLcfMap back;
  back.LoadMap(7, folder.Path());
  EXPECT_EQ(back.ID, 7);
  EXPECT_EQ(back.Width, 21);
  EXPECT_EQ(back.ChipSetID, 4);
  EXPECT_EQ(back.PanoramaSpeedX, -3);
  EXPECT_EQ(back.Events.Get(1).Name, "Chest");
  // Horizontal wrapping only.
  EXPECT_EQ(back.Lower.TileAt(20, 0), 5000);
  // Loop type 2 wraps x only: -1 and 41 (41 mod 21 = 20) both fold to column 20. Column 21 folds
  // to 0, where the lower layer still holds its fill 0. Rows 3 and -1 give -1.
  EXPECT_EQ(back.Lower.TileAt(-1, 0), 5000);
  EXPECT_EQ(back.Lower.TileAt(41, 0), 5000);
  EXPECT_EQ(back.Lower.TileAt(21, 0), 0);
  EXPECT_EQ(back.Upper.TileAt(0, 2), 10001);
  EXPECT_EQ(back.Upper.TileAt(0, 3), -1);
  EXPECT_EQ(back.Upper.TileAt(0, -1), -1);
  EXPECT_EQ(MapBytes(back), MapBytes(map));
}

// A unit holding only the signature and the end zero gets 20 x 15. The upper layer is filled with
// 10000, and reads past the width give -1 because this map does not wrap.
TEST(MapUnit, WithoutSizeChunksIsTwentyByFifteen) {
  TByteWriter w;
  w.WriteString(build::kMapUnitSignature);
  w.WriteByte(0);
  TLcfMap map;
  TByteReader r(w.Bytes());
  map.LoadFile(r);
  EXPECT_EQ(map.Width, 20);
  EXPECT_EQ(map.Height, 15);
  EXPECT_EQ(map.Lower.Width, 20);
  EXPECT_EQ(map.Upper.TileAt(19, 14), 10000);
  EXPECT_EQ(map.Lower.TileAt(20, 0), -1);
}

TEST(MapUnit, LayerChunkOfWrongLengthLeavesTheFillValue) {
  // A 2 x 2 map whose lower layer is one byte short.
  TByteWriter b;
  b.WriteString(build::kMapUnitSignature);
  Chunk(b, 2, {2});
  Chunk(b, 3, {2});
  // Seven bytes cannot hold 4 cells of two bytes each, so the lower layer keeps its fill of zeros
  // rather than taking part of the data. The upper chunk has all eight bytes.
  Chunk(b, 71, {1, 0, 2, 0, 3, 0, 4});
  Chunk(b, 72, {5, 0, 6, 0, 7, 0, 8, 0});
  b.WriteByte(0);
  TLcfMap map;
  TByteReader r(b.Bytes());
  map.LoadFile(r);
  EXPECT_EQ(map.Lower.Cells, (std::vector<uint16_t>{0, 0, 0, 0}));
  EXPECT_EQ(map.Upper.Cells, (std::vector<uint16_t>{5, 6, 7, 8}));
}

TEST(MapUnit, AbsurdSizesAreReadErrors) {
  // Zero width, negative height and 100000 x 100000 must each be refused with EStreamRead.
  for (auto [w, h] : {std::pair{0, 15}, {20, -1}, {100000, 100000}}) {
    TByteWriter b;
    b.WriteString(build::kMapUnitSignature);
    TByteWriter value;
    value.WriteInt(w);
    Chunk(b, 2, value.Bytes());
    TByteWriter hv;
    hv.WriteInt(h);
    Chunk(b, 3, hv.Bytes());
    Chunk(b, 71, {0, 0});
    b.WriteByte(0);
    TLcfMap map;
    TByteReader r(b.Bytes());
    EXPECT_THROW(map.LoadFile(r), EStreamRead) << w << "x" << h;
  }
}

// Resize keeps the overlap row by row: 3 x 2 {1,2,3 / 4,5,6} becomes 2 x 3 {1,2 / 4,5 /
// fill,fill}. With both wraps on, (-2,-3) folds to (0,0) = 1 and (3,4) to (1,1) = 5.
TEST(MapUnit, LayerResizeKeepsOverlapAndWrapsBothWays) {
  TLcfMapLayer layer(10000);
  layer.Resize(3, 2);
  layer.Cells = {1, 2, 3, 4, 5, 6};
  layer.Resize(2, 3);
  EXPECT_EQ(layer.Cells, (std::vector<uint16_t>{1, 2, 4, 5, 10000, 10000}));
  layer.WrapX = layer.WrapY = true;
  EXPECT_EQ(layer.TileAt(-2, -3), 1);
  EXPECT_EQ(layer.TileAt(3, 4), 5);
  layer.Resize(0, 0);
  EXPECT_EQ(layer.TileAt(0, 0), -1);  // an empty layer never divides by its width
}

}  // namespace
}  // namespace kestel
