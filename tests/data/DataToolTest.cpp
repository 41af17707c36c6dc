// kestel-data: JSON shape, byte-exact round trips, kept chunks, code pages and errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "BuildConfig.h"
#include "TextCodec.h"
#include "DataFixtures.h"
#include "DataJson.h"
#include "Json.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "data/SaveData.h"
#include "support/TempDir.h"
#include "support/TextGames.h"

namespace kestel {
namespace {

using namespace kestel::testing;
using json::TJson;

const std::string kHero = "\x97\x45\x8E\xD2";  // "勇者" in code page 932

// Builds one database with a named field, an unnamed editor setting, a party, a test player, an
// undecodable vocabulary byte, a switch, a three-line common event and two kept chunks. Later
// tests compare built files with a fresh call, so every call must give the same bytes.
Bytes SampleDatabase() {
  TLcfGameDatabase db;
  db.System.TitleMusic.Name = kHero;
  db.System.EditorSetting81 = 3;
  db.System.SetParty({2, 5});
  db.System.TestPlayers.Add().Level = 9;
  db.Vocabulary.SetText(5, "Victory\xFF");  // a byte code page 932 does not decode
  db.Switches.FindOrCreate(2).Name = "Bridge";
  auto& ce = db.CommonEvents.FindOrCreate(1);
  ce.Name = "Start";
  ce.Script.Clear();
  ce.Script.Add({10110, 0, kHero + "!", {}});
  ce.Script.Add({10220, 1, "", {-1, 300, 7}});
  // An all-default third line, so the script holds three lines before the edit test inserts one
  // and expects four.
  ce.Script.Add({});
  db.KeptChunks.push_back({26, {1, 1, 1, 0}});  // chunks a newer editor might write
  db.KeptChunks.push_back({30, {0xAB}});
  return db.SaveToBytes();
}

// A 3 by 2 map whose six lower cells are numbered 1 to 6, plus one event page with a raw move
// route, so the dump must show a flat cell array and decoded route commands.
Bytes SampleMap() {
  TLcfMap map;
  map.Width = 3;
  map.Height = 2;
  map.FitLayers();
  map.Lower.Cells = {1, 2, 3, 4, 5, 6};
  map.LoopType = 3;
  auto& ev = map.Events.FindOrCreate(1);
  ev.Name = "Guard";
  auto& page = ev.Pages.Get(1);
  page.CharSetName = "People";
  // Raw route bytes that the dump splits into commands; the JSON test reads the second and third
  // commands back by their argument names.
  uint8_t route[] = {1, 32, 5, 35, 0, 100, 100, 50};
  page.MoveRoute.SetRoute(route, sizeof route);
  page.Condition.Flags = 1;
  TByteWriter w;
  map.SaveFile(w);
  return w.Take();
}

Bytes SampleTree() {
  TLcfMapIndex tree;
  tree.FindOrCreate(0);
  auto& m = tree.FindOrCreate(1);
  m.Name = "Town";
  m.Kind = 1;
  m.Encounters.Add().MonGroupID = 0;
  // The negative corner checks that a signed value survives the dump, where it is read back as
  // element 3.
  m.AreaRect = {1, 2, 3, -4};
  tree.TreeOrder = {0, 1};
  tree.StartPosition.PartyMapID = 1;
  TByteWriter w;
  tree.SaveFile(w);
  return w.Take();
}

// Each kind goes from bytes to a JSON value, to text, back to a value and back to bytes; the bytes
// must match the input, and both the dump and the build must report the same count of kept chunks.
TEST(DataTool, EveryKindOfFileRoundTripsByteForByte) {
  TTextCodec cp(932);
  struct Case { Bytes bytes; TDataFileKind kind; int kept; };
  // The database should report exactly its two kept chunks, 26 and 30, in both directions, while
  // the map and the tree report none.
  const Case cases[] = {
      {SampleDatabase(), TDataFileKind::Database, 2},
      {SampleMap(), TDataFileKind::MapUnit, 0},
      {SampleTree(), TDataFileKind::MapTree, 0},
  };
  for (const Case& c : cases) {
    TDumpResult dump = DumpFile(c.bytes, c.kind, cp);
    EXPECT_EQ(dump.Kept, c.kept) << KindName(c.kind);
    // Through text, as the tool does.
    TJson reparsed = json::Parse(json::Write(dump.Value));
    // Starts at -1, so the check below also shows that BuildFile wrote the count.
    int kept = -1;
    EXPECT_EQ(BuildFile(reparsed, cp, &kept), c.bytes) << KindName(c.kind);
    EXPECT_EQ(kept, c.kept);
  }
}

TEST(DataTool, JsonUsesFieldNamesChunkNumbersAndReadableScripts) {
  TTextCodec cp(932);
  TJson v = DumpFile(SampleDatabase(), TDataFileKind::Database, cp).Value;
  EXPECT_EQ(v.Get("kind")->Str(), "database");
  EXPECT_EQ(v.Get("signature")->Str(), build::kDatabaseSignature);
  const TJson& sys = *v.Get("System");
  // The code page 932 bytes come out as UTF-8 text in the JSON value.
  EXPECT_EQ(sys.Get("TitleMusic")->Get("Name")->Str(), "勇者");
  EXPECT_EQ(sys.Get("81")->Int(), 3);  // an editor setting without a name
  EXPECT_EQ(sys.Get("PartyMembers")->Array().size(), 2u);
  // The first test player added gets ID 1, and the dump writes that ID out.
  EXPECT_EQ(sys.Get("TestPlayers")->Array()[0].Get("ID")->Int(), 1);
  EXPECT_EQ(v.Get("Vocabulary")->Get("5")->Str(), "Victory\xED\xB3\xBF");  // U+DCFF
  EXPECT_NE(json::Write(v).find("Victory\\udcff"), std::string::npos);
  EXPECT_EQ(v.Get("Switches")->Array()[1].Get("Name")->Str(), "Bridge");
  // A kept chunk is keyed by its chunk number and holds its payload as hex.
  EXPECT_TRUE(v.Get("26")->Get("hex"));
  const TJson& ce = v.Get("CommonEvents")->Array()[0];
  EXPECT_EQ(ce.Get("ScriptSize"), nullptr);  // derived from the script
  // Script lines are objects with code, indent, text and params; index 1 is the second line
  // SampleDatabase added, {10220, 1, "", {-1, 300, 7}}.
  const TJson& line = ce.Get("ScriptData")->Array()[1];
  EXPECT_EQ(line.Get("code")->Int(), 10220);
  EXPECT_EQ(line.Get("indent")->Int(), 1);
  EXPECT_EQ(line.Get("params")->Array()[0].Int(), -1);
  EXPECT_EQ(ce.Get("ScriptData")->Array()[0].Get("text")->Str(), "勇者!");

  TJson map = DumpFile(SampleMap(), TDataFileKind::MapUnit, cp).Value;
  // The lower cells are listed under the chunk number 71 instead of a field name, so element 5 is
  // the sixth cell, 6.
  EXPECT_EQ(map.Get("Map")->Get("71")->Array()[5].Int(), 6);
  const TJson& route = *map.Get("Map")->Get("Events")->Array()[0].Get("Pages")->Array()[0]
                            .Get("MoveRoute")->Get("RouteData");
  EXPECT_EQ(route.Array()[1].Get("switch")->Int(), 5);
  EXPECT_EQ(route.Array()[2].Get("balance")->Int(), 50);

  TJson tree = DumpFile(SampleTree(), TDataFileKind::MapTree, cp).Value;
  EXPECT_EQ(tree.Get("Maps")->Array()[1].Get("AreaRect")->Array()[3].Int(), -4);
  EXPECT_EQ(tree.Get("TreeOrder")->Array().size(), 2u);
}

TEST(DataTool, EditedJsonBuildsWhatTheGameReads) {
  TTextCodec cp(932);
  TJson v = DumpFile(SampleDatabase(), TDataFileKind::Database, cp).Value;
  // Get returns a const pointer, so the edits cast the constness away to change the dumped value
  // in place.
  TJson& ce = v.Get("CommonEvents") ? const_cast<TJson&>(*v.Get("CommonEvents")) : v;
  TJson& script = const_cast<TJson&>(*ce.Array()[0].Get("ScriptData"));
  script.Array().insert(script.Array().begin(),
                        TJson(json::TObject{{"code", 10}, {"text", "新しい"}, {"params", json::TArray{1, 2}}}));
  const_cast<TJson&>(*v.Get("System")).Set("EditCount", 12);
  // Builds straight from the edited value, with no kept-count pointer.
  Bytes b = BuildFile(v, cp);
  TLcfGameDatabase db;
  TByteReader r(b);
  db.LoadFromStream(r);
  const auto& item = db.CommonEvents.Get(1);
  ASSERT_EQ(item.Script.Count(), 4);
  // The inserted text comes back as the code page 932 bytes the build encoded it to.
  EXPECT_EQ(item.Script.Lines(0)->Text, "\x90\x56\x82\xB5\x82\xA2");
  // The JSON carries no ScriptSize, so the build must work it out from the script data it wrote.
  EXPECT_EQ(item.ScriptSize, static_cast<int>(item.ScriptData.size()));
  EXPECT_EQ(db.System.EditCount, 12);
  // The two kept chunks still come through an edit.
  EXPECT_EQ(db.KeptChunks.size(), 2u);
}

TEST(DataTool, NonCanonicalBytesAreKeptAsHex) {
  TTextCodec cp(932);
  // Integer 5 written in two bytes, a one-byte field of length 2, unknown chunks.
  TByteWriter w;
  w.WriteString(build::kMapUnitSignature);
  // The ID-1 payload 0x80 0x05 adds a continuation byte with no value bits in front of 5, so 5
  // takes two bytes where one would do.
  Chunk(w, 1, {0x80, 0x05});
  Chunk(w, 31, {1, 1});
  Chunk(w, 99, {7});
  // Unknown chunk numbers are kept too, even one too large for four-digit keys.
  Chunk(w, 4000000000u, {});  // a chunk number of ten digits
  w.WriteByte(0);
  TDumpResult dump = DumpFile(w.Bytes(), TDataFileKind::MapUnit, cp);
  // Four chunks are kept: the two-byte integer, the over-long field and the two unknown chunks.
  EXPECT_EQ(dump.Kept, 4);
  EXPECT_EQ(dump.Value.Get("Map")->Get("ChipSetID")->Get("hex")->Str(), "8005");
  // Building straight from the dump must give back the odd encodings exactly.
  EXPECT_EQ(BuildFile(dump.Value, cp), w.Bytes());
}

TEST(DataTool, CodePagesDecodeAndEscape) {
  TTextCodec sjis(932);
  EXPECT_EQ(sjis.Decode(kHero + "A\xB1"), "勇者Aｱ");
  EXPECT_EQ(sjis.Encode("勇者Aｱ"), kHero + "A\xB1");
  // A lone lead byte, bytes that are no text of 932, and a lead byte followed by a space must each
  // be escaped on decode and restored exactly on encode.
  for (const std::string& raw : {std::string("\x81"), std::string("\x80\xA0\xFD"), std::string("\x82\x20")}) {
    EXPECT_EQ(sjis.Encode(sjis.Decode(raw)), raw);
  }
  // A character that code page 932 cannot hold makes Encode throw instead of writing something
  // else.
  EXPECT_THROW(sjis.Encode("é"), Error);
  TTextCodec latin(1252);
  EXPECT_EQ(latin.Decode("\x80\xE9"), "€é");
  // Bytes with no character in code page 1252 also round-trip through the escapes.
  EXPECT_EQ(latin.Encode(latin.Decode("\x81\x8D\x9D")), "\x81\x8D\x9D");
  // A code page without tables is refused when the codec is made.
  EXPECT_THROW(TTextCodec(437), Error);
  // The other pages through the same tables: double-byte ones by their own lead bytes.
  TTextCodec korean(949), russian(1251);
  EXPECT_EQ(korean.Decode("\xbe\xc6\xc0\xcc\xc5\xdb!"), "아이템!");
  EXPECT_EQ(korean.Encode("아이템!"), "\xbe\xc6\xc0\xcc\xc5\xdb!");
  EXPECT_EQ(korean.Encode(korean.Decode("\xbe")), "\xbe");  // a lead byte at the end round-trips
  EXPECT_EQ(russian.Decode("\xcc\xe5\xf7"), "Меч");
  EXPECT_EQ(russian.Encode("Меч"), "\xcc\xe5\xf7");
}

TEST(DataTool, BadJsonGivesAPathOrPosition) {
  TTextCodec cp(932);
  struct Case { std::string json; std::string message; };
  const Case cases[] = {
      {R"({"kind": "map", "Map": {"Width": "wide"}})", "at Map.Width: expected an integer"},
      {R"({"kind": "map", "Map": {"Colour": 1}})", "unknown field \"Colour\""},
      {R"({"kind": "map", "Map": {"77": 1}})", "chunk 77 has no field"},
      // Records are named as an author names them, by ID once it is known.
      {R"({"kind": "maptree", "Maps": [{"Name": "x"}], "TreeOrder": []})", "at map at position 1: missing \"ID\""},
      {R"({"kind": "database", "Actors": [{"ID": 1}, {"ID": 3, "Name": 7}]})", "at actor 3, Name: expected a string"},
      {R"({"kind": "database", "CommonEvents": [{"ID": 2, "ScriptData": [{"code": 10}, {}]}]})",
       "at common event 2, line 2: missing \"code\""},
      {R"({"kind": "map", "Map": {"Events": [{"ID": 4, "Pages": [{"ID": 1, "Bogus": 1}]}]}})",
       "at Map, event 4, page 1, Bogus: unknown field \"Bogus\" in the page"},
      // IDs start at 1; only the map tree's entry 0 stands for the project itself.
      {R"({"kind": "database", "Items": [{"ID": 0}]})", "at item 0: item IDs start at 1"},
      {R"({"kind": "database", "Skills": [{"ID": -2}]})", "at skill -2: skill IDs start at 1"},
      {R"({"kind": "maptree", "Maps": [{"ID": -1}], "TreeOrder": []})", "at map -1: map IDs start at 0"},
      {R"({"kind": "atlas"})", "unknown file kind"},
      {R"({"kind": "database", "System": {"TitleName": "é"}})", "cannot be written in code page 932"},
  };
  // Every case must throw Error, and its message must contain the expected text; FAIL marks a
  // build that went through.
  for (const Case& c : cases) {
    try {
      BuildFile(json::Parse(c.json), cp);
      FAIL() << c.json;
    } catch (const Error& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.json << " -> " << e.Message();
    }
  }
  try {
    json::Parse("{\n  \"kind\": [1,\n}");
    FAIL();
  } catch (const json::ParseError& e) {
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
  }
}

// Reads in binary so nothing is translated; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DataTool, CommandLineDumpsBuildsAndFailsWithStatusOne) {
  const std::string tool = std::string(KESTEL_BINARY_DIR) + "/bin/kestel-data";
  ScratchFolder folder;
  const std::string dir = folder.Path();
  folder.Write("KESTEL.ldb", SampleDatabase());
  auto run = [&](const std::string& args) {
    // Standard error goes to err.txt, which each run overwrites, so each check reads only the
    // latest run's messages.
    return WEXITSTATUS(std::system((tool + " " + args + " 2>" + dir + "err.txt").c_str()));
  };
  ASSERT_EQ(run("dump " + dir + "KESTEL.ldb >" + dir + "db.json"), 0);
  // The dump reports the two kept chunks of the sample on standard error.
  EXPECT_NE(ReadText(dir + "err.txt").find("2 chunk(s)"), std::string::npos);
  ASSERT_EQ(run("build " + dir + "db.json " + dir + "out.ldb"), 0);
  EXPECT_EQ(ReadFileBytes(dir + "out.ldb"), SampleDatabase());
  EXPECT_EQ(run("check " + dir + "out.ldb >/dev/null"), 0);

  Bytes cut = SampleDatabase();
  // Dropping the last 5 bytes leaves a file whose dump and check must both fail with status 1 and
  // name the file and the byte position.
  cut.resize(cut.size() - 5);  // into the common events
  folder.Write("cut.ldb", cut);
  EXPECT_EQ(run("dump " + dir + "cut.ldb >/dev/null"), 1);
  std::string err = ReadText(dir + "err.txt");
  EXPECT_NE(err.find("cut.ldb"), std::string::npos) << err;
  EXPECT_NE(err.find("Stream read error at byte"), std::string::npos) << err;
  EXPECT_EQ(run("check " + dir + "cut.ldb"), 1);

  folder.Write("bad.json", Bytes{'{', '"', 'k'});
  EXPECT_EQ(run("build " + dir + "bad.json " + dir + "x.ldb"), 1);
  EXPECT_NE(ReadText(dir + "err.txt").find("bad.json: line 1"), std::string::npos);
  // An unknown command exits with 2, unlike the status 1 of a bad file.
  EXPECT_EQ(run("frobnicate"), 2);
  for (const char* help : {"--help", "-h"}) {
    EXPECT_EQ(run(std::string(help) + " >" + dir + "out.txt"), 0);
    // An rfind at position 0 checks that the help text starts with the usage line.
    EXPECT_EQ(ReadText(dir + "out.txt").rfind("usage: kestel-data", 0), 0u);
  }
  EXPECT_EQ(run("--version >" + dir + "out.txt"), 0);
  EXPECT_EQ(ReadText(dir + "out.txt"), std::string("kestel-data ") + build::kVersion + "\n");
}

TEST(DataTool, FindsTheSamePageAsThePlayerFromEverythingTheAuthorWrote) {
  const std::string tool = std::string(KESTEL_BINARY_DIR) + "/bin/kestel-data";
  testing::TempDir cache;
  // Points XDG_CACHE_HOME at a scratch folder for these runs instead of the user's.
  testing::ScopedEnv xdg("XDG_CACHE_HOME", cache.Path().c_str());
  for (const testing::TextGame& game : testing::TextGames()) {
    ScratchFolder folder;
    testing::WriteTextGame(folder.Path(), game);
    const std::string err = folder.Path() + "err.txt";
    // The script command must succeed for each sample game and report the code page it settled on
    // on standard error.
    ASSERT_EQ(WEXITSTATUS(std::system((tool + " script " + folder.Path() + "Map0001.lmu >/dev/null 2>" + err).c_str())), 0);
    EXPECT_NE(ReadText(err).find("kestel-data: code page " + std::to_string(game.page) + " "), std::string::npos)
        << game.name << ": " << ReadText(err);
  }
}

TEST(DataTool, TheCodePageComesFromTheKestelIniBesideTheFile) {
  const std::string tool = std::string(KESTEL_BINARY_DIR) + "/bin/kestel-data";
  ScratchFolder western, japanese;
  TLcfGameDatabase db;
  db.System.TitleName = "Caf\xE9";  // "Café" in code page 1252
  for (const ScratchFolder* f : {&western, &japanese}) f->Write("KESTEL.ldb", db.SaveToBytes());
  std::ofstream(western.Path() + "kestel.ini") << "[KESTEL]\nCodePage=1252\n";
  auto run = [&](const std::string& args) {
    return WEXITSTATUS(std::system((tool + " " + args + " 2>/dev/null").c_str()));
  };
  // The INI beside the file says 1252, so 0xE9 decodes to é with no escapes.
  ASSERT_EQ(run("dump " + western.Path() + "KESTEL.ldb >" + western.Path() + "db.json"), 0);
  std::string json = ReadText(western.Path() + "db.json");
  EXPECT_NE(json.find("\"TitleName\": \"Café\""), std::string::npos);
  EXPECT_EQ(json.find("\\udc"), std::string::npos);  // no escaped bytes
  // Without an INI the page is found from the game's text, as the player finds it, and said.
  ASSERT_EQ(WEXITSTATUS(std::system((tool + " dump " + japanese.Path() + "KESTEL.ldb >" + japanese.Path() +
                                     "db.json 2>" + japanese.Path() + "err.txt").c_str())), 0);
  EXPECT_NE(ReadText(japanese.Path() + "db.json").find("Café"), std::string::npos);
  // The japanese folder has no INI, so the page is detected from the text, and the tool reports
  // that it was detected.
  EXPECT_NE(ReadText(japanese.Path() + "err.txt").find("code page 1252 (Western): detected"), std::string::npos);
  // --encoding still wins: the bytes are no text of 932 and come out escaped.
  ASSERT_EQ(run("dump --encoding 932 " + japanese.Path() + "KESTEL.ldb >" + japanese.Path() + "db.json"), 0);
  // Forcing 932 makes 0xE9 undecodable, so it is written as an escape.
  EXPECT_NE(ReadText(japanese.Path() + "db.json").find("\\udc"), std::string::npos);
  // An unsupported page given with --encoding fails with status 1.
  EXPECT_EQ(run("dump --encoding 437 " + japanese.Path() + "KESTEL.ldb >/dev/null"), 1);

  // An edit with accented letters builds into a game folder whose INI says 1252.
  const size_t at = json.find("Café");
  json.replace(at, std::string("Café").size(), "Élan");
  std::ofstream(western.Path() + "db.json") << json;
  ASSERT_EQ(run("build " + western.Path() + "db.json " + western.Path() + "KESTEL.ldb"), 0);
  TLcfGameDatabase back;
  const Bytes built = ReadFileBytes(western.Path() + "KESTEL.ldb");
  TByteReader r(built);
  back.LoadFromStream(r);
  EXPECT_EQ(back.System.TitleName, "\xC9lan");
}

TEST(DataTool, SavesAreKnownByTheirContents) {
  const std::string tool = std::string(KESTEL_BINARY_DIR) + "/bin/kestel-data";
  ScratchFolder folder;
  const std::string dir = folder.Path();
  TLcfSaveFile save;
  folder.Write("slot.bin", save.Write());                             // a save by another name
  folder.Write("Save01.lsd", TLcfGameDatabase().SaveToBytes());      // a database named like one
  auto run = [&](const std::string& args) {
    return WEXITSTATUS(std::system((tool + " " + args + " >" + dir + "out.txt 2>" + dir + "err.txt").c_str()));
  };
  // The kind is judged by the contents, not the name: slot.bin dumps as a save, and Save01.lsd as
  // a database. Forcing --kind save on the database fails with status 1, and dump names the
  // signature it found.
  const struct { std::string args; int status; std::string out, err; } cases[] = {
      {"dump " + dir + "slot.bin", 0, "\"kind\": \"save\"", ""},
      {"check " + dir + "slot.bin", 0, "slot.bin: ok (save)", ""},
      {"check --kind save " + dir + "slot.bin", 0, "ok (save)", ""},
      {"dump " + dir + "Save01.lsd", 0, "\"kind\": \"database\"", ""},
      {"check " + dir + "Save01.lsd", 0, "ok (database)", ""},
      {"dump --kind save " + dir + "Save01.lsd", 1, "",
       "Save01.lsd: not a save (its signature is \"" + std::string(build::kDatabaseSignature) + "\""},
      {"check --kind save " + dir + "Save01.lsd", 1, "", "Save01.lsd: Stream read error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.args), c.status) << c.args << ReadText(dir + "err.txt");
    EXPECT_NE(ReadText(dir + "out.txt").find(c.out), std::string::npos) << c.args;
    EXPECT_NE(ReadText(dir + "err.txt").find(c.err), std::string::npos) << c.args << ReadText(dir + "err.txt");
  }
}

}  // namespace
}  // namespace kestel
