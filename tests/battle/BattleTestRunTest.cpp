// The real program's battle test against every troop of the demo game, headless with a seed:
// the decision key tapped every few frames fights each turn (attacks on the first monster) and
// reads the messages, and the program must end by itself with status 0 once the battle is won
// or lost, long before the frame limit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

namespace kestel::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameLimit = 60000;
constexpr int kDemoTroops = 6;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class BattleTestRun : public ::testing::TestWithParam<int> {};

TEST_P(BattleTestRun, EndsByItselfWithStatusZero) {
  const std::string demo = std::string(KESTEL_BINARY_DIR) + "/games/demo/";
  ASSERT_TRUE(fs::exists(demo + "KESTEL.ldb")) << "build the demo_game target";
  TempDir dir;
  fs::create_directories(dir.File("game"));
  fs::create_directories(dir.File("home/.config"));
  for (const fs::directory_entry& e : fs::directory_iterator(demo))
    if (e.path().filename() != "CMakeFiles")
      fs::copy(e.path(), dir.File("game/" + e.path().filename().string()), fs::copy_options::recursive);
  {
    std::ofstream input(dir.File("input.txt"));
    for (int frame = 60; frame < kFrameLimit; frame += 7) input << frame << " decision\n";
  }
  const std::string cmd = "env -u KESTEL_RUNTIME_PACKAGE_PATH -u XDG_CONFIG_HOME HOME='" + dir.File("home") +
                          "' KESTEL_NO_DIALOGS=1 timeout 600 '" KESTEL_BINARY_DIR "/bin/kestel' --headless --game '" +
                          dir.File("game") + "' --frames " + std::to_string(kFrameLimit) + " --seed 7 --input '" +
                          dir.File("input.txt") + "' --audio-log '" + dir.File("audio.log") +
                          "' BattleTest HideTitle Window " + std::to_string(GetParam()) + " >'" +
                          dir.File("kestel.log") + "' 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadText(dir.File("kestel.log"));
  const std::string audio = ReadText(dir.File("audio.log"));
  EXPECT_NE(audio.find("Music/Battle"), std::string::npos) << "the battle music plays from the start";
  const bool won = audio.find("Music/Victory") != std::string::npos;
  const bool lost = audio.find("Music/GameOver") != std::string::npos;
  EXPECT_TRUE(won || lost) << "the battle ended in victory or defeat:\n" << audio;
}

INSTANTIATE_TEST_SUITE_P(DemoTroops, BattleTestRun, ::testing::Range(1, kDemoTroops + 1));

}  // namespace
}  // namespace kestel::testing
