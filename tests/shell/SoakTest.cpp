// The monkey plays the demo from the logos on for 20,000 frames (five and a half minutes of game
// time) with a few seeds; every run must end normally with nothing on stderr but the code page.
#include <gtest/gtest.h>

#include <sstream>

#include "BuildConfig.h"
#include "common/FileUtils.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using testing::RunKestel;

constexpr int64_t kFrames = 20000;
constexpr int kTimeLimit = 300;  // seconds; a run takes a few

// Lines that are no error: the code page the game's text is read in.
std::string Unexpected(const std::string& errors) {
  std::istringstream in(errors);
  std::string line, rest;
  while (std::getline(in, line))
    if (line.rfind("kestel: code page ", 0) != 0) rest += line + "\n";
  return rest;
}

struct TSoakCase {
  uint64_t Seed;
  bool TestPlay;  // the debug keys too
};

void PrintTo(const TSoakCase& c, std::ostream* out) {
  *out << "seed " << c.Seed << (c.TestPlay ? " in test play" : "");
}

class MonkeySoak : public ::testing::TestWithParam<TSoakCase> {};

TEST_P(MonkeySoak, TwentyThousandFramesEndNormally) {
  const TSoakCase c = GetParam();
  testing::TempDir dir;
  const std::string game = testing::CopyGame(testing::DemoGameFolder(), dir.Path());
  const std::string replay = "--monkey " + std::to_string(c.Seed) + " --seed " + std::to_string(c.Seed) +
                             " --frames " + std::to_string(kFrames) +
                             (c.TestPlay ? std::string(" ") + build::kTestPlayKeyword : "");
  const testing::TProgramEnd end = RunKestel(game, replay + " --audio-log " + dir.File("audio.log"),
                                             dir.Path(), kTimeLimit);
  SCOPED_TRACE("replay: kestel --headless --game build/games/demo " + replay);
  EXPECT_EQ(end.Status, 0) << testing::Describe(end) << "\n" << end.Errors;
  EXPECT_EQ(Unexpected(end.Errors), "");
  // The monkey got past the title into the game: the party walked onto a map with music.
  const auto log = ReadFileBytes(dir.File("audio.log"));
  EXPECT_NE(std::string(log.begin(), log.end()).find("Music/Village"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySoak,
                         ::testing::Values(TSoakCase{1, false}, TSoakCase{2, true}, TSoakCase{3, false}),
                         [](const auto& info) {
                           return "Seed" + std::to_string(info.param.Seed) +
                                  (info.param.TestPlay ? "TestPlay" : "");
                         });

}  // namespace
}  // namespace kestel
