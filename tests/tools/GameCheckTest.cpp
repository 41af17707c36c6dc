// `kestel-data check --game`: what names a resource (the rows against the records' own field
// tables), a small game with one fault of each kind found at its place in file order while what
// is fine stays unsaid, and the real tool on the faults test game and on the demo.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameCheck.h"
#include "ResourceRefs.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "data/LD_MoveRoute.h"
#include "interpreter/EventCode.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "world/MoveCode.h"

namespace kestel {
namespace {

using enum EventCode;

// Every record type the game files hold, by name, found from the files' roots through their
// nested rows.
std::map<std::string, const TRecordSchema*> AllSchemas() {
  std::map<std::string, const TRecordSchema*> all;
  // The walk stops on a null schema, meaning a row with no nested record, and on a name already in
  // `all`, so a type nested in several places is visited once.
  std::function<void(const TRecordSchema*)> add = [&](const TRecordSchema* schema) {
    if (!schema || !all.emplace(schema->Name, schema).second) return;
    for (const TFieldRow& row : schema->Rows) add(row.Nested);
  };
  // The database tables are roots, and so are the map tree item, the start position and the map,
  // which no table lists.
  for (const TDatabaseTable& table : TLcfGameDatabase::Tables()) add(table.Schema);
  add(&TLcfMapIndexItem::kSchema);
  add(&TLcfMapStartPosition::kSchema);
  add(&TLcfMap::kSchema);
  return all;
}

// Every resource row must name a field of its own record, found by walking the schemas from their
// roots, and every script resource row must name a command the event table knows.
TEST(ResourceRefs, EveryRowNamesAFieldOfItsRecordAndEveryCommandReadsItsString) {
  const auto schemas = AllSchemas();
  for (const TResourceFieldRow& row : ResourceFieldRows()) {
    SCOPED_TRACE(std::string(row.Schema) + "." + row.Field);
    // Asserting here ends the loop before `schemas.at` below could throw on a missing name.
    ASSERT_TRUE(schemas.count(row.Schema));
    const TFieldRow* field = nullptr;
    // Rows with a null name cannot be matched and are skipped; if two rows share a name, the last
    // one wins.
    for (const TFieldRow& r : schemas.at(row.Schema)->Rows)
      if (r.Name && std::strcmp(r.Name, row.Field) == 0) field = &r;
    ASSERT_NE(field, nullptr);
    // A folder goes with a text field; a row without one gates a nested record.
    EXPECT_EQ(field->Kind, row.Place.Folder ? TFieldKind::String : TFieldKind::Record);
    // The lookup by schema and field must give back this very row, so no two rows claim the same
    // field.
    EXPECT_EQ(FindResourceField(*schemas.at(row.Schema), row.Field), &row);
  }
  for (const TScriptResourceRow& row : ScriptResourceRows()) {
    const TEventCommandRow* command = FindEventCommand(row.Code);
    ASSERT_NE(command, nullptr) << row.Code;
    EXPECT_FALSE(command->Text.empty()) << command->Name;
  }
  // "(OFF)" names no file for music or sound, but it does for images; an empty name never names a
  // file.
  EXPECT_FALSE(NamesAFile("(OFF)", TResourceKind::Music));
  EXPECT_FALSE(NamesAFile("(OFF)", TResourceKind::Sound));
  EXPECT_TRUE(NamesAFile("(OFF)", TResourceKind::Images));
  EXPECT_FALSE(NamesAFile("", TResourceKind::Images));
}

// Builds a script line at indent 0 from the command's code number.
TLcfEventScriptLine Line(EventCode code, std::vector<int32_t> params, std::string text = "") {
  return {CodeNumber(code), 0, std::move(text), std::move(params)};
}

// Appends the encoded route to the head parameters, one byte per parameter, as a SetMoveRoute line
// carries it.
std::vector<int32_t> Route(std::vector<int32_t> head, const std::vector<TLcfMoveRouteItem>& moves) {
  TByteWriter w;
  EncodeMoveRoute(moves, w);
  for (uint8_t b : w.Bytes()) head.push_back(b);
  return head;
}

// Replaces the whole script with `lines` and appends a value-initialised line after them.
void SetScript(TLcfEventScriptList& script, const std::vector<TLcfEventScriptLine>& lines) {
  script.Clear();
  for (const TLcfEventScriptLine& line : lines) script.Add(line);
  script.Add({});
}

// A game with one fault of each kind and, beside each, its twin that is fine.
void WriteFaultyGame(const testing::TempDir& game, const testing::TempDir& package) {
  // The face "Hero" is found in the game folder and "Shared" in the package, so neither is
  // reported.
  game.Write("FaceSet/Hero.png", "-");
  game.Write("sound/step.WAV", "-");  // found without regard to case
  package.Write("Picture/Shared.png", "-");

  TLcfGameDatabase db;
  db.ClearAll();
  // Actor 1 is the first fault: its face exists but its CharSet "Walker" does not.
  TLcfPlayerItem& actor = db.Actors.Get(1);
  actor.Name = "Rowan";
  actor.FaceName = "Hero";
  actor.CharSetName = "Walker";
  TLcfSkillItem& skill = db.Skills.Get(1);
  skill.Name = "Fire";
  skill.Sound.Name = "Blaze";
  // "(OFF)" names no music file, so the title music gives no finding.
  db.System.TitleMusic.Name = "(OFF)";
  TLcfCommonEventItem& lamp = db.CommonEvents.Get(1);
  lamp.Name = "Lamp";
  SetScript(lamp.Script, {Line(PlaySound, {100, 100, 50}, "Step"),
                          Line(ShowPicture, {1, 0, 0, 0}, "Shared"),
                          Line(CallEvent, {0, 7, 0}),
                          {10, 0, "", {}},  // known, does nothing
                          {17777, 0, "", {1}},
                          Line(TransferPlayer, {2, 1, 1})});
  db.SaveToFile(game.File("KESTEL.ldb"));

  TLcfMapIndex tree;
  // The tree holds root 0, map 1 "Plaza", map 2 "Gone" with no file, area 3 under map 1, and map 4
  // "Broken" with an unreadable file.
  tree.FindOrCreate(0).Kind = static_cast<uint8_t>(TMapKind::Root);
  TLcfMapIndexItem& plaza = tree.FindOrCreate(1);
  plaza.Name = "Plaza";
  plaza.Kind = static_cast<uint8_t>(TMapKind::Map);
  plaza.Music.Name = "Unused";  // its mode inherits: the name is never played
  // With this backdrop mode the name "Field" is checked, and it is reported missing.
  plaza.BackdropMode = 2;
  plaza.BackdropName = "Field";
  TLcfMapIndexItem& gone = tree.FindOrCreate(2);
  gone.Name = "Gone";
  gone.Kind = static_cast<uint8_t>(TMapKind::Map);
  TLcfMapIndexItem& corner = tree.FindOrCreate(3);
  corner.Kind = static_cast<uint8_t>(TMapKind::Area);
  corner.ParentID = 1;
  TLcfMapIndexItem& broken = tree.FindOrCreate(4);
  broken.Name = "Broken";
  broken.Kind = static_cast<uint8_t>(TMapKind::Map);
  // The party starts on a listed map. The boat starts on map 9, which the tree does not list.
  tree.StartPosition.PartyMapID = 1;
  tree.StartPosition.BoatMapID = 9;
  tree.SaveToFile(game.File("KESTEL.lmt"));

  TLcfMap map(1);
  map.PanoramaName = "Sky";  // the map uses no panorama
  TLcfEventItem& door = map.Events.Add();
  door.Name = "Door";
  TLcfEventPageItem& page = *door.Pages.Items(0);
  // The page's CharSet "Door" is missing, and its own move route plays the missing sound "Creak".
  page.CharSetName = "Door";
  std::vector<TLcfMoveRouteItem> creak(1);
  creak[0] = {CodeNumber(MoveCode::PlaySound), 0, "Creak", 0, 100, 100, 50};
  TByteWriter w;
  EncodeMoveRoute(creak, w);
  page.MoveRoute.SetRoute(w.Bytes().data(), w.Bytes().size());
  std::vector<TLcfMoveRouteItem> ghost(1);
  ghost[0] = {CodeNumber(MoveCode::ChangeGraphic), 0, "Ghost", 1, 0, 0, 0};
  SetScript(page.Script, {Line(SetVehicleLocation, {0, 0, 3, 1, 1}),
                          Line(TeleportTargets, {0, 3, 1, 1, 0, 0}),
                          Line(CallEvent, {1, 10005, 9}),
                          Line(CallEvent, {1, 5, 1}),
                          Line(Battle, {0, 1, 0, 0, 0, 0}, "Unused"),
                          Line(Battle, {0, 1, 1, 0, 0, 0}, "Cliff"),
                          Line(SetMoveRoute, Route({10005, 3, 0, 0}, ghost)),
                          Line(ShowPicture, {51, 0, 0, 0})});
  map.FitLayers();
  map.SaveToFile(game.File("Map0001.lmu"));
  // These bytes do not parse as a map, so map 4 gives the "Stream read error" finding.
  game.Write("Map0004.lmu", "not a map");
}

// Findings come from the database, then the tree, then the maps by number, each in record and line
// order; the expected list pins that order.
TEST(GameCheck, FindsOneFaultOfEachKindAtItsPlaceInFileOrder) {
  testing::TempDir game, package;
  WriteFaultyGame(game, package);
  TCodePage codePage(1252);
  const TResourceFinder finder(game.Path(), package.Path(), &codePage);
  const TGameCheck check = CheckGame(game.Path(), finder, codePage);

  using K = TCheckKind;
  const struct {
    K Kind;
    std::string Place, Text;  // the text: a part of it
  } expected[] = {
      {K::MissingResource, "KESTEL.ldb, Actors, actor 1 \"Rowan\", CharSetName",
       "CharSet \"Walker\" not found: tried CharSet/Walker with bmp, png, xyz in the game folder and in the package (" +
           package.Path() + ")"},
      {K::MissingResource, "KESTEL.ldb, Skills, skill 1 \"Fire\", Sound", "Sound \"Blaze\" not found: tried Sound/Blaze with wav"},
      {K::MissingEvent, "KESTEL.ldb, CommonEvents, common event 1 \"Lamp\", line 3",
       "CallEvent: common event 7 is not in the database"},
      {K::UnknownCode, "KESTEL.ldb, CommonEvents, common event 1 \"Lamp\", line 5", "unknown command code 17777"},
      {K::MissingMap, "KESTEL.ldb, CommonEvents, common event 1 \"Lamp\", line 6",
       "TransferPlayer: map 2, whose file Map0002.lmu is missing"},
      {K::MissingResource, "KESTEL.lmt, map 1 \"Plaza\", BackdropName", "Backdrop \"Field\" not found"},
      {K::MissingMap, "KESTEL.lmt, StartPosition", "the boat starts on map 9, which the map tree does not list"},
      {K::MissingResource, "Map0001.lmu \"Plaza\", event 1 \"Door\", page 1, CharSetName", "CharSet \"Door\" not found"},
      {K::MissingResource, "Map0001.lmu \"Plaza\", event 1 \"Door\", page 1, MoveRoute, move 1",
       "Sound \"Creak\" not found"},
      {K::MissingMap, "Map0001.lmu \"Plaza\", event 1 \"Door\", page 1, line 1",
       "SetVehicleLocation: map 3, which is an area of map 1, not a map"},
      {K::MissingEvent, "Map0001.lmu \"Plaza\", event 1 \"Door\", page 1, line 3",
       "CallEvent: event 1 \"Door\" has no page 9"},
      {K::MissingEvent, "Map0001.lmu \"Plaza\", event 1 \"Door\", page 1, line 4", "CallEvent: this map has no event 5"},
      {K::MissingResource, "Map0001.lmu \"Plaza\", event 1 \"Door\", page 1, line 6",
       "Battle: Backdrop \"Cliff\" not found"},
      {K::MissingResource, "Map0001.lmu \"Plaza\", event 1 \"Door\", page 1, line 7, move 1",
       "CharSet \"Ghost\" not found"},
      {K::PictureAbove50, "Map0001.lmu \"Plaza\", event 1 \"Door\", page 1, line 8", "ShowPicture: picture 51 is above 50"},
      {K::FileNotLoaded, "Map0002.lmu \"Gone\"", "the map tree lists this map, but its file is missing"},
      {K::FileNotLoaded, "Map0004.lmu \"Broken\"", "Stream read error"},
  };
  // Collects every finding as text, so a wrong count prints what was actually found.
  std::string all;
  for (const TCheckFinding& f : check.Findings) all += f.Place + ": " + f.Text + "\n";
  ASSERT_EQ(check.Findings.size(), std::size(expected)) << all;
  for (size_t i = 0; i < std::size(expected); ++i) {
    const TCheckFinding& f = check.Findings[i];
    EXPECT_EQ(f.Kind, expected[i].Kind) << f.Place;
    EXPECT_EQ(f.Place, expected[i].Place);
    // The expected text only has to appear somewhere in the finding's text.
    EXPECT_NE(f.Text.find(expected[i].Text), std::string::npos) << f.Text;
  }
  EXPECT_EQ(check.Files, 5);  // the database, the tree and three maps, one of them missing
  // The kinds add up as 2 + 7 + 1 + 1 + 3 + 3 = 17, one for each row of `expected`.
  EXPECT_EQ(CheckSummary(check),
            "checked 5 data files and 10 resource names: 17 problems (2 files not loaded, 7 missing resources, "
            "1 unknown command code, 1 picture number above 50, 3 missing maps, 3 calls to missing events)");
}

// Runs kestel-data; returns what it printed on stdout and sets `status` to its exit code.
std::string RunTool(const std::string& args, int& status) {
  // Standard error is discarded, so only the report on stdout is compared.
  return testing::RunCommand(std::string(KESTEL_BINARY_DIR) + "/bin/kestel-data " + args + " 2>/dev/null", status);
}

// Test games are read from the build folder, under "games".
std::string GameFolder(const char* name) { return std::string(KESTEL_BINARY_DIR) + "/games/" + name; }

// Findings make the tool exit with 1. Lines ending in "\n" must end there; the two resource lines
// are matched as prefixes because their text goes on.
TEST(GameCheck, TheToolFindsEveryFaultPlantedInTheFaultsGame) {
  int status = -1;
  const std::string out = RunTool("check --game " + GameFolder("faults"), status);
  EXPECT_EQ(status, 1);
  const std::string shelf = "Map0006.lmu \"Storeroom\", event 1 \"Shelf\", page 1, ";
  for (const std::string& line : {
           shelf + "line 1: ShowPicture: Picture \"Lost Portrait\" not found: tried Picture/Lost Portrait with "
                   "bmp, png, xyz in the game folder",
           shelf + "line 2: PlaySound: Sound \"Rusty Hinge\" not found: tried Sound/Rusty Hinge with wav in the "
                   "game folder",
           shelf + "line 3: unknown command code 17777\n",
           shelf + "line 4: ErasePicture: picture 57 is above 50\n",
           shelf + "line 5: TransferPlayer: map 99, which the map tree does not list\n",
           shelf + "line 6: CallEvent: common event 99 is not in the database\n",
       })
    EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
  // The leading "\n" makes the summary start its own line.
  EXPECT_NE(out.find("\nchecked 9 data files and "), std::string::npos) << out;
  EXPECT_NE(out.find(" resource names: 6 problems (2 missing resources, 1 unknown command code, 1 picture number "
                     "above 50, 1 missing map, 1 call to a missing event)\n"),
            std::string::npos)
      << out;
}

// The demo has no faults: it exits with 0, and two runs print the same text. Without a folder
// after --game the tool prints nothing to stdout and exits with 2.
TEST(GameCheck, TheDemoPassesWithTheSameSummaryEveryTime) {
  int status = -1;
  const std::string out = RunTool("check --game " + GameFolder("demo"), status);
  EXPECT_EQ(status, 0) << out;
  // `rfind` from position 0 only matches at the start, so the output must begin with this summary.
  EXPECT_EQ(out.rfind("checked 7 data files and ", 0), 0u) << out;
  // The size minus the found position equals the suffix length only when the suffix ends the
  // output. If nothing is found, npos makes the difference wrap around and the check fails.
  EXPECT_EQ(out.size() - out.find(" resource names: no problems\n"), std::string(" resource names: no problems\n").size())
      << out;
  EXPECT_EQ(RunTool("check --game " + GameFolder("demo"), status), out);
  EXPECT_EQ(RunTool("check --game", status), "");
  EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace kestel
