// The detected code page kept per game in the user's cache folder: taken while the data files
// stay as they were, detected again after any of them changes, and never an error when the cache
// file is damaged, foreign or unreadable or the cache folder cannot be written.
#include "data/CodePageCache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/FileUtils.h"
#include "data/GameCodePage.h"
#include "support/TempDir.h"
#include "support/TextGames.h"

namespace kestel {
namespace {

using namespace kestel::testing;

struct CodePageCacheFixture : ::testing::Test {
  TempDir cache, game;
  ScopedEnv xdg{"XDG_CACHE_HOME", cache.Path().c_str()};
  const TextGame& hungarian = TextGames()[1];

  CodePageCacheFixture() { WriteTextGame(game.Path(), hungarian); }

  static bool Says(const TCodePageChoice& c, const std::string& what) {
    return !c.Details.empty() && c.Details.back().find(what) != std::string::npos;
  }
  // Detects once and says how the answer came: "afresh" or "cache".
  std::string Detect() {
    const TCodePageChoice c = DetectGameCodePage(game.Path());
    EXPECT_EQ(c.Number, 1250) << c.Describe();
    return Says(c, "detected afresh and kept") ? "afresh" : Says(c, "taken from") ? "cache" : c.Details.back();
  }
  std::string CacheFile() const { return TCodePageCache(game.Path()).File(); }
  std::string Read(const std::string& path) const {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(CodePageCacheFixture, KeptAfterADetectionAndTakenWhileTheDataFilesStayTheSame) {
  const TCodePageChoice first = DetectGameCodePage(game.Path());
  ASSERT_TRUE(Says(first, "detected afresh and kept in " + cache.Path() + "kestel/codepage/")) << first.Details.back();
  ASSERT_TRUE(FileExists(CacheFile()));
  const TCodePageChoice second = DetectGameCodePage(game.Path());
  EXPECT_TRUE(Says(second, "taken from " + CacheFile()));
  EXPECT_EQ(second.Number, first.Number);
  EXPECT_EQ(second.Describe(), first.Describe());
  EXPECT_EQ(std::vector<std::string>(second.Details.begin(), second.Details.end() - 1),
            std::vector<std::string>(first.Details.begin(), first.Details.end() - 1));

  // Every change to a data file, a new map or a lost one, brings a fresh detection, once.
  namespace fs = std::filesystem;
  const std::vector<uint8_t> map2 = ReadFileBytes(game.File("Map0002.lmu"));
  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"a map written again", [&] { WriteFileAtomic(game.File("Map0002.lmu"), map2); }},
      {"a new map", [&] { fs::copy_file(game.File("Map0002.lmu"), game.File("MAP0003.LMU")); }},
      {"a map removed", [&] { fs::remove(game.File("MAP0003.LMU")); }},
      {"the database's time", [&] { fs::last_write_time(game.File("KESTEL.ldb"), fs::file_time_type::clock::now() - std::chrono::hours(1)); }},
      {"the map tree written again", [&] { WriteFileAtomic(game.File("KESTEL.lmt"), ReadFileBytes(game.File("KESTEL.lmt"))); }},
  };
  for (const auto& c : changes) {
    c.make();
    EXPECT_EQ(Detect(), "afresh") << c.change;
    EXPECT_EQ(Detect(), "cache") << c.change;
  }
  // Other files of the folder do not matter.
  game.Write("Save01.lsd", "x");
  EXPECT_EQ(Detect(), "cache");

  // A cached start reads no map: bytes changed in place, with the size and time kept, go unseen.
  struct stat before {};
  ASSERT_EQ(::stat(game.File("Map0001.lmu").c_str(), &before), 0);
  {
    std::fstream f(game.File("Map0001.lmu"), std::ios::in | std::ios::out | std::ios::binary);
    f.write(std::string(static_cast<size_t>(before.st_size), 'x').data(), before.st_size);
  }
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, game.File("Map0001.lmu").c_str(), times, 0), 0);
  const TCodePageChoice cached = DetectGameCodePage(game.Path());
  EXPECT_TRUE(Says(cached, "taken from"));
  EXPECT_EQ(cached.Details.front(), first.Details.front()) << "no map counted unreadable";
}

TEST_F(CodePageCacheFixture, DamagedForeignOrUnreadableCacheFilesArePassedOverAndReplaced) {
  ASSERT_EQ(Detect(), "afresh");
  const std::string good = Read(CacheFile());
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const struct {
    const char* what;
    std::string content;
  } damaged[] = {
      {"empty", ""},
      {"garbage", "\x89PNG\r\n\x1a\n\x00\x01"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"another layout", replaced("kestel code page cache 1", "kestel code page cache 2")},
      {"another folder's", replaced("folder " + game.Path(), "folder /elsewhere/")},
      {"another key", replaced("key ", "key 0")},
      {"an unknown page", replaced("page 1250", "page 437")},
      {"a line without a name", good + "1250\n"},
  };
  for (const auto& d : damaged) {
    std::ofstream(CacheFile(), std::ios::binary) << d.content;
    EXPECT_EQ(Detect(), "afresh") << d.what;
    EXPECT_EQ(Read(CacheFile()), good) << d.what << ": replaced";
  }
  // A cache file that cannot be read or replaced (a folder in its place).
  std::filesystem::remove(CacheFile());
  std::filesystem::create_directories(CacheFile());
  EXPECT_NE(Detect().find("could not be written, so the next start reads the game again"), std::string::npos);
}

TEST_F(CodePageCacheFixture, ACacheFolderThatCannotBeWrittenOrNoneAtAllIsSkipped) {
  cache.Write("file", "not a folder");
  {
    ScopedEnv unwritable("XDG_CACHE_HOME", cache.File("file").c_str());
    for (int i = 0; i < 2; ++i) EXPECT_NE(Detect().find("could not be written"), std::string::npos);
  }
  ScopedEnv noXdg("XDG_CACHE_HOME", nullptr);
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(Detect(), "cache: none (neither XDG_CACHE_HOME nor HOME is set), so every start reads the game");
  // With HOME alone: ~/.cache.
  TempDir home;
  ScopedEnv homeOnly("HOME", home.Path().c_str());
  EXPECT_EQ(Detect(), "afresh");
  EXPECT_EQ(CacheFile().rfind(home.Path() + ".cache/kestel/codepage/", 0), 0u) << CacheFile();
  EXPECT_TRUE(FileExists(CacheFile()));
}

}  // namespace
}  // namespace kestel
