// The game's texts as the code page is found from them: every string of the database, the map
// tree and the map units in two tiers (the author's own, the editor's defaults), read from
// generated games written in each code page.
#include "data/GameTexts.h"

#include <gtest/gtest.h>

#include "DataFixtures.h"
#include "common/CodePageGuess.h"
#include "data/DataBaseObj.h"
#include "data/LD_MapTree.h"
#include "data/GameCodePage.h"
#include "data/LD_Map.h"
#include "support/LanguageSamples.h"
#include "support/TempDir.h"
#include "support/TextGames.h"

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
  const TGameTexts read = ReadGameTexts(folder.Path());
  std::vector<std::string> texts = read.Own;
  texts.insert(texts.end(), read.EditorDefaults.begin(), read.EditorDefaults.end());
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
  EXPECT_FALSE(ReadGameTexts(empty.Path()).DatabaseRead);
  empty.Write(TLcfGameDatabase::kFileName, Bytes{'x'});  // unreadable: nothing, no error
  const TGameTexts unreadable = ReadGameTexts(empty.Path());
  EXPECT_FALSE(unreadable.DatabaseRead);
  EXPECT_EQ(unreadable.OwnRead[0].Texts + unreadable.DefaultsRead.Texts, 0);
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(GameTexts, ScriptsGiveTheirMessagesChoicesAndNamesAsTheAuthorsText) {
  const std::string e = "\xE9";  // a byte beyond ASCII, so the text is kept
  auto line = [&](EventCode code, const std::string& text) { return TLcfEventScriptLine{CodeNumber(code), 0, text + e, {}}; };
  TLcfMap map;
  TLcfEventItem& event = map.Events.FindOrCreate(1);
  event.Name = "Smith" + e;
  TLcfEventPageItem& page = event.Pages.Get(1);
  page.CharSetName = "People" + e;
  for (const TLcfEventScriptLine& l :
       {line(EventCode::ShowMessage, "Hello"), line(EventCode::MessageLine, "there"),
        line(EventCode::ChoiceCase, "Yes"), line(EventCode::ChangeActorName, "Ren"),
        line(EventCode::ChangeActorTitle, "Smith's son"), line(EventCode::Comment, "TODO"),
        line(EventCode::CommentLine, "later"), line(EventCode::PlayMusic, "Town"),
        line(EventCode::ShowPicture, "Sign")})
    page.Script.Add(l);
  page.Script.Add({});
  TGameTexts texts;
  AppendTexts(map, TTextSource::Maps, texts);
  for (const char* own : {"Smith", "Hello", "there", "Yes", "Ren", "Smith's son"})
    EXPECT_TRUE(Holds(texts.Own, own + e)) << own;
  for (const char* editors : {"People", "Town", "Sign"}) EXPECT_TRUE(Holds(texts.EditorDefaults, editors + e)) << editors;
  // Comments are never shown: left out of both tiers.
  EXPECT_EQ(texts.Own.size() + texts.EditorDefaults.size(), 9u);
  EXPECT_EQ(texts.OwnRead[size_t(TTextSource::Maps)].Texts, 6);
  EXPECT_EQ(texts.DefaultsRead.Texts, 3);

  // The database's scripts (common events, troops' battle pages) are the author's text too;
  // ASCII-only texts are counted but not kept.
  TLcfGameDatabase db;
  db.ClearAll();
  db.CommonEvents.Get(1).Script.Add(line(EventCode::ShowMessage, "Common"));
  db.MonGroups.Get(1).BattlePages.Get(1).Script.Add(line(EventCode::ShowMessage, "Battle"));
  db.Skills.Get(1).UseMessage1 = "casts" + e;
  db.Items.Get(1).Name = "Potion";
  TGameTexts fromDb;
  for (const TDatabaseTable& table : TLcfGameDatabase::Tables())
    AppendTexts(table.Table(db), TTextSource::Database, fromDb);
  EXPECT_TRUE(Holds(fromDb.Own, "Common" + e));
  EXPECT_TRUE(Holds(fromDb.Own, "Battle" + e));
  EXPECT_TRUE(Holds(fromDb.EditorDefaults, "casts" + e));
  EXPECT_FALSE(Holds(fromDb.Own, "Potion"));
  EXPECT_EQ(fromDb.OwnRead[size_t(TTextSource::Database)].Texts, 3);
}

TEST(GameTexts, TheAuthorsOwnTextDecidesOverTheEditorsUntranslatedDefaults) {
  TempDir cache;
  ScopedEnv xdg("XDG_CACHE_HOME", cache.Path().c_str());
  for (const TextGame& game : TextGames()) {
    SCOPED_TRACE(game.name);
    ScratchFolder folder;
    WriteTextGame(folder.Path(), game);
    const TGameTexts texts = ReadGameTexts(folder.Path());
    const TCodePageChoice choice = DetectCodePage(texts);
    std::string details;
    for (const std::string& d : choice.Details) details += "\n  " + d;
    EXPECT_EQ(choice.Number, game.page) << choice.Describe() << details;
    EXPECT_EQ(texts.MapFiles, int(game.maps.size()));
    // The function the player's start and kestel-data ask agrees.
    EXPECT_EQ(DetectGameCodePage(folder.Path()).Number, game.page);
    if (game.defaultsPage == 932) {
      // Counted alike with the author's text, the defaults would have won: the fault the tiers mend.
      std::vector<std::string> all = texts.Own;
      all.insert(all.end(), texts.EditorDefaults.begin(), texts.EditorDefaults.end());
      EXPECT_EQ(DetectCodePage(all).Number, 932);
    }
  }
  // Without its map messages the Hungarian game is all ASCII, and read as the default.
  const TextGame& hungarian = TextGames()[1];
  ScratchFolder folder;
  WriteTextGame(folder.Path(), hungarian);
  for (const std::string& name : TLcfMap::FilesIn(folder.Path())) std::remove((folder.Path() + name).c_str());
  EXPECT_EQ(DetectCodePage(ReadGameTexts(folder.Path())).Number, 932);
}

}  // namespace
}  // namespace kestel
