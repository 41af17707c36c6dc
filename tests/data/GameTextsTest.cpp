// The game's texts as the code page is found from them: every string of the database and the
// map tree, read from generated games written in each code page.
#include "data/GameTexts.h"

#include <gtest/gtest.h>

#include "DataFixtures.h"
#include "common/CodePageGuess.h"
#include "data/DataBaseObj.h"
#include "data/LD_MapTree.h"
#include "support/LanguageSamples.h"

namespace kestel {
namespace {

using namespace kestel::testing;

// A game folder whose database and map tree hold `sample`'s texts in its code page.
void WriteGame(const ScratchFolder& folder, const LanguageSample& sample) {
  TLcfGameDatabase db;
  db.ClearAll();
  auto enc = [&](const std::string& t) { return EncodeIn(sample.page, t); };
  for (size_t i = 0; i < sample.actors.size(); ++i) db.Actors.FindOrCreate(int32_t(i + 1)).Name = enc(sample.actors[i]);
  for (size_t i = 0; i < sample.items.size(); ++i) db.Items.FindOrCreate(int32_t(i + 1)).Name = enc(sample.items[i]);
  for (size_t i = 0; i < sample.skills.size(); ++i) db.Skills.FindOrCreate(int32_t(i + 1)).Name = enc(sample.skills[i]);
  // Battle and menu words sit in the vocabulary's chunks from 0x65 on.
  for (size_t i = 0; i < sample.vocabulary.size(); ++i) db.Vocabulary.SetText(int(0x65 + i), enc(sample.vocabulary[i]));
  db.SaveToFile(folder.Path() + TLcfGameDatabase::kFileName);
  TLcfMapIndex tree;
  tree.FindOrCreate(0).Kind = 0;
  for (size_t i = 0; i < sample.maps.size(); ++i) {
    auto& map = tree.FindOrCreate(int32_t(i + 1));
    map.Kind = 1;
    map.Name = enc(sample.maps[i]);
  }
  tree.TreeOrder = {0, 1, 2};
  tree.SaveToFile(folder.Path() + TLcfMapIndex::kFileName);
}

TEST(GameTexts, GatherNamesVocabularyAndMapNames) {
  ScratchFolder folder;
  const LanguageSample& korean = LanguageSamples()[3];
  ASSERT_EQ(korean.page, 949);
  WriteGame(folder, korean);
  const std::vector<std::string> texts = ReadGameTexts(folder.Path());
  for (const std::string& expected :
       {EncodeIn(949, "철수"), EncodeIn(949, "구리 검"), EncodeIn(949, "게임 종료"), EncodeIn(949, "동굴")})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end());
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string()), 0) << "empty fields are left out";
}

TEST(GameTexts, GeneratedGamesInEveryCodePageAreDetected) {
  for (const LanguageSample& sample : LanguageSamples()) {
    ScratchFolder folder;
    WriteGame(folder, sample);
    const TCodePageChoice choice = DetectCodePage(ReadGameTexts(folder.Path()));
    EXPECT_EQ(choice.Number, sample.page) << choice.Describe();
  }
}

TEST(GameTexts, AsciiOnlyGameAndMissingFilesGive932) {
  ScratchFolder folder;
  LanguageSample ascii{1252, {"Alex", "Brian"}, {"Herb", "Copper Sword"}, {"Heal"}, {"Fight", "Escape"}, {"Town"}};
  WriteGame(folder, ascii);
  EXPECT_EQ(DetectCodePage(ReadGameTexts(folder.Path())).Number, 932);
  ScratchFolder empty;
  EXPECT_TRUE(ReadGameTexts(empty.Path()).empty());
  empty.Write(TLcfGameDatabase::kFileName, Bytes{'x'});  // unreadable: nothing, no error
  EXPECT_TRUE(ReadGameTexts(empty.Path()).empty());
}

}  // namespace
}  // namespace kestel
