// The demo's playthrough saves along the way. For each save point the playthrough runs headless
// until just after the save; the save then goes into a fresh copy of the game, a second run
// continues it from the title, plays the playthrough's own keys after the save shifted to the
// frames of the second run, and must show the playthrough's next checkpoint picture. The same
// save dumps through kestel-data by field name and builds back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Json.h"
#include "common/FileUtils.h"
#include "kit/VeliskImage.h"
#include "replay/ReplayFiles.h"
#include "replay/ReplayRows.h"
#include "support/PictureCompare.h"
#include "support/ProgramRun.h"

namespace kestel::testing {
namespace {

namespace fs = std::filesystem;

struct TSavePoint {
  const char* name;
  int64_t closed;      // playthrough frame: the save is written and the field is fully back
  int slot;
  int64_t checkpoint;  // the playthrough row the continued game must reach
  // A screen rectangle (x, y, width, height) left out when the loaded picture is compared with
  // the playthrough's: a looping panorama's offsets are not saved, so after a load it starts
  // again from 0. Empty: the whole picture.
  int ignore[4] = {0, 0, 0, 0};
};

void PrintTo(const TSavePoint& point, std::ostream* out) { *out << point.name; }

// One line per save point of games/demo/playthrough.input.
const TSavePoint kSavePoints[] = {
    {"InnCrystal", 3384, 1, 3440},
    // The lake panorama shows through the pool at the top right; the rest message covers it.
    {"CaveCrystal", 7514, 2, 7700, {224, 16, 48, 16}},
};

// From the logos: the title's cursor starts on New Game, so down to Continue; the load screen's
// cursor starts on the newest save, which is the only one in the fresh copy, whatever its slot.
const char kContinueKeys[] = "450 down\n470 decision\n530 decision\n";
// The first frame of the continue run with the loaded field fully back; the playthrough's
// `closed` frame shows the same picture, its animations in the same phase.
constexpr int64_t kLoadedFrame = 632;

constexpr int kRunSeconds = 120;

std::string Hash(const std::string& picture) { return HashText(PictureHash(LoadImageFile(picture))); }

// The picture as 24-bit colour with the save point's ignored rectangle painted black.
TVeliskBitmap WithoutIgnored(const TVeliskBitmap& picture, const TSavePoint& point) {
  TVeliskBitmap rgb = ToRgb(picture);
  const auto& [x0, y0, w, h] = point.ignore;
  for (int y = std::max(0, y0); y < std::min(rgb.Height, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(rgb.Width, x0 + w); ++x) std::fill_n(rgb.Row(y) + 3 * x, 3, 0);
  return rgb;
}

std::string SlotFile(int slot) {
  char name[16];
  std::snprintf(name, sizeof name, "Save%02d.lsd", slot);
  return name;
}

// The playthrough row at `frame`, nullptr when there is none.
const TReplayRow* RowAt(const std::vector<TReplayRow>& rows, int64_t frame) {
  for (const TReplayRow& row : rows)
    if (row.frame == frame) return &row;
  return nullptr;
}

// The continue run's input: the title and load keys, then the playthrough's keys after
// `closed`, each moved `closed - kLoadedFrame` frames earlier. A key still down at `closed`
// cannot be split between the runs, so the save point must fall between keys.
std::string ContinueInput(const std::string& playthrough, int64_t closed) {
  std::string out = kContinueKeys;
  std::istringstream lines(playthrough);
  std::string line;
  for (int lineNo = 1; std::getline(lines, line); ++lineNo) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream fields(line);
    int64_t frame = 0, hold = 1;
    std::string key;
    if (!(fields >> frame >> key)) continue;
    fields >> hold;
    if (frame > closed) {
      out += std::to_string(frame - closed + kLoadedFrame) + " " + key + " " + std::to_string(hold) + "\n";
    } else if (frame + hold > closed) {
      ADD_FAILURE() << "playthrough line " << lineNo << ": " << key << " is still down at the save point's frame "
                    << closed;
    }
  }
  return out;
}

class PlaythroughSave : public ::testing::TestWithParam<TSavePoint> {
protected:
  void SetUp() override {
    rows_ = ParseReplayRows(ReadText(PlaythroughRowsFile()), PlaythroughRowsFile());
    row_ = RowAt(rows_, GetParam().checkpoint);
    ASSERT_NE(row_, nullptr) << PlaythroughRowsFile() << " has no row at frame " << GetParam().checkpoint;
    ASSERT_TRUE(fs::exists(GameFolder(*row_) + "/KESTEL.ldb")) << "no game in " << GameFolder(*row_);
    dir_ = TestOutputDir("replay/save-" + std::string(GetParam().name));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  // Plays the playthrough on a copy of the game to the save point; returns the save it left,
  // "" (with a failure) when it left none. The picture at `closed` is <dir>playthrough/closed.png.
  std::string RunToSave() {
    const TSavePoint& point = GetParam();
    const std::string dir = dir_ + "playthrough/";
    const std::string game = CopyGame(GameFolder(*row_), dir);
    const TProgramEnd end = RunKestel(
        game,
        "--seed " + std::to_string(row_->seed) + " --input " + ShellQuote(InputFile(*row_)) + " --frames " +
            std::to_string(point.closed + 1) + " --screenshot " +
            ShellQuote(std::to_string(point.closed) + ":" + dir + "closed.png"),
        dir, kRunSeconds);
    EXPECT_EQ(end.Status, 0) << "the playthrough run: " << Describe(end) << "\n" << end.Errors;
    const std::string save = game + "/" + SlotFile(point.slot);
    if (!fs::exists(save)) {
      ADD_FAILURE() << "the playthrough left no " << SlotFile(point.slot) << " by frame " << point.closed;
      return "";
    }
    return save;
  }

  std::vector<TReplayRow> rows_;
  const TReplayRow* row_ = nullptr;
  std::string dir_;
};

// Where the dump shows a chunk or section with no name: a key that is a bare number, or
// bytes kept as {"hex": ...}.
void FindUnnamed(const json::TJson& v, const std::string& path, std::vector<std::string>& found) {
  if (v.IsArray()) {
    for (size_t i = 0; i < v.Array().size(); ++i)
      FindUnnamed(v.Array()[i], path + "[" + std::to_string(i) + "]", found);
    return;
  }
  if (!v.IsObject()) return;
  for (const auto& [key, member] : v.Object()) {
    const std::string at = path + "/" + key;
    if (key == "hex" || (!key.empty() && std::all_of(key.begin(), key.end(), ::isdigit))) found.push_back(at);
    FindUnnamed(member, at, found);
  }
}

// `save` through kestel-data dump and build, in `dir`: the same bytes come back, and the dump
// names every section and field.
void CheckDumpRoundTrip(const std::string& save, const std::string& dir) {
  const std::string tool = ShellQuote(KESTEL_BINARY_DIR "/bin/kestel-data");
  const std::string json = dir + "save.json", back = dir + "save.back", errors = dir + "dump-errors.txt";
  ASSERT_EQ(std::system((tool + " dump --kind save " + ShellQuote(save) + " >" + ShellQuote(json) + " 2>" +
                         ShellQuote(errors)).c_str()),
            0)
      << ReadText(errors);
  EXPECT_EQ(ReadText(errors), "");
  ASSERT_EQ(std::system((tool + " build " + ShellQuote(json) + " " + ShellQuote(back)).c_str()), 0);
  EXPECT_TRUE(ReadFileBytes(back) == ReadFileBytes(save)) << back << " differs from " << save;

  const json::TJson dump = json::Parse(ReadText(json));
  std::vector<std::string> sections;
  for (const auto& [key, value] : dump.Object())
    if (key != "kind" && key != "signature") sections.push_back(key);
  const std::vector<std::string> kSections = {"Header",  "System",    "Screen",   "Pictures", "Party",
                                              "Boat",    "Ship",      "Airship",  "Actors",   "PartyInfo",
                                              "Teleport", "Map",      "Panorama", "Scripter", "CommonEvents"};
  EXPECT_EQ(sections, kSections);
  std::vector<std::string> unnamed;
  FindUnnamed(dump, "", unnamed);
  EXPECT_TRUE(unnamed.empty()) << "fields with no name in " << json << ": " << ::testing::PrintToString(unnamed);
}

TEST_P(PlaythroughSave, ContinuesFromTheTitleToTheNextCheckpointAndDumpsByFieldName) {
  const TSavePoint& point = GetParam();
  const std::string save = RunToSave();
  ASSERT_FALSE(save.empty());
  {
    SCOPED_TRACE("kestel-data dump and build of " + save);
    CheckDumpRoundTrip(save, dir_);
  }

  const std::string dir = dir_ + "continue/";
  const std::string game = CopyGame(GameFolder(*row_), dir);
  fs::copy_file(save, game + "/" + SlotFile(point.slot));
  const std::string input = dir + "continue.input";
  const std::string keys = ContinueInput(ReadText(InputFile(*row_)), point.closed);
  WriteFileAtomic(input, std::vector<uint8_t>(keys.begin(), keys.end()));
  const int64_t checkpoint = point.checkpoint - (point.closed - kLoadedFrame);
  const std::string checkpointName = "f" + std::to_string(checkpoint);
  const TProgramEnd end = RunKestel(
      game,
      "--seed " + std::to_string(row_->seed) + " --input " + ShellQuote(input) + " --frames " +
          std::to_string(checkpoint + 1) + " --screenshot " +
          ShellQuote(std::to_string(kLoadedFrame) + ":" + dir + "loaded.png") + " --screenshot " +
          ShellQuote(std::to_string(checkpoint) + ":" + dir + checkpointName + ".png"),
      dir, kRunSeconds);
  ASSERT_EQ(end.Status, 0) << "the continue run: " << Describe(end) << "\n" << end.Errors;
  const std::string shot = dir + checkpointName + ".png";
  ASSERT_TRUE(fs::exists(dir + "loaded.png") && fs::exists(shot)) << "the continue run left no pictures in " << dir;

  // The load brings back the picture the playthrough showed after saving.
  const TVeliskBitmap closed = LoadImageFile(dir_ + "playthrough/closed.png");
  EXPECT_EQ(HashText(PictureHash(WithoutIgnored(LoadImageFile(dir + "loaded.png"), point))),
            HashText(PictureHash(WithoutIgnored(closed, point))))
      << "frame " << kLoadedFrame << " of the continue run differs from frame " << point.closed
      << " of the playthrough; " << SaveMismatch(dir, "loaded", LoadImageFile(dir + "loaded.png"), &closed);

  const std::string reference = ReferencePicture(*row_);
  const TVeliskBitmap expected = fs::exists(reference) ? LoadImageFile(reference) : TVeliskBitmap{};
  EXPECT_EQ(Hash(shot), row_->hash)
      << "frame " << checkpoint << " of the continue run against the playthrough's row at " << point.checkpoint
      << "; " << SaveMismatch(dir, checkpointName, LoadImageFile(shot), &expected) << ", expected: " << reference
      << ", keys: " << input;
}

INSTANTIATE_TEST_SUITE_P(Demo, PlaythroughSave, ::testing::ValuesIn(kSavePoints),
                         [](const ::testing::TestParamInfo<TSavePoint>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kestel::testing
