// The rows file: the update mode rewrites it in place, so a wrong column would corrupt it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "replay/ReplayRows.h"

namespace kestel::testing {
namespace {

const char* const kRows =
    "# comment\n"
    "games/demo  -          1  50   0123456789abcdef   # logo\n"
    "\n"
    "games/demo  walk.txt   7  300  -  MelvanePlaySoundEx */Buzzer.wav 100 100 50\n"
    "games/demo  walk.txt   7  120  fedcba9876543210\n"
    "games/demo  walk.txt   7  400  -\n"
    "games/errors  -  1  90  -  fatal: Invalid Item (Map0001 \"Hall\", event 1, page 1, line *)  \n";

TEST(ReplayRows, ParsesGroupsAndRewritesInPlace) {
  const std::vector<TReplayRow> rows = ParseReplayRows(kRows, "rows.txt");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].line, 2);
  EXPECT_EQ(rows[0].input, "");
  EXPECT_EQ(rows[0].hash, "0123456789abcdef");
  EXPECT_EQ(rows[0].audio, "");
  // Input "-" names the picture "idle".
  EXPECT_EQ(rows[0].PictureName(), "idle-s1-f50");
  EXPECT_EQ(rows[1].seed, 7u);
  EXPECT_EQ(rows[1].hash, "");
  EXPECT_EQ(rows[1].audio, "MelvanePlaySoundEx */Buzzer.wav 100 100 50");
  EXPECT_EQ(rows[1].PictureName(), "walk-s7-f300");
  EXPECT_EQ(rows[1].GameName(), "demo");
  EXPECT_EQ(rows[1].fatal, "");
  EXPECT_EQ(rows[4].audio, "");
  // The two blanks after the fatal message are trimmed off.
  EXPECT_EQ(rows[4].fatal, "Invalid Item (Map0001 \"Hall\", event 1, page 1, line *)");

  // One run per game, input and seed, to its last frame; audio rows read the log up to their mark.
  const std::vector<TReplayRun> runs = GroupReplayRuns(rows);
  ASSERT_EQ(runs.size(), 3u);
  std::vector<std::pair<std::string, size_t>> seen;
  for (const TReplayRun& r : runs) seen.push_back({r.name + "@" + std::to_string(r.lastFrame), r.rows.size()});
  // Runs come in key order. The walk run has three rows and ends at 400, although its rows list
  // frames 300, 120, 400.
  const std::vector<std::pair<std::string, size_t>> expected = {{"demo-idle-s1@50", 1}, {"demo-walk-s7@400", 3}, {"errors-idle-s1@90", 1}};
  EXPECT_EQ(seen, expected);

  const std::string rewritten = RewriteReplayHashes(
      kRows, rows, {{4, "1111111111111111"}, {2, "2222222222222222"}, {6, "3333333333333333"}});
  EXPECT_EQ(rewritten,
            "# comment\n"
            "games/demo  -          1  50   2222222222222222   # logo\n"
            "\n"
            "games/demo  walk.txt   7  300  1111111111111111  MelvanePlaySoundEx */Buzzer.wav 100 100 50\n"
            "games/demo  walk.txt   7  120  fedcba9876543210\n"
            "games/demo  walk.txt   7  400  3333333333333333\n"
            "games/errors  -  1  90  -  fatal: Invalid Item (Map0001 \"Hall\", event 1, page 1, line *)  \n");
}

TEST(ReplayRows, MalformedRowsNameTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"games/demo - 1 50\n", "rows.txt:1: expected GAME INPUT SEED FRAME HASH [AUDIO | fatal: MESSAGE]"},
      {"games/demo - 1 50 - fatal:  \n", "rows.txt:1: 'fatal:' without the message it expects"},
      {"\ngames/demo - x 50 -\n", "rows.txt:2: bad seed 'x'"},
      {"games/demo - 1 -5 -\n", "rows.txt:1: bad frame '-5'"},
      {"games/demo - 1 5 0123\n", "rows.txt:1: hash must be 16 hex digits or '-', got '0123'"},
      {"games/demo - 1 5 0123456789ABCDEF\n", "rows.txt:1: hash must be 16 hex digits or '-', got '0123456789ABCDEF'"},
  };
  for (const auto& c : cases) {
    try {
      ParseReplayRows(c.text, "rows.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// A sound played after a row's screenshot must not count for that row.
TEST(ReplayRows, AudioLogUpToStopsAtTheRowsScreenshot) {
  // Two marks, at frames 30 and 300, each followed by a sound.
  const std::string log =
      "MelvanePlayMusic a.mid\n# screenshot after frame 30\nMelvanePlaySoundEx b.wav\n"
      "# screenshot after frame 300\nMelvanePlaySoundEx c.wav\n";
  EXPECT_EQ(AudioLogUpTo(log, 30), "MelvanePlayMusic a.mid\n");
  // Frame 300 cuts only at its own mark, so the frame 30 mark line and b.wav stay in.
  EXPECT_EQ(AudioLogUpTo(log, 300),
            "MelvanePlayMusic a.mid\n# screenshot after frame 30\nMelvanePlaySoundEx b.wav\n");
  // A mark on the first line leaves an empty log.
  EXPECT_EQ(AudioLogUpTo("# screenshot after frame 3\nx\n", 3), "");
  // The log has no mark for frame 7, so the whole log is kept.
  EXPECT_EQ(AudioLogUpTo(log, 7), log) << "no mark: the whole log";
}

}  // namespace
}  // namespace kestel::testing
