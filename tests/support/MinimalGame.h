// Writes the smallest game folder the program starts with: an empty database and map tree
// written by our own writers, and a KESTEL.ini that needs no shared package.
#pragma once

#include "data/DataBaseObj.h"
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

}  // namespace kestel::testing
