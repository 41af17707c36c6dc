// Damaged game files: each data file of the demo (and the pictures, music and sounds its first
// minutes use) with random bytes flipped or the file cut short, played for 600 frames through
// New Game. The run must end normally or with status 1 and a clear message (naming the file, or
// the game's own message for what the damaged data names but lacks): never a signal, a hang or
// another status. KESTEL_DAMAGE_VARIANTS (default 3) and KESTEL_DAMAGE_SEED (default 1) widen
// the search; scripts/damaged-soak.sh runs many more.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/FileUtils.h"
#include "common/Random.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 600;
constexpr int kTimeLimit = 60;  // seconds; a run takes well under one

// The logos and the title, New Game at 450, then the elder's welcome read on and a few steps.
constexpr const char* kInput =
    "450 decision\n"
    "500 decision\n520 decision\n540 decision\n555 down 10\n570 decision\n585 left 8\n";

// Each damaged file, and the file it stands in for: the other maps are played as the start map.
struct TDamagedFile {
  const char* Name;
  const char* PlayedAs;
};
constexpr TDamagedFile kFiles[] = {
    {"KESTEL.ldb", "KESTEL.ldb"},           {"KESTEL.lmt", "KESTEL.lmt"},
    {"Map0001.lmu", "Map0001.lmu"},         {"Map0002.lmu", "Map0001.lmu"},
    {"Map0003.lmu", "Map0001.lmu"},         {"Map0004.lmu", "Map0001.lmu"},
    {"Title/Title.png", "Title/Title.png"}, {"System/System.png", "System/System.png"},
    {"ChipSet/World.png", "ChipSet/World.png"},
    {"CharSet/Heroes.png", "CharSet/Heroes.png"},
    {"CharSet/Villagers.png", "CharSet/Villagers.png"},
    {"FaceSet/Faces.png", "FaceSet/Faces.png"},
    {"Music/Title.mid", "Music/Title.mid"}, {"Music/Village.mid", "Music/Village.mid"},
    {"Sound/Decision.wav", "Sound/Decision.wav"}, {"Sound/Cursor.wav", "Sound/Cursor.wav"},
};

void PrintTo(const TDamagedFile& f, std::ostream* out) { *out << f.Name << " as " << f.PlayedAs; }

int EnvNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Variant n of the damage: most flip 1 to 16 bytes (anywhere, or in the first 64 where the
// headers and lengths are); every fourth cuts the file short instead.
std::string Damage(std::vector<uint8_t>& bytes, Random& rng, int variant) {
  std::ostringstream what;
  const int32_t size = static_cast<int32_t>(bytes.size());
  if (variant % 4 == 3) {
    const int32_t keep = rng.Next(size);
    bytes.resize(static_cast<size_t>(keep));
    what << "cut to " << keep << " of " << size << " bytes";
    return what.str();
  }
  const int flips = 1 + rng.Next(16);
  const int32_t span = variant % 4 == 1 ? std::min(size, 64) : size;
  what << "flipped";
  for (int i = 0; i < flips; ++i) {
    const int32_t at = rng.Next(span);
    const uint8_t mask = static_cast<uint8_t>(1 + rng.Next(255));
    bytes[static_cast<size_t>(at)] ^= mask;
    what << " " << at << "^" << int(mask);
  }
  return what.str();
}

// A file that does not parse is named in the error. One that parses but names what the game
// lacks (a map, a page, a start position, a picture whose name the damage changed) ends with
// the game's own message for it, or names the picture it looked for.
bool ClearError(const std::string& errors, const std::string& fileName) {
  if (errors.find(fileName) != std::string::npos) return true;
  for (const char* message : {"kestel: Invalid ", "kestel: Create Start Party Position",
                              "not found in the game folder"})
    if (errors.find(message) != std::string::npos) return true;
  return false;
}

std::string BaseName(const std::string& path) { return fs::path(path).filename().string(); }

class DamagedGame : public ::testing::TestWithParam<TDamagedFile> {};

TEST_P(DamagedGame, EndsNormallyOrNamesTheFile) {
  const TDamagedFile file = GetParam();
  const int variants = EnvNumber("KESTEL_DAMAGE_VARIANTS", 3);
  const int seed = EnvNumber("KESTEL_DAMAGE_SEED", 1);
  const std::string source = testing::DemoGameFolder() + "/" + file.Name;
  ASSERT_TRUE(FileExists(source)) << source;
  const std::vector<uint8_t> original = ReadFileBytes(source);
  ASSERT_FALSE(original.empty());
  // One stream per file, so a variant repeats whatever the other files do.
  Random rng(static_cast<uint64_t>(seed) * 1000003u + std::hash<std::string>{}(file.Name) % 1000003u);
  testing::TempDir dir;
  const std::string game = testing::CopyGame(testing::DemoGameFolder(), dir.Path());
  dir.Write("input.txt", kInput);
  const std::string target = game + "/" + file.PlayedAs;
  for (int v = 0; v < variants; ++v) {
    std::vector<uint8_t> bytes = original;
    const std::string damage = Damage(bytes, rng, v);
    WriteFileAtomic(target, bytes);
    for (const fs::directory_entry& e : fs::directory_iterator(game))  // no save carries over
      if (e.path().extension() == ".lsd") fs::remove(e.path());
    const testing::TProgramEnd end =
        testing::RunKestel(game, "--seed 1 --frames " + std::to_string(kFrames) + " --input " +
                            testing::ShellQuote(dir.File("input.txt")),
                  dir.Path(), kTimeLimit);
    SCOPED_TRACE(std::string(file.Name) + " variant " + std::to_string(v) + " (seed " +
                 std::to_string(seed) + "): " + damage + "\n" + end.Errors);
    EXPECT_TRUE(end.Status == 0 || end.Status == 1) << testing::Describe(end);
    if (end.Status == 1) {
      EXPECT_TRUE(ClearError(end.Errors, BaseName(file.PlayedAs))) << "no clear error";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DemoFiles, DamagedGame, ::testing::ValuesIn(kFiles),
                         [](const auto& info) {
                           std::string name = info.param.Name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// What a player reads for a file that is not a game file at all, cut short, or a folder: the
// file, then the problem, and the build setting only for another editor's signature.
TEST(DamagedHeader, MessageSaysWhatIsWrongWithTheFile) {
  const std::string demo = testing::DemoGameFolder();
  auto noise = [](size_t size) {  // starts with a length no signature has
    Random rng(7);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng.Next(256));
    bytes[0] = 0xC3;
    return bytes;
  };
  auto cut = [&](const char* name, size_t size) {
    std::vector<uint8_t> bytes = ReadFileBytes(demo + "/" + name);
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
  };
  const std::string other = "OtherEditor";
  std::vector<uint8_t> otherSignature = {static_cast<uint8_t>(other.size())};
  otherSignature.insert(otherSignature.end(), other.begin(), other.end());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<std::string> parts;  // each somewhere in the error output
  };
  const Case cases[] = {
      {"KESTEL.ldb", noise(2000), {"KESTEL.ldb: Stream read error: not a game database, or damaged"}},
      {"KESTEL.ldb", otherSignature,
       {"KESTEL.ldb: Stream read error: the file's signature is \"OtherEditor\"",
        "(build setting KESTEL_DATABASE_SIGNATURE"}},
      {"KESTEL.ldb", {}, {"KESTEL.ldb: Stream read error at byte 0: file is cut short or damaged"}},
      {"KESTEL.ldb", cut("KESTEL.ldb", 985),
       {"KESTEL.ldb: Stream read error at byte ", ": file is cut short or damaged ("}},
      {"Map0001.lmu", noise(500), {"Map0001.lmu: Stream read error: not a map file, or damaged"}},
      {"KESTEL.lmt", noise(500), {"KESTEL.lmt: Stream read error: not a map tree file, or damaged"}},
      {"Title/Title.png", cut("Title/Title.png", 985),
       {"Title.png: Stream read error at byte ", ": file is cut short or damaged ("}},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    const std::string game = testing::CopyGame(demo, dir.Path());
    WriteFileAtomic(game + "/" + c.name, c.bytes);
    dir.Write("input.txt", kInput);
    const testing::TProgramEnd end = testing::RunKestel(
        game, "--seed 1 --frames " + std::to_string(kFrames) + " --input " +
                  testing::ShellQuote(dir.File("input.txt")),
        dir.Path(), kTimeLimit);
    EXPECT_EQ(end.Status, 1) << c.name << ": " << testing::Describe(end);
    for (const std::string& part : c.parts)
      EXPECT_NE(end.Errors.find(part), std::string::npos) << c.name << ": " << end.Errors;
    if (c.parts.size() == 1) {  // not blamed on the build
      EXPECT_EQ(end.Errors.find("build setting"), std::string::npos) << c.name << ": " << end.Errors;
    }
  }

  // A folder where the database should be.
  testing::TempDir dir;
  const std::string game = testing::CopyGame(demo, dir.Path());
  fs::remove(game + "/KESTEL.ldb");
  fs::create_directory(game + "/KESTEL.ldb");
  const testing::TProgramEnd end = testing::RunKestel(game, "--frames 10", dir.Path(), kTimeLimit);
  EXPECT_EQ(end.Status, 1) << testing::Describe(end);
  EXPECT_NE(end.Errors.find("KESTEL.ldb: read error: this is a folder, not a file"), std::string::npos)
      << end.Errors;
}

}  // namespace
}  // namespace kestel
