// Name matching without regard to case, as game folders made on a case-blind system need it.
#include "common/FileUtils.h"

#include <gtest/gtest.h>

#include "common/Error.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

TEST(FileUtils, NamesMatchWithoutCaseInEveryCasedScript) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"Hero1.png", "HERO1.PNG", true},
      {"Épée.png", "épée.PNG", true},             // Latin-1
      {"Łódź", "łÓDŹ", true},                     // Latin Extended-A, both parities
      {"Şövalye", "şÖVALYE", true},
      {"İzmir", "izmir", true},                   // Turkish dotted capital I
      {"Người", "NGƯỜI", true},                   // Vietnamese horn letters and Extended Additional
      {"Ήρωας", "ήρωασ", true},                   // Greek, tonos and final sigma
      {"Герой", "гЕРОЙ", true},                   // Cyrillic
      {"Ёлка", "ёлка", true},
      {"Ґанок", "ґанок", true},
      {"ＡＢＣ", "ａｂｃ", true},                 // full-width Latin
      {"勇者", "勇者", true},
      {"勇者", "勇老", false},
      {"Straße", "STRASSE", false},              // no expansion, as the file system does not
      {"Герой", "Геро", false},
      {"a\xe9", "A\xe9", true},                  // bytes that are no UTF-8 still compare exactly
      {"a\xe9", "a\xc9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameNameNoCase(c.a, c.b), c.same) << c.a << " / " << c.b;
  EXPECT_EQ(FoldCase(U'Ÿ'), U'ÿ');
  EXPECT_EQ(FoldCase(U'×'), U'×');
  EXPECT_EQ(FoldCase(U'ß'), U'ß');
}

TEST(FileUtils, ReadingAFolderSaysItIsOne) {
  testing::TempDir dir;
  dir.Write("Title/Title.png", "x");
  try {
    ReadFileBytes(dir.File("Title"));
    FAIL() << "a folder read as a file";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Message(), "read error: this is a folder, not a file");
    EXPECT_EQ(e.Path(), dir.File("Title"));
  }
  EXPECT_EQ(ReadFileBytes(dir.File("Title/Title.png")), std::vector<uint8_t>{'x'});
}

}  // namespace
}  // namespace kestel
