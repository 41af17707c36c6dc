// Whole game folders whose texts stand in code-page bytes, written with our own writers, to test
// finding the page from everything an author writes: the database, the map tree, and map units
// whose events show messages and choices. Three games stand for games that used to be read in
// the wrong page: a German game in 1252 whose database keeps a Japanese editor's default battle
// messages in 932, a Hungarian game in 1250 whose ő and ű appear only in map messages, and a
// Korean game in 949 with little text (and the same Japanese defaults).
#pragma once

#include <string>
#include <vector>

#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "interpreter/EventCode.h"
#include "support/LanguageSamples.h"

namespace kestel::testing {

// One event's words: a message (its lines) and the choices after it, if any.
struct TextEvent {
  std::vector<std::string> lines;
  std::vector<std::string> choices;
};

// A game's texts in UTF-8, written in `page` (the author's) and `defaultsPage` (the editor's).
struct TextGame {
  const char* name;
  int page;
  std::vector<std::string> actors, items, skills, maps;
  std::vector<std::vector<TextEvent>> mapEvents;  // per map, one event each
  int defaultsPage = 0;  // 0: the editor's fields stay empty
  std::vector<std::string> battleWords, skillMessages, conditionMessages;
};

// Battle and menu words, skill-use and condition messages as a Japanese editor might fill a new
// game with them: dozens of strings that an author who never opens those pages leaves as they are.
inline const std::vector<std::string>& JapaneseBattleWords() {
  static const std::vector<std::string> words = {
      "が出現！", "は先手を取った！", "は逃げ出した！", "は逃げられなかった！", "の勝利！",
      "の経験値を獲得！", "のお金を手に入れた！", "を手に入れた！", "は全滅した…", "の攻撃！",
      "会心の一撃！", "痛恨の一撃！", "攻撃は外れた！", "のダメージを受けた！", "にダメージを与えた！",
      "の体力が回復した！", "は倒れた！", "はかわした！", "は身を守っている", "は様子を見ている",
      "のレベルが上がった！", "を覚えた！", "に効かなかった！", "は力尽きた", "戦う", "逃げる",
      "自動戦闘", "アイテム", "特技", "装備", "セーブ", "ゲーム終了", "ニューゲーム", "コンティニュー",
      "いらっしゃいませ", "何を買いますか？", "何を売りますか？", "ありがとうございました",
      "お泊まりですか？", "一晩", "ゴールドになります", "ゆっくりお休みください", "所持数", "現在の装備",
  };
  return words;
}
inline const std::vector<std::string>& JapaneseSkillMessages() {
  static const std::vector<std::string> messages = {
      "は炎の呪文を唱えた！", "は氷の呪文を唱えた！", "は雷を呼んだ！", "は癒しの光を放った！",
      "は毒を消し去った！", "は力をためている", "は大地を揺らした！", "は風の刃を放った！",
      "は祈りを捧げた！", "は眠りの歌を歌った！", "は守りの壁を作った！", "は素早く動いた！",
  };
  return messages;
}
inline const std::vector<std::string>& JapaneseConditionMessages() {
  static const std::vector<std::string> messages = {
      "は毒に侵された！", "は毒に苦しんでいる", "の毒が消えた", "は眠ってしまった！", "は眠っている",
      "は目を覚ました", "は混乱した！", "は混乱している", "は正気に戻った", "は麻痺した！",
      "は動けない", "の麻痺が解けた", "は沈黙した！", "は呪文を唱えられない", "の沈黙が解けた",
  };
  return messages;
}

inline const std::vector<TextGame>& TextGames() {
  static const std::vector<TextGame> games = {
      {"German with Japanese defaults", 1252,
       {"Jürgen", "Käthe", "Lukas", "Grete"},
       {"Heiltrank", "Großer Heiltrank", "Gegengift", "Kupferschwert", "Lederrüstung", "Holzschild"},
       {"Feuerball", "Heilung", "Blitzschlag"},
       {"Weißdorf", "Dunkler Wald", "Burg Falkenstein"},
       {{{{"Willkommen in Weißdorf!", "Hier ist es ruhig, seit der Drache fort ist."}, {}},
         {{"Der Schmied wohnt hinter dem Brunnen.", "Er verkauft gute Schwerter."}, {}},
         {{"Möchtest du hier übernachten?"}, {"Ja", "Nein"}}},
        {{{"Im Wald leben gefährliche Wölfe.", "Sei vorsichtig!"}, {}},
         {{"Die Brücke ist eingestürzt.", "Du musst einen anderen Weg finden."}, {}}},
        {{{"Halt! Wer bist du?", "Niemand betritt die Burg ohne Erlaubnis."}, {"Ich bin ein Freund", "Geh zur Seite"}},
         {{"Der König erwartet dich schon.", "Geh die Treppe hinauf."}, {}}}},
       932, JapaneseBattleWords(), JapaneseSkillMessages(), JapaneseConditionMessages()},
      {"Hungarian, accents only in map messages", 1250,
       {"Bence", "Zsofi"}, {"Kard", "Pajzs", "Gyogyital"}, {"Tuzgolyo"}, {"Falu", "Erdo"},
       {{{{"Üdvözöllek a faluban, idegen!", "A kovács a kút mögött lakik."}, {}},
         {{"Szeretnél itt megszállni?", "Egy éjszaka húsz aranyba kerül."}, {"Igen", "Nem"}},
         {{"Hű, de erős vagy!", "Köszönöm a segítséget."}, {}}},
        {{{"Vigyázz, az erdőben farkasok élnek.", "Ne menj be éjjel!"}, {}},
         {{"A király már vár rád.", "Menj fel a lépcsőn."}, {}}}},
       1250, {"Fight", "Run", "Items", "Save", "Quit"}, {" casts a spell!"}, {" is poisoned!"}},
      {"Korean with little text and Japanese defaults", 949,
       {"민수"}, {"약초"}, {}, {"마을"}, {{{{"안녕하세요!"}, {}}}},
       932, JapaneseBattleWords(), JapaneseSkillMessages(), JapaneseConditionMessages()},
  };
  return games;
}

// Writes `game` into `folder` (ending with '/'): KESTEL.ldb, KESTEL.lmt and Map0001.lmu, ...
inline void WriteTextGame(const std::string& folder, const TextGame& game) {
  auto own = [&](const std::string& t) { return EncodeIn(game.page, t); };
  auto editors = [&](const std::string& t) { return EncodeIn(game.defaultsPage, t); };
  TLcfGameDatabase db;
  db.ClearAll();
  for (size_t i = 0; i < game.actors.size(); ++i) db.Actors.FindOrCreate(int32_t(i + 1)).Name = own(game.actors[i]);
  for (size_t i = 0; i < game.items.size(); ++i) db.Items.FindOrCreate(int32_t(i + 1)).Name = own(game.items[i]);
  for (size_t i = 0; i < game.skills.size(); ++i) db.Skills.FindOrCreate(int32_t(i + 1)).Name = own(game.skills[i]);
  if (game.defaultsPage) {
    size_t next = 0;
    for (const TFieldRow& row : TLcfVocabulary::kSchema.Rows)
      if (next < game.battleWords.size()) db.Vocabulary.SetText(row.Chunk, editors(game.battleWords[next++]));
    for (size_t i = 0; i < game.skillMessages.size(); ++i) {
      TLcfSkillItem& skill = db.Skills.FindOrCreate(int32_t(i + 1));
      skill.UseMessage1 = editors(game.skillMessages[i]);
      skill.UseMessage2 = editors(game.skillMessages[(i + 1) % game.skillMessages.size()]);
    }
    for (size_t i = 0; i < game.conditionMessages.size(); ++i) {
      TLcfStatusItem& condition = db.Conditions.FindOrCreate(int32_t(i / 3 + 1));
      std::string* message[] = {&condition.ActorMessage, &condition.AlreadyMessage, &condition.RecoveryMessage};
      *message[i % 3] = editors(game.conditionMessages[i]);
    }
  }
  db.SaveToFile(folder + TLcfGameDatabase::kFileName);

  TLcfMapIndex tree;
  tree.FindOrCreate(0).Kind = static_cast<uint8_t>(TMapKind::Root);
  tree.TreeOrder = {0};
  for (size_t m = 0; m < game.maps.size(); ++m) {
    const int32_t id = int32_t(m + 1);
    TLcfMapIndexItem& entry = tree.FindOrCreate(id);
    entry.Kind = static_cast<uint8_t>(TMapKind::Map);
    entry.Name = own(game.maps[m]);
    tree.TreeOrder.push_back(id);
    TLcfMap unit(id);
    unit.FitLayers();
    const std::vector<TextEvent> none;
    const std::vector<TextEvent>& events = m < game.mapEvents.size() ? game.mapEvents[m] : none;
    for (size_t e = 0; e < events.size(); ++e) {
      TLcfEventItem& event = unit.Events.FindOrCreate(int32_t(e + 1));
      event.Name = "EV" + std::to_string(e + 1);
      event.X = int32_t(e);
      TLcfEventScriptList& script = event.Pages.Get(1).Script;
      script.Clear();
      const std::vector<std::string>& lines = events[e].lines;
      for (size_t l = 0; l < lines.size(); ++l)
        script.Add({CodeNumber(l == 0 ? EventCode::ShowMessage : EventCode::MessageLine), 0, own(lines[l]), {}});
      if (!events[e].choices.empty()) {
        script.Add({CodeNumber(EventCode::ShowChoices), 0, "", {0}});
        for (size_t c = 0; c < events[e].choices.size(); ++c) {
          script.Add({CodeNumber(EventCode::ChoiceCase), 0, own(events[e].choices[c]), {int32_t(c)}});
          script.Add({});
        }
        script.Add({CodeNumber(EventCode::ChoicesEnd), 0, "", {}});
      }
      script.Add({});
    }
    unit.SaveToFile(folder + TLcfMap::FileName(id));
  }
  tree.StartPosition.PartyMapID = 1;
  tree.SaveToFile(folder + TLcfMapIndex::kFileName);
}

}  // namespace kestel::testing
