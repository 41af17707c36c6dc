// `kestel --sweep` on whole games: every map of the demo passes and the game folder stays as it
// was; a map whose parallel event stops the game is named with its error while the others pass;
// a child that crashes or stops finishing frames is reported and the sweep goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "shell/MapSweep.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using testing::RunKestel;

constexpr int kTimeLimit = 120;  // seconds; a sweep of the demo takes one or two

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) names.insert(e.path().string());
  return names;
}

std::string GameFolder(const char* name) { return std::string(KESTEL_BINARY_DIR) + "/games/" + name; }

// The line of map `id`, "" when the output has none.
std::string MapLine(const std::vector<std::string>& lines, int id) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "Map%04d.lmu", id);
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) return line;
  return "";
}

bool Ok(const std::string& line) { return line.find(": ok (") != std::string::npos; }

TEST(Sweep, EveryMapOfTheDemoPassesAndTheGameFolderIsLeftAlone) {
  testing::TempDir dir;
  const std::string game = GameFolder("demo");
  const std::set<std::string> before = FilesIn(game);
  const testing::TProgramEnd end = RunKestel(game, "--sweep", dir.Path(), kTimeLimit);
  EXPECT_EQ(end.Status, 0) << testing::Describe(end) << "\n" << end.Output << end.Errors;
  const std::vector<std::string> lines = Lines(end.Output);
  ASSERT_EQ(lines.size(), 6u) << end.Output;
  for (int id = 1; id <= 5; ++id) {
    EXPECT_TRUE(Ok(MapLine(lines, id))) << end.Output;
    EXPECT_NE(MapLine(lines, id).find("(600 frames, "), std::string::npos) << end.Output;
  }
  EXPECT_EQ(lines.back().rfind("sweep: 5 maps, 5 ok, 0 failed; slowest Map", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find(" ms; "), std::string::npos) << lines.back();  // its worst frame
  // The random input saved the game here and there: into a folder of the sweep's own.
  EXPECT_EQ(FilesIn(game), before);
}

TEST(Sweep, AMapWhoseParallelEventFailsIsNamedWithItsErrorAndTheOthersPass) {
  testing::TempDir dir;
  const testing::TProgramEnd end = RunKestel(GameFolder("faults"), "--sweep --sweep-frames 200", dir.Path(), kTimeLimit);
  EXPECT_EQ(end.Status, 1) << testing::Describe(end) << "\n" << end.Output << end.Errors;
  const std::vector<std::string> lines = Lines(end.Output);
  for (int id = 1; id <= 6; ++id) EXPECT_TRUE(Ok(MapLine(lines, id))) << end.Output;
  const std::string broken = MapLine(lines, 7);
  EXPECT_EQ(broken.rfind("Map0007.lmu \"Broken Hall\": error at frame ", 0), 0u) << end.Output;
  EXPECT_NE(broken.find(": Invalid Event Name"), std::string::npos) << broken;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("sweep: 7 maps, 6 ok, 1 failed;", 0), 0u) << lines.back();
}

TEST(Sweep, AChildThatCrashesOrHangsIsReportedAndTheSweepGoesOn) {
  testing::TempDir dir;
  const std::string faults = std::string(kSweepFaultVariable) + "=2:crash,4:hang";
  const testing::TProgramEnd end =
      RunKestel(GameFolder("demo"), "--sweep --sweep-frames 60 --sweep-jobs 2", dir.Path(), kTimeLimit, faults);
  EXPECT_EQ(end.Status, 1) << testing::Describe(end) << "\n" << end.Output << end.Errors;
  const std::vector<std::string> lines = Lines(end.Output);
  for (int id : {1, 3, 5}) EXPECT_TRUE(Ok(MapLine(lines, id))) << end.Output;
  EXPECT_EQ(MapLine(lines, 2).rfind("Map0002.lmu \"Willowmere Inn\": crash at frame 30: signal 6 (", 0), 0u)
      << end.Output;
  EXPECT_EQ(MapLine(lines, 4).rfind("Map0004.lmu \"Hollow Cave\": hang at frame 30: no frame finished in 5 s", 0), 0u)
      << end.Output;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("sweep: 5 maps, 3 ok, 2 failed;", 0), 0u) << lines.back();
}

}  // namespace
}  // namespace kestel
