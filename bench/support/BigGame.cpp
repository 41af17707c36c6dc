/*
 * Writes a deterministic game folder for benchmarks: a database, one map file per map ID and a map
 * tree. All random choices come from one TSequence that WriteBigGame creates and passes down, so
 * the order of calls (database first, then each map in ID order interleaved with its tree entry)
 * fixes every byte. Text is written as UTF-8 in source and converted once per list through iconv,
 * with the author's words going to 1252 and the editor's words to 932. Each writer saves its file,
 * then reads the size back from disk into the shared TBigGameSize.
 */
#include "support/BigGame.h"

#include <iconv.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "common/FileUtils.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "interpreter/EventCode.h"

namespace kestel::bench {
namespace {

// The same numbers on every run.
class TSequence {
public:
  // Three shift-and-xor steps advance the 32-bit state; the remainder maps it onto 0..n-1, so a
  // fixed start state gives the same sequence on every run.
  int Below(int n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<int>(state_ % static_cast<uint32_t>(n));
  }
  template <typename T>
  const T& Pick(const std::vector<T>& list) { return list[static_cast<size_t>(Below(static_cast<int>(list.size())))]; }

private:
  uint32_t state_ = 2463534242u;
};

std::string Encode(int page, const std::string& utf8) {
  // iconv names the target "CP" plus the number, for example "CP932"; a missing converter throws
  // instead of returning garbage.
  iconv_t cd = iconv_open(("CP" + std::to_string(page)).c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no converter for " + std::to_string(page));
  // Room for twice the input plus slack; a shortfall or an unconvertible character makes iconv
  // fail and the call throws.
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  char* o = out.data();
  size_t inLeft = utf8.size(), outLeft = out.size();
  const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) throw std::runtime_error("cannot write \"" + utf8 + "\" in " + std::to_string(page));
  // Trims to the bytes actually written: "König" is 6 bytes in UTF-8 and 5 in 1252.
  out.resize(out.size() - outLeft);
  return out;
}

std::vector<std::string> EncodeAll(int page, const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& t : utf8) out.push_back(Encode(page, t));
  return out;
}

// The author's German, a word at a time.
const std::vector<std::string>& Words() {
  // Converted on the first call only; later calls and every Pick share this one vector.
  static const std::vector<std::string> words = EncodeAll(1252, {
      "der", "die", "das", "und", "ist", "nicht", "ein", "zu", "mit", "dem", "Weg", "Dorf", "König",
      "Schlüssel", "Höhle", "Brücke", "Wald", "Drache", "Schwert", "Gold", "heute", "morgen", "schön",
      "groß", "weiß", "müde", "für", "über", "hinter", "vor", "Tür", "Burg", "Händler", "Mädchen", "Bär",
      "Wölfe", "Straße", "Fluss", "Berg", "gefährlich", "freundlich", "Hilfe", "danke", "bitte", "warum",
      "wo", "wer", "hier", "dort", "gehen", "kommen", "finden", "kaufen", "verkaufen", "kämpfen",
      "schlafen", "Nacht", "Tag", "alte", "neue", "Krieger", "Zauberin", "Gasthaus", "Schmied",
  });
  return words;
}

// A Japanese editor's battle words and messages, left as it wrote them.
const std::vector<std::string>& EditorWords() {
  static const std::vector<std::string> words = EncodeAll(932, {
      "が出現！", "は先手を取った！", "は逃げ出した！", "は逃げられなかった！", "の勝利！", "の経験値を獲得！",
      "のお金を手に入れた！", "を手に入れた！", "は全滅した…", "の攻撃！", "会心の一撃！", "攻撃は外れた！",
      "のダメージを受けた！", "の体力が回復した！", "は倒れた！", "はかわした！", "は身を守っている",
      "のレベルが上がった！", "を覚えた！", "に効かなかった！", "戦う", "逃げる", "アイテム", "特技", "装備",
      "セーブ", "ゲーム終了", "いらっしゃいませ", "何を買いますか？", "ありがとうございました",
      "は炎の呪文を唱えた！", "は癒しの光を放った！", "は毒に侵された！", "の毒が消えた", "は眠ってしまった！",
  });
  return words;
}

std::string Sentence(TSequence& seq, int words) {
  std::string s;
  // Joins the words with single spaces and no leading space, for example "der Weg Gold" followed
  // by "!" from the endings.
  for (int i = 0; i < words; ++i) s += (i ? " " : "") + seq.Pick(Words());
  static const std::vector<std::string> ends = {".", "!", "?", "..."};
  return s + seq.Pick(ends);
}

std::string Name(TSequence& seq, const char* prefix, int id) {
  // The prefix carries its own trailing space, so Name(seq, "Held ", 7) gives something like "Gold
  // Held 7".
  return seq.Pick(Words()) + " " + prefix + std::to_string(id);
}

using enum EventCode;

TLcfEventScriptLine Line(EventCode code, int indent, std::string text = "", std::vector<int32_t> params = {}) {
  return {CodeNumber(code), indent, std::move(text), std::move(params)};
}

// An event's script: messages of a few lines, now and then choices, switches and a sound.
int AddScript(TSequence& seq, TLcfEventScriptList& script) {
  // Clearing first lets a record's existing script be refilled without keeping old lines.
  script.Clear();
  const int messages = 1 + seq.Below(3);
  for (int m = 0; m < messages; ++m) {
    // 1 to 3 messages of 1 to 4 lines each. The first line of each message is a ShowMessage and
    // the rest continue it.
    const int lines = 1 + seq.Below(4);
    for (int l = 0; l < lines; ++l)
      script.Add(Line(l == 0 ? ShowMessage : MessageLine, 0, Sentence(seq, 3 + seq.Below(6))));
    // One message in four gets a choice block of 2 or 3 cases. Each case holds an indented
    // ControlSwitches line, whose second parameter is drawn from 1 to 2000, and is closed by its
    // own indented EndOfScript.
    if (seq.Below(4) == 0) {
      script.Add(Line(ShowChoices, 0, "", {0}));
      const int choices = 2 + seq.Below(2);
      for (int c = 0; c < choices; ++c) {
        script.Add(Line(ChoiceCase, 0, Sentence(seq, 1 + seq.Below(2)), {c}));
        script.Add(Line(ControlSwitches, 1, "", {0, 1 + seq.Below(2000), 0, c % 2}));
        script.Add(Line(EndOfScript, 1));
      }
      script.Add(Line(ChoicesEnd, 0));
    }
    if (seq.Below(3) == 0) script.Add(Line(PlaySound, 0, "Cursor1", {100, 100, 50}));
    if (seq.Below(3) == 0) script.Add(Line(ControlVariables, 0, "", {0, 1 + seq.Below(2000), 0, 1, 0, 1, 0}));
  }
  // The closing EndOfScript is counted too, so the smallest script has 3 lines.
  script.Add(Line(EndOfScript, 0));
  return script.Count();
}

void WriteDatabase(TSequence& seq, const std::string& folder, TBigGameSize& size) {
  TLcfGameDatabase db;
  // Starts from an empty database so that only the records below end up in the file.
  db.ClearAll();
  const auto& editor = EditorWords();
  for (int i = 1; i <= 100; ++i) {
    TLcfPlayerItem& a = db.Actors.FindOrCreate(i);
    a.Name = Name(seq, "Held ", i);
    a.Title = seq.Pick(Words());
    a.CharSetName = "Actor" + std::to_string(i % 8);
  }
  for (int i = 1; i <= 600; ++i) {
    TLcfSkillItem& s = db.Skills.FindOrCreate(i);
    s.Name = Name(seq, "Zauber ", i);
    s.Description = Sentence(seq, 4);
    s.UseMessage1 = seq.Pick(editor);
    s.UseMessage2 = seq.Pick(editor);
  }
  for (int i = 1; i <= 1600; ++i) {
    TLcfItemItem& item = db.Items.FindOrCreate(i);
    item.Name = Name(seq, "Ding ", i);
    item.Description = Sentence(seq, 5);
  }
  for (int i = 1; i <= 800; ++i) {
    TLcfMonsterItem& m = db.Monsters.FindOrCreate(i);
    m.Name = Name(seq, "Monster ", i);
    m.GraphicName = "Monster" + std::to_string(i % 40);
    db.MonGroups.FindOrCreate(i).Name = m.Name + " x2";
  }
  for (int i = 1; i <= 200; ++i) db.Animations.FindOrCreate(i).Name = seq.Pick(editor);
  for (int i = 1; i <= 20; ++i) {
    // FindOrCreate on the same ID returns the same record, so the three fields land on one
    // condition.
    db.Conditions.FindOrCreate(i).Name = seq.Pick(editor);
    db.Conditions.FindOrCreate(i).ActorMessage = seq.Pick(editor);
    db.Conditions.FindOrCreate(i).RecoveryMessage = seq.Pick(editor);
    db.Attributes.FindOrCreate(i).Name = seq.Pick(editor);
    db.Terrains.FindOrCreate(i).Name = seq.Pick(editor);
    db.ChipSets.FindOrCreate(i).Name = seq.Pick(editor);
  }
  // Every vocabulary entry named by the schema gets an editor phrase.
  for (const TFieldRow& row : TLcfVocabulary::kSchema.Rows) db.Vocabulary.SetText(row.Chunk, seq.Pick(editor));
  for (int i = 1; i <= 2500; ++i) {
    db.Switches.FindOrCreate(i).Name = "Schalter " + std::to_string(i);
    db.Variables.FindOrCreate(i).Name = "Variable " + std::to_string(i);
  }
  for (int i = 1; i <= 680; ++i) {
    TLcfCommonEventItem& ce = db.CommonEvents.FindOrCreate(i);
    ce.Name = Name(seq, "Ereignis ", i);
    size.ScriptLines += AddScript(seq, ce.Script);
  }
  db.SaveToFile(folder + TLcfGameDatabase::kFileName);
  // Reads the size from the saved file, not from memory, so it reports what was actually written.
  size.DatabaseBytes = static_cast<int64_t>(std::filesystem::file_size(folder + TLcfGameDatabase::kFileName));
}

void WriteMap(TSequence& seq, const std::string& folder, int id, bool large, TBigGameSize& size) {
  TLcfMap map(id);
  // Below(61) yields 0..60, so small maps range from 20 x 15 up to 80 x 60.
  map.Width = large ? 500 : 20 + seq.Below(61);
  map.Height = large ? 500 : 15 + seq.Below(46);
  // Must follow setting Width and Height so that the layers are sized before the cell loop writes
  // into them.
  map.FitLayers();
  for (size_t c = 0; c < map.Lower.Cells.size(); ++c) map.Lower.Cells[c] = static_cast<uint16_t>(5000 + c % 48);
  const int events = large ? 40 : 3 + seq.Below(6);
  for (int e = 1; e <= events; ++e) {
    TLcfEventItem& event = map.Events.FindOrCreate(e);
    // Half the names are zero-padded IDs: event 3 gives "10003", then "0003" after substr, then
    // "EV0003".
    event.Name = seq.Below(2) ? "EV" + std::to_string(10000 + e).substr(1) : seq.Pick(Words());
    event.X = seq.Below(map.Width);
    event.Y = seq.Below(map.Height);
    const int pages = 1 + seq.Below(2);
    for (int p = 1; p <= pages; ++p) {
      TLcfEventPageItem& page = event.Pages.FindOrCreate(p);
      page.CharSetName = "People" + std::to_string(seq.Below(8));
      size.ScriptLines += AddScript(seq, page.Script);
    }
    ++size.Events;
  }
  map.SaveToFile(folder + TLcfMap::FileName(id));
  size.MapBytes += static_cast<int64_t>(std::filesystem::file_size(folder + TLcfMap::FileName(id)));
  ++size.Maps;
}

}  // namespace

TBigGameSize WriteBigGame(const std::string& folder, const TBigGameOptions& options) {
  TSequence seq;
  TBigGameSize size;
  WriteDatabase(seq, folder, size);
  TLcfMapIndex tree;
  tree.FindOrCreate(0).Kind = static_cast<uint8_t>(TMapKind::Root);
  tree.TreeOrder = {0};
  // With the defaults 700 / 7 gives 100, so maps 100, 200, ... 700 are large. With more large maps
  // than maps, every is 1 and all maps are large; with none, every is 0 and no map is large.
  const int every = options.LargeMaps > 0 ? std::max(1, options.Maps / options.LargeMaps) : 0;
  for (int id = 1; id <= options.Maps; ++id) {
    TLcfMapIndexItem& entry = tree.FindOrCreate(id);
    entry.Kind = static_cast<uint8_t>(TMapKind::Map);
    // Maps 1 to 10 hang under the root (0); later ones under one of those ten.
    entry.ParentID = id > 10 ? 1 + seq.Below(10) : 0;
    entry.Name = Name(seq, "Karte ", id);
    tree.TreeOrder.push_back(id);
    WriteMap(seq, folder, id, every > 0 && id % every == 0, size);
  }
  tree.StartPosition.PartyMapID = 1;
  tree.StartPosition.PartyX = 1;
  tree.StartPosition.PartyY = 1;
  tree.SaveToFile(folder + TLcfMapIndex::kFileName);
  size.MapTreeBytes = static_cast<int64_t>(std::filesystem::file_size(folder + TLcfMapIndex::kFileName));
  return size;
}

TBenchFolder::TBenchFolder() {
  std::string templ = (std::filesystem::temp_directory_path() / "kestel-bench-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so the string holds the created path afterwards.
  if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a folder under the temp folder");
  path_ = templ + "/";
}

TBenchFolder::~TBenchFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace kestel::bench
