// Writes the smallest game folder the program starts with: an empty database and map tree
// written by our own writers, and a KESTEL.ini that needs no shared package.
#pragma once

#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "support/TempDir.h"

namespace kestel::testing {

inline void WriteMinimalGame(const TempDir& dir, const std::string& ini = "[KESTEL]\nFullPackageFlag=1\n") {
  dir.Write("KESTEL.ini", ini);
  TLcfGameDatabase database;
  database.ClearAll();
  database.SaveToFile(dir.File(TLcfGameDatabase::kFileName));
  TLcfMapIndex tree;
  tree.SaveToFile(dir.File(TLcfMapIndex::kFileName));
}

// A start map for a new game: map `id` under the root of `tree`, written into the game folder as
// a 20 x 15 map unit, with the party starting at (x, y) on it.
inline void AddStartMap(const TempDir& dir, TLcfMapIndex& tree, int id, int x, int y) {
  tree.FindOrCreate(0).Kind = static_cast<uint8_t>(TMapKind::Root);
  TLcfMapIndexItem& entry = tree.FindOrCreate(id);
  entry.Kind = static_cast<uint8_t>(TMapKind::Map);
  entry.ParentID = 0;
  tree.StartPosition.PartyMapID = id;
  tree.StartPosition.PartyX = x;
  tree.StartPosition.PartyY = y;
  TLcfMap unit(id);
  unit.FitLayers();
  unit.SaveToFile(dir.File(TLcfMap::FileName(id)));
}

}  // namespace kestel::testing
