// Replays: every row of tests/replay/rows.txt and playthrough.txt runs the real kestel headless
// with scripted input and a seed, and compares the screen after a frame with the hash the row expects (and, where a
// row says so, the audio log, or the fatal error that ends the run with its message and status 1). KESTEL_REPLAY_UPDATE=1 (scripts/update-replay.sh) writes the
// hashes and pictures instead; the pictures in tests/replay/pictures/ are what the hashes mean.
#include <gtest/gtest.h>

#include <fnmatch.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "common/FileUtils.h"
#include "kit/VeliskImage.h"
#include "replay/ReplayFiles.h"
#include "replay/ReplayRows.h"
#include "support/PictureCompare.h"
#include "support/ProgramRun.h"

namespace kestel::testing {
namespace {

namespace fs = std::filesystem;

const std::string kRowsFile = ReplayDir() + "rows.txt";
const std::string kPlaythroughRowsFile = PlaythroughRowsFile();

bool Updating() {
  const char* v = std::getenv("KESTEL_REPLAY_UPDATE");
  return v && *v && std::string(v) != "0";
}

// The words an input file's "# command-line:" comment asks for, each quoted, with a space
// before each ("BattleTest HideTitle Window 1" plays a battle test); "" without one.
std::string CommandLineWords(const std::string& inputText) {
  static const std::string kKey = "# command-line:";
  std::istringstream lines(inputText);
  std::string line, words;
  while (std::getline(lines, line)) {
    if (line.rfind(kKey, 0) != 0) continue;
    std::istringstream in(line.substr(kKey.size()));
    for (std::string word; in >> word;) words += " " + ShellQuote(word);
  }
  return words;
}

// Runs kestel for `run` in `dir` on a copy of the game's own files, so saves a player left in the
// built game (or the run makes) change nothing, with a home and settings of its own and no font or package
// overrides from the caller's environment. Returns the exit status; output goes to kestel.log.
int RunProgram(const TReplayRun& run, const std::string& dir) {
  const TReplayRow& first = run.rows.front();
  // A run that ends in a fatal error is given the frame after its last picture to fail in.
  const bool fatal = std::any_of(run.rows.begin(), run.rows.end(), [](const TReplayRow& r) { return !r.fatal.empty(); });
  CopyGame(GameFolder(first), dir);
  fs::create_directories(dir + "home/.config");
  std::string cmd = "env -u KESTEL_RUNTIME_PACKAGE_PATH -u KESTEL_FONT_TAVRIN -u KESTEL_FONT_SARDEL"
                    " -u XDG_CONFIG_HOME HOME=" + ShellQuote(dir + "home") + " KESTEL_NO_DIALOGS=1"
                    " timeout 300 " + ShellQuote(KESTEL_BINARY_DIR "/bin/kestel") +
                    " --headless --game " + ShellQuote(dir + "game") +
                    " --frames " + std::to_string(run.lastFrame + (fatal ? 2 : 1)) + " --seed " + std::to_string(first.seed) +
                    " --audio-log " + ShellQuote(dir + "audio.log");
  if (!first.input.empty()) {
    const std::string input = InputFile(first);
    cmd += " --input " + ShellQuote(input);
    cmd += CommandLineWords(ReadText(input));
  }
  for (const TReplayRow& row : run.rows)
    cmd += " --screenshot " + ShellQuote(std::to_string(row.frame) + ":" + dir + row.PictureName() + ".png");
  cmd += " >" + ShellQuote(dir + "kestel.log") + " 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True when a whole line of `log` matches `pattern`, where '*' stands for any text (the game
// folder in a path differs from run to run).
bool LogHasLine(const std::string& log, const std::string& pattern) {
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line))
    if (::fnmatch(pattern.c_str(), line.c_str(), 0) == 0) return true;
  return false;
}

// Checks one row's picture against its hash and its reference picture; in update mode stores
// the new hash in `newHashes` and the picture as the reference.
void CheckPicture(const TReplayRow& row, const std::string& dir, std::map<int, std::string>& newHashes) {
  SCOPED_TRACE("line " + std::to_string(row.line) + " " + row.PictureName());
  const std::string shot = dir + row.PictureName() + ".png";
  ASSERT_TRUE(fs::exists(shot)) << "kestel wrote no picture for frame " << row.frame << "; see " << dir
                                << "kestel.log";
  const TVeliskBitmap actual = LoadImageFile(shot);
  const std::string hash = HashText(PictureHash(actual));
  const std::string reference = ReferencePicture(row);
  const bool haveReference = fs::exists(reference);
  if (Updating()) {
    if (hash != row.hash || !haveReference) {
      fs::create_directories(fs::path(reference).parent_path());
      fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
      newHashes[row.line] = hash;
      std::printf("replay: %s changed, look at it: %s\n", row.PictureName().c_str(), reference.c_str());
    }
    return;
  }
  const TVeliskBitmap expected = haveReference ? LoadImageFile(reference) : TVeliskBitmap{};
  if (hash != row.hash) {
    ADD_FAILURE() << "picture hash " << hash << ", the row expects " << (row.hash.empty() ? "-" : row.hash)
                  << "; " << SaveMismatch(dir, row.PictureName(), actual, haveReference ? &expected : nullptr)
                  << (haveReference ? ", expected: " + reference : ", no reference picture " + reference)
                  << ". If the change is meant, look at the picture and run scripts/update-replay.sh";
    return;
  }
  // The reference picture is what a person looked at; it must be the picture the hash stands for.
  EXPECT_TRUE(haveReference) << reference << " is missing; run scripts/update-replay.sh";
  if (haveReference) {
    EXPECT_EQ(HashText(PictureHash(expected)), row.hash)
        << reference << " is not the picture of the row's hash; run scripts/update-replay.sh";
  }
}

// Runs every run of a rows file and checks each row's picture and sound; in update mode rewrites
// the file's hashes instead.
void CheckRowsFile(const std::string& rowsFile) {
  const std::vector<TReplayRow> rows = ParseReplayRows(ReadText(rowsFile), rowsFile);
  ASSERT_FALSE(rows.empty()) << rowsFile << " holds no rows";
  std::map<int, std::string> newHashes;
  for (const TReplayRun& run : GroupReplayRuns(rows)) {
    SCOPED_TRACE("run " + run.name);
    const TReplayRow& first = run.rows.front();
    ASSERT_TRUE(fs::exists(GameFolder(first) + "/KESTEL.ldb"))
        << "no game in " << GameFolder(first) << " (" << rowsFile << ":" << first.line << "): build its target";
    const std::string dir = TestOutputDir("replay/" + run.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A fatal row ends its run: the error comes in the frame after the row's picture.
    const TReplayRow* fatal = nullptr;
    for (const TReplayRow& row : run.rows)
      if (!row.fatal.empty()) fatal = &row;
    if (fatal && fatal->frame != run.lastFrame) {
      ADD_FAILURE() << rowsFile << ":" << fatal->line << ": a fatal row must be the last frame of its run";
      continue;
    }
    const int status = RunProgram(run, dir);
    const std::string log = ReadText(dir + "kestel.log");
    if (status != (fatal ? 1 : 0)) {
      ADD_FAILURE() << "kestel ended with status " << status << (fatal ? ", the row expects 1: " : ": ") << log;
      continue;
    }
    // The message box's text, as the platform prints it on stderr.
    if (fatal) {
      EXPECT_TRUE(LogHasLine(log, "kestel: " + fatal->fatal))
          << rowsFile << ":" << fatal->line << ": no line of " << dir << "kestel.log matches 'kestel: " << fatal->fatal
          << "':\n" << log;
    }
    const std::string audioLog = ReadText(dir + "audio.log");
    for (const TReplayRow& row : run.rows) {
      CheckPicture(row, dir, newHashes);
      if (!row.audio.empty()) {
        EXPECT_TRUE(LogHasLine(AudioLogUpTo(audioLog, row.frame), row.audio))
            << rowsFile << ":" << row.line << ": no line of " << dir << "audio.log matches '" << row.audio
            << "' by frame " << row.frame;
      }
    }
  }
  if (Updating() && !newHashes.empty()) {
    const std::string text = RewriteReplayHashes(ReadText(rowsFile), rows, newHashes);
    WriteFileAtomic(rowsFile, std::vector<uint8_t>(text.begin(), text.end()));
    std::printf("replay: %zu hashes rewritten in %s\n", newHashes.size(), rowsFile.c_str());
  }
}

TEST(Replay, EveryRowMatchesItsPictureAndSound) { CheckRowsFile(kRowsFile); }

// The demo played from the logos by games/demo/playthrough.input, checked along the way.
TEST(Replay, ThePlaythroughMatchesEveryCheckpoint) { CheckRowsFile(kPlaythroughRowsFile); }

// A save made from the menu and loaded through the title's Continue brings back the picture the
// game showed when the menu closed, at the same point of its animations. The rows hold the
// pictures; this keeps an update from quietly giving the two sides different hashes.
TEST(Replay, ALoadedSaveShowsThePictureOfTheSavedGame) {
  const std::vector<TReplayRow> rows = ParseReplayRows(ReadText(kRowsFile), kRowsFile);
  auto hashAt = [&](int64_t frame) {
    for (const TReplayRow& row : rows)
      if (row.input == "inn-save.txt" && row.frame == frame) return row.hash;
    ADD_FAILURE() << "rows.txt has no inn-save.txt row at frame " << frame;
    return std::string();
  };
  // The menu closed after saving at 2600 and the field is fully back at 2614; the load ends at
  // 2902. Eight frames later in both the save crystal's animation turns.
  for (const auto& [closed, loaded] : {std::pair<int64_t, int64_t>{2614, 2902}, {2622, 2910}}) {
    SCOPED_TRACE(std::to_string(closed) + " and " + std::to_string(loaded));
    EXPECT_FALSE(hashAt(closed).empty());
    EXPECT_EQ(hashAt(closed), hashAt(loaded));
  }
}

}  // namespace
}  // namespace kestel::testing
