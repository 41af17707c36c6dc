/*
 * Tests resource lookup and a few file and folder helpers against real files under a temporary
 * folder of each test's own. Each resource test builds a TResourceFinder over a game folder and an
 * optional package folder, creates files with Touch, and checks the path FindResourceFile returns
 * or the FileError RequireResourceFile throws. The cases cover the game folder before the package,
 * a fixed extension order per kind, names matched without regard to case, and code-page names
 * matched to UTF-8 files. The last tests check IsRiffFile, Clamp, IsLetter and the XDG-based
 * folders, with ScopedEnv changing environment variables for one scope.
 */
#include "shell/HelperUtils.h"

#include "common/Error.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <filesystem>

namespace kestel {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, so tests and parallel runs never share files.
class ResourceFinderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder name joins the process id and the test name; with pid 1234 and test FileHelpers
    // it is <temp>/kestel-res-1234-FileHelpers.
    root_ = fs::temp_directory_path() /
            ("kestel-res-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  // Creates root/relative with `content`; returns its path.
  std::string Touch(const std::string& relative, const std::string& content = "x") {
    const fs::path p = root_ / relative;
    // Parent folders are created first, so nested relative paths such as game/Picture/Sub/Map.bmp
    // can be written in one call.
    fs::create_directories(p.parent_path());
    WriteFileAtomic(p.string(), std::vector<uint8_t>(content.begin(), content.end()));
    return p.string();
  }
  // Game() ends in a slash and Package() does not; the first test checks that both package
  // spellings come back with one trailing slash.
  std::string Game() const { return (root_ / "game").string() + "/"; }
  std::string Package() const { return (root_ / "pkg").string(); }
  fs::path root_;
};

// sky shows the game folder is searched in full before the package, whatever the extension. world,
// with bmp, png and xyz all present, gives the order bmp first. slime is found only in the
// package.
TEST_F(ResourceFinderTest, GameFolderFirstThenPackageInExtensionOrder) {
  const std::string gamePng = Touch("game/Picture/sky.png");
  Touch("pkg/Picture/sky.bmp");
  const std::string gameWav = Touch("game/Music/town.wav");
  Touch("pkg/Music/town.mid");
  const std::string bmp = Touch("game/ChipSet/world.bmp");
  Touch("game/ChipSet/world.png");
  Touch("game/ChipSet/world.xyz");
  const std::string pkgXyz = Touch("pkg/Monster/slime.xyz");
  const std::string movie = Touch("pkg/Movie/intro.mpg");

  // Runs once with the package path bare and once with a trailing slash, and expects the same
  // results.
  for (const std::string& package : {Package(), Package() + "/"}) {
    const TResourceFinder finder(Game(), package);
    EXPECT_EQ(finder.PackageFolder(), Package() + "/");
    EXPECT_EQ(finder.FindResourceFile("sky", "Picture", TResourceKind::Images), gamePng);
    EXPECT_EQ(finder.FindResourceFile("town", "Music", TResourceKind::Music), gameWav);
    EXPECT_EQ(finder.FindResourceFile("world", "ChipSet", TResourceKind::Images), bmp);
    EXPECT_EQ(finder.FindResourceFile("slime", "Monster", TResourceKind::Images), pkgXyz);
    EXPECT_EQ(finder.FindResourceFile("intro", "Movie", TResourceKind::Movie), movie);
    // A sound list never tries "mid".
    EXPECT_EQ(finder.FindResourceFile("town", "Music", TResourceKind::Sound), gameWav);
  }
}

// The folder "charset" and the file "HERO.Png" both match despite case, and a backslash in the
// name acts as a folder separator into Picture/Sub.
TEST_F(ResourceFinderTest, NamesMatchWithoutRegardToCase) {
  const std::string hero = Touch("game/charset/HERO.Png");
  const std::string nested = Touch("game/Picture/Sub/Map.bmp");
  const TResourceFinder finder(Game(), "");
  EXPECT_EQ(finder.FindResourceFile("Hero", "CharSet", TResourceKind::Images), hero);
  EXPECT_EQ(finder.FindResourceFile("sub\\map", "Picture", TResourceKind::Images), nested);
}

TEST_F(ResourceFinderTest, UnfoundEmptyAndEscapingNames) {
  Touch("secret.png");
  Touch("game/Picture/x.png");
  const TResourceFinder finder(Game(), Package());
  // An empty name gives an empty result, while any name that is not found comes back unchanged
  // rather than empty.
  EXPECT_EQ(finder.FindResourceFile("", "Picture", TResourceKind::Images), "");
  EXPECT_EQ(finder.FindResourceFile("nowhere", "Picture", TResourceKind::Images), "nowhere");
  EXPECT_EQ(finder.FindResourceFile("..\\..\\secret", "Picture", TResourceKind::Images), "..\\..\\secret");
  const std::string absolute = (root_ / "secret").string();
  EXPECT_EQ(finder.FindResourceFile(absolute, "Picture", TResourceKind::Images), absolute);
  // A folder of the name is not a file.
  Touch("game/Picture/dir.png/inner");
  EXPECT_EQ(finder.FindResourceFile("dir", "Picture", TResourceKind::Images), "dir");
}

TEST_F(ResourceFinderTest, APictureFoundNowhereSaysWhereItWasLookedFor) {
  // The message names both folders searched, or says that no package folder is set.
  const struct { std::string package, where; } cases[] = {
      {Package(), "in the game folder (" + Game() + "CharSet/) or the package (" + Package() + "/CharSet/)"},
      {"", "in the game folder (" + Game() + "CharSet/), and no package folder is set"}};
  for (const auto& c : cases) {
    const TResourceFinder finder(Game(), c.package);
    try {
      finder.RequireResourceFile("Hero", "CharSet", TResourceKind::Images);
      ADD_FAILURE() << "found";
    } catch (const FileError& e) {
      // Path() holds folder and name without an extension, while the message lists each file name
      // tried in order.
      EXPECT_EQ(e.Path(), "CharSet/Hero");
      EXPECT_EQ(e.Message(), "not found " + c.where + "; tried Hero.bmp, Hero.png, Hero.xyz");
    }
  }
  const TResourceFinder finder(Game(), Package());
  // An empty name returns empty without throwing.
  EXPECT_EQ(finder.RequireResourceFile("", "CharSet", TResourceKind::Images), "");
  // A name from a damaged map: the NUL in it once cut the message short after "Panorama/orth".
  try {
    // The explicit length keeps the bytes after the NUL in the name, so the whole name must reach
    // the message.
    finder.RequireResourceFile(std::string("orth\0\x02I", 7), "Panorama", TResourceKind::Images);
    ADD_FAILURE() << "found";
  } catch (const FileError& e) {
    // 33 is the length of the expected prefix: "Panorama/" 9, "orth" 4, two escaped bytes of 4
    // characters each, "I" 1 and ": not found" 11.
    EXPECT_EQ(std::string(e.what()).substr(0, 33), "Panorama/orth\\x00\\x02I: not found");
    EXPECT_NE(std::string(e.what()).find("tried orth\\x00\\x02I.bmp"), std::string::npos) << e.what();
  }
  // Once the file exists in the package, in lower case, the same call returns its path.
  const std::string pkg = Touch("pkg/CharSet/hero.xyz");
  EXPECT_EQ(finder.RequireResourceFile("Hero", "CharSet", TResourceKind::Images), pkg);
}

// A file that exists but cannot be opened gives a different message, with the full path and the
// system's error text.
TEST_F(ResourceFinderTest, APictureThatIsThereButCannotBeReachedSaysWhy) {
  // A link that points at itself exists as a name but never opens, for root as for anyone.
  fs::create_directories(root_ / "game/Picture");
  fs::create_symlink("Loop.png", root_ / "game/Picture/Loop.png");
  const TResourceFinder finder(Game(), "");
  try {
    finder.RequireResourceFile("Loop", "Picture", TResourceKind::Images);
    ADD_FAILURE() << "found";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Path(), Game() + "Picture/Loop.png");
    EXPECT_EQ(e.Message(), "cannot be read: Too many levels of symbolic links");
  }
  // The permission check below is skipped when running as root.
  if (::geteuid() == 0) return;  // permission bits do not stop root
  Touch("game/Locked/Door.png");
  // With no permissions on the folder, the file inside cannot be reached.
  fs::permissions(root_ / "game/Locked", fs::perms::none);
  try {
    finder.RequireResourceFile("Door", "Locked", TResourceKind::Images);
    ADD_FAILURE() << "found";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Message(), "cannot be read: Permission denied");
  }
  // Permissions are restored so that TearDown's remove_all can delete the folder.
  fs::permissions(root_ / "game/Locked", fs::perms::owner_all);
}

// Each page gets its own subfolder, named by the page number, holding the UTF-8 file. The asked
// name is that number, a backslash, then the page's bytes, which the finder converts through the
// TCodePage it is given.
TEST_F(ResourceFinderTest, NamesInEveryCodePageFindTheirUtf8Files) {
  // A non-ASCII name per page, the file as an unpacker on this system writes it (UTF-8), and
  // the name as the game asks for it, in another case where the script has case.
  struct Case {
    int page;
    std::string file;      // UTF-8, as on disk
    std::string asked;     // bytes of the page
  };
  const Case cases[] = {
      {932, "勇者.png", "\x97\x45\x8e\xd2"},
      {936, "物品.png", "\xce\xef\xc6\xb7"},
      {949, "아이템.png", "\xbe\xc6\xc0\xcc\xc5\xdb"},
      {950, "物品.png", "\xaa\xab\xab\x7e"},
      {874, "สมชาย.png", "\xca\xc1\xaa\xd2\xc2"},
      {1250, "Łukasz.png", "\xb3UKASZ"},                    // "łUKASZ"
      {1251, "Алексей.png", "\xe0\xcb\xc5\xca\xd1\xc5\xc9"},  // "аЛЕКСЕЙ"
      {1252, "Zoë.png", "ZO\xcb"},                          // "ZOË"
      {1253, "Μαρία.png", "\xec\xc1\xd1\xba\xc1"},      // "μΑΡΊΑ"
      {1254, "Ayşe.png", "AY\xde" "E"},                     // "AYŞE"
      {1255, "מרים.png", "\xee\xf8\xe9\xed"},
      {1256, "أحمد.png", "\xc3\xcd\xe3\xcf"},
      {1257, "Šarūnas.png", "\xf0" "AR\xdbNAS"},            // "šARŪNAS"
      {1258, "Việt.png", "VI\xca\xf2T"},                   // "VIỆT": "Ê" and a combining dot below
  };
  for (const Case& c : cases) {
    const std::string path = Touch("game/Picture/" + std::to_string(c.page) + "/" + c.file);
    TCodePage page(c.page);
    const TResourceFinder finder(Game(), "", &page);
    EXPECT_EQ(finder.FindResourceFile(std::to_string(c.page) + "\\" + c.asked, "Picture", TResourceKind::Images), path)
        << c.page;
  }
}

// A file stored under the raw page bytes is found as it is, and a 0x5C trail byte inside a
// double-byte character is not taken as a folder separator.
TEST_F(ResourceFinderTest, RawNamesAndTrailBackslashes) {
  // An unpacker that kept the bytes: the stored name is found as it is.
  const std::string raw = Touch("game/CharSet/\x97\x45\x8e\xd2.png");
  // "表" ends in 0x5C, which is no folder delimiter inside the character.
  const std::string table = Touch("game/Picture/表.png");
  TCodePage page(932);
  const TResourceFinder finder(Game(), "", &page);
  EXPECT_EQ(finder.FindResourceFile("\x97\x45\x8e\xd2", "CharSet", TResourceKind::Images), raw);
  EXPECT_EQ(finder.FindResourceFile("\x95\x5c", "Picture", TResourceKind::Images), table);
  // The message of a name found nowhere shows it in UTF-8.
  try {
    finder.RequireResourceFile("\x95\x5c\x8e\xa6", "System", TResourceKind::Images);
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("System/表示"), std::string::npos) << e.what();
  }
}

TEST_F(ResourceFinderTest, FileHelpers) {
  const std::string riff = Touch("a.wav", "RIFF....WAVE");
  const std::string midi = Touch("a.mid", "MThd");
  const std::string tiny = Touch("b.wav", "RIF");
  // A RIFF file needs more than the three bytes of "RIF"; a MIDI header and a missing file also
  // give false.
  EXPECT_TRUE(IsRiffFile(riff));
  EXPECT_FALSE(IsRiffFile(midi));
  EXPECT_FALSE(IsRiffFile(tiny));
  EXPECT_FALSE(IsRiffFile((root_ / "missing").string()));

  // Both bounds are inclusive: values outside are pinned to the nearest bound, values inside pass
  // through.
  EXPECT_EQ(Clamp(-5, 0, 10), 0);
  EXPECT_EQ(Clamp(15, 0, 10), 10);
  EXPECT_EQ(Clamp(7, 0, 10), 7);
  EXPECT_TRUE(IsLetter('a') && IsLetter('Z'));
  // Only ASCII letters count: '[' and '`' sit right after 'Z' and right before 'a', and the high
  // byte 0xC1 is rejected.
  EXPECT_FALSE(IsLetter('0') || IsLetter('[') || IsLetter(0xC1) || IsLetter('`'));
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is kept only if the variable was set, so the destructor can tell "unset" from
    // "set to empty".
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // Restores the saved value, or removes the variable if it had none before.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

private:
  // Only the pointer is kept, so the name string must outlive the object.
  const char* name_;
  std::optional<std::string> old_;
};

// DocumentsFolder reads user-dirs.dirs under XDG_CONFIG_HOME and takes a named folder only once it
// exists. The order is documents, then desktop, then HOME itself, each with a trailing slash.
TEST_F(ResourceFinderTest, DocumentsAndTempFolders) {
  const std::string home = (root_ / "home").string();
  fs::create_directories(home);
  ScopedEnv homeEnv("HOME", home);
  ScopedEnv config("XDG_CONFIG_HOME", home + "/.config");
  EXPECT_EQ(DocumentsFolder(), home + "/");  // no user directories file
  Touch("home/.config/user-dirs.dirs",
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  EXPECT_EQ(DocumentsFolder(), home + "/");  // named folders that do not exist
  fs::create_directories(home + "/Desk");
  EXPECT_EQ(DocumentsFolder(), home + "/Desk/");
  fs::create_directories(home + "/Docs");
  EXPECT_EQ(DocumentsFolder(), home + "/Docs/");

  // Screenshots: the pictures folder, else the documents folder.
  EXPECT_EQ(PicturesFolder(), home + "/Docs/");
  Touch("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pics\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  EXPECT_EQ(PicturesFolder(), home + "/Docs/");  // named but not there
  fs::create_directories(home + "/Pics");
  EXPECT_EQ(PicturesFolder(), home + "/Pics/");

  // TempFolder uses TMPDIR and adds a trailing slash.
  ScopedEnv tmp("TMPDIR", "/var/tmp");
  EXPECT_EQ(TempFolder(), "/var/tmp/");
}

}  // namespace
}  // namespace kestel
