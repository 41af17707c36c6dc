// The copy every program run plays on holds the game's own files only: saves a player left in the
// built game would otherwise change what the runs see.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace kestel::testing {
namespace {

TEST(CopyGame, LeavesOutBuildFilesAndThePlayersSaves) {
  const TempDir from, to;
  for (const char* name : {"KESTEL.ldb", "Map0001.lmu", "Save01.lsd", "save15.LSD", "Saves.lsd", "Save1.lsd",
                           "Picture/Save02.lsd.png", "CMakeFiles/x.txt"})
    from.Write(name, "x");
  const std::string game = CopyGame(from.Path(), to.Path());
  namespace fs = std::filesystem;
  for (const char* kept : {"KESTEL.ldb", "Map0001.lmu", "Saves.lsd", "Save1.lsd", "Picture/Save02.lsd.png"})
    EXPECT_TRUE(fs::exists(game + "/" + kept)) << kept;
  for (const char* left : {"Save01.lsd", "save15.LSD", "CMakeFiles"})
    EXPECT_FALSE(fs::exists(game + "/" + left)) << left;
}

}  // namespace
}  // namespace kestel::testing
