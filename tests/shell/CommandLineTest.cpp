// Positional arguments keep their exact meanings; named options come out first.
#include <gtest/gtest.h>

#include "shell/CommandLine.h"
#include "shell/FrameHarness.h"

namespace kestel {
namespace {

// Mode words match only with their exact case: "testplay" and "battletest" leave every flag at its
// default, with logos and title on. BattleTest sets test mode as well as battle mode. HideTitle
// and Window act only when spelled exactly.
TEST(CommandLine, PositionalArgumentsAreComparedExactly) {
  const struct {
    std::vector<std::string> args;
    bool battle, test, logos, title, window;
  } cases[] = {
      {{}, false, false, true, true, false},
      {{"BattleTest", "x", "Window", "3"}, true, true, false, true, true},
      {{"TestPlay"}, false, true, false, true, false},
      {{"testplay"}, false, false, true, true, false},
      {{"Normal", "HideTitle"}, false, false, true, false, false},
      {{"Normal", "", "Window"}, false, false, true, true, true},
      {{"Normal", "hidetitle", "window"}, false, false, true, true, false},
      {{"battletest"}, false, false, true, true, false},
  };
  for (const auto& c : cases) {
    const TStartupFlags f = EvaluateArguments(c.args, "TestPlay");
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(f.BattleTestMode, c.battle);
    EXPECT_EQ(f.TestPlayMode, c.test);
    EXPECT_EQ(f.ShowLogos, c.logos);
    EXPECT_EQ(f.ShowTitle, c.title);
    EXPECT_EQ(f.WindowMode, c.window);
  }
  // In battle test mode the fourth word is kept as the troop, as text.
  EXPECT_EQ(EvaluateArguments({"BattleTest", "a", "b", "17"}, "TestPlay").TroopArgument, "17");
}

TEST(CommandLine, NamedOptionsAreTakenOutBeforeThePositionalOnes) {
  // Options stand among the positional words; each is removed wherever it stands, in both the
  // "--name value" and "--name=value" forms.
  const TCommandLine cl = ParseCommandLine(
      {"--headless", "BattleTest", "--game", "/g", "HideTitle", "--frames=300",
       "--screenshot", "299:out.png", "--screenshot=5:a:b.png", "Window", "--seed", "42",
       "--audio-log", "a.log", "--input", "in.txt", "--window", "--encoding", "1252", "7"});
  EXPECT_TRUE(cl.headless);
  EXPECT_TRUE(cl.window);
  EXPECT_EQ(cl.gameDir, "/g");
  EXPECT_EQ(cl.frames, 300);
  ASSERT_EQ(cl.screenshots.size(), 2u);
  EXPECT_EQ(cl.screenshots[0].frame, 299);
  EXPECT_EQ(cl.screenshots[0].path, "out.png");
  // Only the first ':' splits the frame from the path, so "5:a:b.png" keeps "a:b.png".
  EXPECT_EQ(cl.screenshots[1].path, "a:b.png");
  EXPECT_EQ(cl.seed, 42u);
  EXPECT_EQ(cl.audioLog, "a.log");
  EXPECT_EQ(cl.inputFile, "in.txt");
  EXPECT_EQ(cl.encoding, "1252");
  EXPECT_FALSE(cl.printEncoding);
  // The positional words remain in their order, with every option and its value gone.
  EXPECT_EQ(cl.positional, (std::vector<std::string>{"BattleTest", "HideTitle", "Window", "7"}));
  const TCommandLine print = ParseCommandLine({"--print-encoding", "--encoding=cp949"});
  EXPECT_TRUE(print.printEncoding);
  EXPECT_EQ(print.encoding, "cp949");
}

TEST(CommandLine, BadUsageIsRejected) {
  // Each of these must throw UsageError. A screenshot at a frame equal to --frames is refused in
  // either option order, while frame 9 with --frames 10 below is accepted.
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"}, {"--frames"},         {"--frames", "ten"},  {"--frames=-1"},
      {"--seed", "-3"}, {"--screenshot", "5"}, {"--screenshot", "x:y"}, {"--headless=1"},
      {"--screenshot", "4:"},
      // A word starting with "-" is an option or a mistake, never a MODE.
      {"-x"}, {"-"}, {"--"}, {"-window"}, {"BattleTest", "HideTitle", "Window", "-3"},
      {"BattleTest", "HideTitle", "Window", "3", "extra"},
      // A screenshot the run never reaches, wherever the two options stand.
      {"--frames", "10", "--screenshot", "10:a.png"}, {"--screenshot=12:a.png", "--frames=12"},
      {"--scale", "0"}, {"--scale", "9"}, {"--record"},
      // Code pages the player does not know; the switch that prints the page takes no value.
      {"--encoding", "437"}, {"--encoding=utf8"}, {"--print-encoding=1"},
      // The monkey's seed is a number; it and scripted input cannot both press the keys.
      {"--monkey"}, {"--monkey", "-1"}, {"--monkey=x"}, {"--monkey", "3", "--input", "in.txt"},
      {"--progress", "0"},
      // The sweep's settings go with --sweep, which plays random input of its own.
      {"--sweep-frames", "10"}, {"--sweep", "--sweep-frames", "0"}, {"--sweep", "--sweep-jobs", "0"},
      {"--sweep", "--sweep-map", "0"}, {"--sweep=1"}, {"--sweep", "--frames", "10"},
      {"--sweep", "--monkey", "3"}, {"--sweep", "--input", "in.txt"}, {"--sweep", "--record", "r.txt"},
      {"--sweep", "--screenshot", "5:a.png"}};
  for (const auto& args : bad)
    EXPECT_THROW(ParseCommandLine(args), UsageError) << ::testing::PrintToString(args);

  // The same options used validly: screenshot frame 9 lies below --frames 10, scale 3 is in range,
  // and --record has its file.
  const TCommandLine ok = ParseCommandLine(
      {"-h", "--frames", "10", "--screenshot", "9:a.png", "--scale", "3", "--record", "r.txt",
       "--monkey=18446744073709551615", "--progress", "500"});
  EXPECT_TRUE(ok.help);
  EXPECT_EQ(ok.scale, 3);
  EXPECT_EQ(ok.recordFile, "r.txt");
  // The monkey's seed may reach the largest 64-bit unsigned value.
  EXPECT_EQ(ok.monkey, 18446744073709551615u);
  EXPECT_EQ(ok.progressEvery, 500);
  // arguments holds all twelve words as they were given.
  EXPECT_EQ(ok.arguments.size(), 12u);

  const TCommandLine sweep =
      ParseCommandLine({"--sweep", "--sweep-frames=120", "--sweep-jobs", "3", "--sweep-map", "7", "--seed", "9"});
  EXPECT_TRUE(sweep.sweep);
  EXPECT_EQ(sweep.sweepFrames, 120);
  EXPECT_EQ(sweep.sweepJobs, 3);
  EXPECT_EQ(sweep.sweepMap, 7);
  // --sweep alone plays 600 frames.
  EXPECT_EQ(ParseCommandLine({"--sweep"}).sweepFrames, 600);
}

// Only a non-empty first word that is not a mode is warned about, and the warning quotes that
// word.
TEST(CommandLine, AFirstWordThatIsNoModeIsWarnedAbout) {
  const struct { std::vector<std::string> args; bool warned; } cases[] = {
      {{}, false},          {{""}, false},          {{"TestPlay"}, false},
      {{"BattleTest"}, false}, {{"testplay"}, true}, {{"Window"}, true},
      {{"Normal", "HideTitle"}, true}};
  for (const auto& c : cases) {
    const std::string warning = UnknownModeWarning(c.args, "TestPlay");
    EXPECT_EQ(!warning.empty(), c.warned) << ::testing::PrintToString(c.args);
    if (c.warned) {
      EXPECT_NE(warning.find("\"" + c.args[0] + "\" is not a mode"), std::string::npos);
    }
  }
}

// A hold of N frames releases N frames after the press. "12 down 10" overlaps the first hold, so
// the two merge into one press at 10 and one release at 22. A key without a hold is held one
// frame, and "decision" is the Z key.
TEST(ScriptedInput, LinesBecomePressAndReleaseEventsWithOverlapsMerged) {
  const auto events = ParseScriptedInput(
      "# walk down, then talk\n"
      "10 down 5\n"
      "12 down 10   # overlaps the first hold\n"
      "30 decision\n"
      "\n"
      "31 decision 2   # touches the first: pressed anew\n",
      "walk.txt");
  namespace vk = platform::vk;
  // The decision at 31 begins where the one at 30 ends, so the release at 31 comes before the new
  // press at 31.
  const std::vector<std::tuple<int64_t, int, bool>> expected = {
      {10, vk::Down, true}, {22, vk::Down, false}, {30, vk::Letter('Z'), true},
      {31, vk::Letter('Z'), false}, {31, vk::Letter('Z'), true}, {33, vk::Letter('Z'), false}};
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < events.size(); ++i)
    EXPECT_EQ(std::make_tuple(events[i].frame, events[i].vk, events[i].down), expected[i]) << i;
}

TEST(ScriptedInput, AHoldOfZeroIsATapSeenAsAPressOnly) {
  // Pressed and let go before frame 5 reads its input; at 13 the hold ends and a tap follows.
  const auto events = ParseScriptedInput("5 decision 0\n10 down 3\n13 down 0\n", "tap.txt");
  namespace vk = platform::vk;
  // At frame 13 the release of "10 down 3" comes first, then the tap's press and release.
  const std::vector<std::tuple<int64_t, int, bool>> expected = {
      {5, vk::Letter('Z'), true}, {5, vk::Letter('Z'), false}, {10, vk::Down, true},
      {13, vk::Down, false},      {13, vk::Down, true},        {13, vk::Down, false}};
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < events.size(); ++i)
    EXPECT_EQ(std::make_tuple(events[i].frame, events[i].vk, events[i].down), expected[i]) << i;
}

TEST(ScriptedInput, BadLinesNameTheFileAndLine) {
  const struct { const char* text; const char* message; } cases[] = {
      {"1 jump", "in.txt:1: unknown key 'jump'"},
      {"\n-1 up", "in.txt:2: bad frame '-1'"},
      {"1", "in.txt:1: expected FRAME KEY [HOLD]"},
      {"1 up 2 3", "in.txt:1: unexpected '3'"}};
  for (const auto& c : cases) {
    try {
      ParseScriptedInput(c.text, "in.txt");
      ADD_FAILURE() << c.text;
    } catch (const UsageError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace kestel
