/*
 * Loads the database, the map tree and each map the tree lists as a map, recording a load finding
 * for every file that fails, then walks the loaded ones through their field tables. WalkRecord
 * goes down every record and list by its schema and hands resource names to CheckName, event pages
 * to CheckScript and move routes to CheckRoute; CheckLine checks each script line's code,
 * pictures, maps and calls. A place stack, grown and shrunk by TStep, names where each finding
 * lies, and file_ tags each finding with its file's order number so Run can stable-sort them into
 * file order. While a map is walked, map_ and event_ hold the map and the last event entered, for
 * calls to map events.
 */
#include "GameCheck.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>

#include "CodePageRule.h"
#include "RecordNames.h"
#include "ResourceRefs.h"
#include "common/Error.h"
#include "common/FileUtils.h"
#include "data/DataBaseObj.h"
#include "data/DataFile.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "data/LD_MoveRoute.h"
#include "interpreter/EventCode.h"
#include "shell/UserSettings.h"

namespace kestel {

namespace {

using enum EventCode;

// An event ID that CheckCall takes as the event being walked (event_) instead of looking it up in
// the map's events.
constexpr int32_t kThisEvent = 10005;
// A line some editors leave in scripts: the player knows it and does nothing with it.
constexpr int32_t kBlankLineCode = 10;
// Values of a CallEvent line's first parameter; CheckCall skips any other value.
enum TCallSource : int32_t { csCommonEvent = 0, csMapEvent = 1 };

// A command naming a map in one of its parameters.
struct TMapParamRow {
  EventCode Code;
  // Index of the line parameter that holds the map ID handed to CheckMap.
  int Param;
  // Teleport and escape targets may name an area: the party lands on the area's map.
  bool AreaAllowed;
  bool (*Applies)(const TLcfEventScriptLine& line);  // null: always
};

// CheckLine sends the named parameter of each row whose code matches the line to CheckMap, when
// Applies is null or returns true.
constexpr TMapParamRow kMapParams[] = {
    {TransferPlayer, 0, false, nullptr},
    // Constants only, not variable numbers; map 0 leaves the vehicle nowhere.
    {SetVehicleLocation, 2, false,
     [](const TLcfEventScriptLine& l) { return l.Param(1) == 0 && l.Param(2) != 0; }},
    // Operation 0 adds a target, 1 removes one.
    {TeleportTargets, 1, true, [](const TLcfEventScriptLine& l) { return l.Param(0) == 0; }},
    // Map 0: no escape target.
    {EscapeTarget, 0, true, [](const TLcfEventScriptLine& l) { return l.Param(0) != 0; }},
};

// Commands whose first parameter is a picture number, compared with kPortablePictures.
constexpr EventCode kPictureCommands[] = {ShowPicture, MovePicture, ErasePicture};

// The nouns of the summary, singular and plural.
struct TKindWords {
  TCheckKind Kind;
  const char* One;
  const char* Many;
};

// CheckSummary names the kinds in this order and leaves out a kind with no findings.
constexpr TKindWords kKindWords[] = {
    {TCheckKind::FileNotLoaded, "file not loaded", "files not loaded"},
    {TCheckKind::MissingResource, "missing resource", "missing resources"},
    {TCheckKind::UnknownCode, "unknown command code", "unknown command codes"},
    {TCheckKind::PictureAbove50, "picture number above 50", "picture numbers above 50"},
    {TCheckKind::MissingMap, "missing map", "missing maps"},
    {TCheckKind::MissingEvent, "call to a missing event", "calls to missing events"},
    {TCheckKind::MissingRecord, "missing database record", "missing database records"},
};

// Falls back to the decimal code when the command table has no row, as it does for the blank-line
// code 10.
std::string CommandName(int32_t code) {
  const TEventCommandRow* row = FindEventCommand(code);
  return row ? std::string(row->Name) : std::to_string(code);
}

// Run moves result_ out, so each TChecker yields one result.
class TChecker {
public:
  TChecker(const std::string& folder, const TResourceFinder& finder, const TCodePage& codePage)
      : folder_(folder), finder_(finder), cp_(codePage) {}

  // LoadFiles must come first: the walks are gated on dbLoaded_ and treeLoaded_ and walk only the
  // maps it put in maps_.
  TGameCheck Run() {
    LoadFiles();
    if (dbLoaded_) WalkDatabase();
    if (treeLoaded_) WalkMapTree();
    // maps_ is an ordered map, so maps are walked by ascending ID.
    for (auto& [id, map] : maps_) WalkMap(id, *map);
    // Load failures were found before the walks: file order first, the walk's order within.
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only the finding is kept; the file number was needed just for the sort.
    for (auto& [file, finding] : findings_) result_.Findings.push_back(std::move(finding));
    return std::move(result_);
  }

private:
  using TPlace = std::vector<std::string>;

  // A place part that is removed again when the walk leaves it.
  struct TStep {
    // Pushes the part now and pops it when the step goes out of scope, so every return path leaves
    // the place as it found it.
    TStep(TPlace& place, std::string part) : place_(place) { place_.push_back(std::move(part)); }
    ~TStep() { place_.pop_back(); }
    TPlace& place_;
  };

  // Files in the order findings are listed: the database, the map tree, the maps by ID.
  static constexpr int kDatabaseFile = 0, kMapTreeFile = 1;
  // Map 1 gets 2, map 2 gets 3, and so on, so maps sort after the database (0) and the map tree
  // (1) in ID order.
  static int MapFile(int id) { return 2 + id; }

  void Add(TCheckKind kind, const TPlace& place, const std::string& text) {
    std::string where;
    for (const std::string& part : place) where += (where.empty() ? "" : ", ") + part;
    findings_.push_back({file_, {kind, where, text}});
  }

  // Converts the game's code-page bytes to UTF-8 before making them printable.
  std::string Shown(const std::string& bytes) const { return Printable(cp_.ToUtf8(bytes)); }
  std::string Quoted(const std::string& bytes) const { return "\"" + Shown(bytes) + "\""; }

  // The file is counted even when it fails; only kestel::Error is caught, and on failure `loaded`
  // keeps the value the caller gave it.
  void Load(int file, const std::string& label, const std::function<void()>& load, bool& loaded) {
    ++result_.Files;
    try {
      load();
      loaded = true;
    } catch (const Error& e) {
      file_ = file;
      Add(TCheckKind::FileNotLoaded, {label}, e.Message());
    }
  }

  // A missing map file is counted and reported without an attempt to load it; only maps that load
  // go into maps_, so a map that fails is never walked.
  void LoadFiles() {
    Load(kDatabaseFile, TLcfGameDatabase::kFileName, [&] { db_.LoadDatabase(folder_); }, dbLoaded_);
    Load(kMapTreeFile, TLcfMapIndex::kFileName, [&] { tree_.LoadMapTree(folder_); }, treeLoaded_);
    if (!treeLoaded_) return;
    for (int i = 0; i < tree_.Count(); ++i) {
      const TLcfMapIndexItem& entry = *tree_.Items(i);
      // Root and area entries have no file of their own.
      if (entry.Kind != static_cast<uint8_t>(TMapKind::Map)) continue;
      const std::string file = TLcfBaseMapUnit::FileName(entry.ID);
      if (!FileExists(GameFilePath(folder_, file))) {
        ++result_.Files;
        file_ = MapFile(entry.ID);
        Add(TCheckKind::FileNotLoaded, {MapLabel(entry.ID)},
            "the map tree lists this map, but its file is missing");
        continue;
      }
      auto map = std::make_unique<TLcfMap>(entry.ID);
      bool loaded = false;
      Load(MapFile(entry.ID), MapLabel(entry.ID), [&] { map->LoadMap(entry.ID, folder_); }, loaded);
      if (loaded) maps_[entry.ID] = std::move(map);
    }
  }

  // "Map0003.lmu "Hollow Cave"".
  std::string MapLabel(int id) const {
    // Before the tree is loaded, or for an ID it lacks or with an empty name, the label is just
    // the file name.
    const TLcfMapIndexItem* entry = treeLoaded_ ? tree_.Find(id) : nullptr;
    return TLcfBaseMapUnit::FileName(id) + (entry && !entry->Name.empty() ? " " + Quoted(entry->Name) : "");
  }

  // "actor 3 "Rowan"": the record's noun and ID, and its name when it has one.
  std::string Label(const TCatalogItem& item) const {
    // Appends the value of every String row named "Name" that has an address; an empty name adds
    // nothing.
    std::string label = RecordName(item.Schema(), item.ID);
    for (const TFieldRow& row : item.Schema().Rows) {
      if (row.Kind != TFieldKind::String || !row.Address || !row.Name || std::strcmp(row.Name, "Name") != 0)
        continue;
      // Field addresses are handed out by writable records; the name is only read.
      const std::string& name = *static_cast<const std::string*>(row.Address(const_cast<TCatalogItem&>(item)));
      if (!name.empty()) label += " " + Quoted(name);
    }
    return label;
  }

  void WalkDatabase() {
    file_ = kDatabaseFile;
    TPlace place{TLcfGameDatabase::kFileName};
    // Each table is either a list or a single record, told apart by dynamic_cast; an object that
    // is neither is skipped.
    for (const TDatabaseTable& table : TLcfGameDatabase::Tables()) {
      TStep step(place, table.Name);
      TCatalogObject& object = table.Table(db_);
      if (auto* list = dynamic_cast<TCatalog*>(&object)) WalkList(*list, place);
      else if (auto* record = dynamic_cast<TCatalogBaseItem*>(&object)) WalkRecord(*record, place);
    }
  }

  void WalkMapTree() {
    file_ = kMapTreeFile;
    TPlace place{TLcfMapIndex::kFileName};
    // The tree's own entries are walked first, then its start position under the "StartPosition"
    // step.
    WalkList(tree_, place);
    const TLcfMapStartPosition& start = tree_.StartPosition;
    TStep step(place, "StartPosition");
    if (start.PartyMapID == 0)
      Add(TCheckKind::MissingMap, place, "no start map: a new game stops with \"Create Start Party Position\"");
    else
      CheckMap(start.PartyMapID, false, "the party starts on", place);
    // A vehicle map of 0 is not reported: unlike the party's, it is only checked when set. Start
    // maps may not be areas.
    const std::pair<int32_t, const char*> vehicles[] = {
        {start.BoatMapID, "the boat starts on"}, {start.ShipMapID, "the ship starts on"},
        {start.AirshipMapID, "the airship starts on"}};
    for (const auto& [mapId, what] : vehicles)
      if (mapId != 0) CheckMap(mapId, false, what, place);
  }

  void WalkMap(int id, TLcfMap& map) {
    file_ = MapFile(id);
    map_ = &map;
    TPlace place{MapLabel(id)};
    // Checked only when the database loaded, since otherwise every chipset would look missing.
    if (dbLoaded_ && !db_.ChipSets.Find(map.ChipSetID))
      Add(TCheckKind::MissingRecord, place,
          "ChipSetID: chipset " + std::to_string(map.ChipSetID) +
              " is not in the database (the map stops the game with \"Invalid ChipSet Name\")");
    // map_ stays set for the whole walk so that CheckCall can resolve map-event calls against this
    // map.
    WalkRecord(map, place);
    map_ = nullptr;
  }

  void WalkList(TCatalog& list, TPlace& place) {
    // Each item gets a step with its label, e.g. "event 4 \"Warden\"".
    for (int i = 0; i < list.Count(); ++i) {
      TCatalogItem& item = *list.Items(i);
      TStep step(place, Label(item));
      // Kept so that calls to kThisEvent in this event's pages resolve to it.
      if (auto* event = dynamic_cast<TLcfEventItem*>(&item)) event_ = event;
      WalkRecord(item, place);
    }
  }

  // Every field that names a resource, the records and lists inside, scripts and move routes.
  void WalkRecord(TCatalogBaseItem& record, TPlace& place) {
    // Rows without an address or a name are skipped, as are resource rows whose Used test says the
    // field is not in use for this record.
    const TRecordSchema& schema = record.Schema();
    for (const TFieldRow& row : schema.Rows) {
      if (!row.Address || !row.Name) continue;
      const TResourceFieldRow* resource = FindResourceField(schema, row.Name);
      if (resource && resource->Used && !resource->Used(record)) continue;
      TCatalogVarData d;
      row.Describe(record, d);
      // A string is checked only when its resource row names a folder; plain text fields are
      // passed over.
      if (row.Kind == TFieldKind::String) {
        if (!resource || !resource->Place.Folder) continue;
        // A music's or sound's name is the selection itself: named by its owner's field.
        if (std::strcmp(row.Name, "Name") == 0) {
          CheckName(*static_cast<const std::string*>(d.Address), resource->Place, place, "");
        } else {
          TStep step(place, row.Name);
          CheckName(*static_cast<const std::string*>(d.Address), resource->Place, place, "");
        }
      } else if (row.Kind == TFieldKind::Record || row.Kind == TFieldKind::Catalog) {
        TCatalogObject* nested = static_cast<TCatalogObject*>(d.Address);
        // A nested list adds no step of its own, since each of its items gets its label; a single
        // nested record is named by its field.
        if (auto* list = dynamic_cast<TCatalog*>(nested)) {
          WalkList(*list, place);
        } else if (auto* inner = dynamic_cast<TCatalogBaseItem*>(nested)) {
          TStep step(place, row.Name);
          WalkRecord(*inner, place);
        }
      }
    }
    // Scripts and routes are checked after the record's own fields.
    if (auto* page = dynamic_cast<TLcfBaseEventPageItem*>(&record)) CheckScript(page->Script, place);
    if (auto* route = dynamic_cast<TLcfMoveRoute*>(&record)) CheckRoute(route->Commands, place);
  }

  void CheckName(const std::string& name, const TResourcePlace& where, const TPlace& place,
                 const std::string& command) {
    // Names that NamesAFile rejects are neither counted nor looked up.
    if (!NamesAFile(name, where.Kind)) return;
    ++result_.ResourceNames;
    const std::string found = finder_.FindResourceFile(name, where.Folder, where.Kind);
    // Only a non-empty result that differs from the name itself counts as found; an empty result,
    // or one equal to the name, is reported.
    if (!found.empty() && found != name) return;
    const std::string package = finder_.PackageFolder();
    // Lists where the player would have looked, e.g. "Picture \"hero\" not found: tried
    // Picture/hero with <extensions> in the game folder and in the package (...)".
    Add(TCheckKind::MissingResource, place,
        (command.empty() ? "" : command + ": ") + where.Folder + " " + Quoted(name) + " not found: tried " +
            where.Folder + "/" + Shown(name) + " with " + ExtensionList(where.Kind) + " in the game folder" +
            (package.empty() ? " (no package folder is set)" : " and in the package (" + package + ")"));
  }

  void CheckScript(const TLcfEventScriptList& script, TPlace& place) {
    for (int i = 0; i < script.Count(); ++i) {
      // Lines are numbered from 1 in the place text.
      TStep step(place, "line " + std::to_string(i + 1));
      CheckLine(*script.Lines(i), place);
    }
  }

  void CheckLine(const TLcfEventScriptLine& line, TPlace& place) {
    const int32_t code = line.Code;
    // The blank-line code passes this test without a command row; an unknown code gets one finding
    // and no further checks.
    if (!FindEventCommand(code) && code != kBlankLineCode) {
      Add(TCheckKind::UnknownCode, place, "unknown command code " + std::to_string(code));
      return;
    }
    const std::string command = CommandName(code);
    // A command that names a file in its text is checked unless its Used test rejects the line.
    if (const TScriptResourceRow* resource = FindScriptResource(code))
      if (!resource->Used || resource->Used(line)) CheckName(line.Text, resource->Place, place, command);
    // The limit itself is allowed: picture 50 passes, picture 51 is reported.
    for (EventCode picture : kPictureCommands)
      if (code == CodeNumber(picture) && line.Param(0) > kPortablePictures)
        Add(TCheckKind::PictureAbove50, place,
            command + ": picture " + std::to_string(line.Param(0)) + " is above " +
                std::to_string(kPortablePictures));
    for (const TMapParamRow& row : kMapParams)
      if (code == CodeNumber(row.Code) && (!row.Applies || row.Applies(line)))
        CheckMap(line.Param(row.Param), row.AreaAllowed, command + ":", place);
    if (code == CodeNumber(CallEvent)) CheckCall(line, command, place);
    // The parameters past the command's fixed count hold the route's bytes, each cut to its low 8
    // bits: a command with 3 fixed parameters and 10 in all gives a route of 7 bytes.
    if (code == CodeNumber(SetMoveRoute)) {
      const TEventCommandRow* row = FindEventCommand(code);
      std::vector<uint8_t> bytes;
      for (size_t p = static_cast<size_t>(row->ParamCount()); p < line.Params.size(); ++p)
        bytes.push_back(static_cast<uint8_t>(line.Params[p]));
      try {
        TByteReader r(bytes);
        CheckRoute(DecodeMoveRoute(r), place);
      } catch (const EStreamRead&) {
        // A route cut short: the player reads what it can; nothing names a file here.
      }
    }
  }

  void CheckRoute(const std::vector<TLcfMoveRouteItem>& moves, TPlace& place) {
    // Only moves whose code names a resource get a step, numbered from 1.
    for (size_t i = 0; i < moves.size(); ++i) {
      const TResourcePlace* where = MoveCommandResource(moves[i].Code);
      if (!where) continue;
      TStep step(place, "move " + std::to_string(i + 1));
      CheckName(moves[i].Name, *where, place, "");
    }
  }

  void CheckCall(const TLcfEventScriptLine& line, const std::string& command, const TPlace& place) {
    // Common events can be checked only against a loaded database.
    if (line.Param(0) == csCommonEvent) {
      if (dbLoaded_ && !db_.CommonEvents.Find(line.Param(1)))
        Add(TCheckKind::MissingEvent, place,
            command + ": common event " + std::to_string(line.Param(1)) + " is not in the database");
      return;
    }
    // A map event's call is known only where the map is: in the map's own scripts.
    if (line.Param(0) != csMapEvent || !map_) return;
    // Param 1 is the event ID, param 2 the page number.
    const int32_t id = line.Param(1), page = line.Param(2);
    const TLcfEventItem* event = id == kThisEvent ? event_ : map_->Events.Find(id);
    if (!event) {
      Add(TCheckKind::MissingEvent, place, command + ": this map has no event " + std::to_string(id));
      return;
    }
    if (!event->Pages.Find(page))
      Add(TCheckKind::MissingEvent, place, command + ": " + Label(*event) + " has no page " + std::to_string(page));
  }

  // Reports a map that a transfer, target or start position names and the player cannot enter.
  void CheckMap(int32_t id, bool areaAllowed, const std::string& what, const TPlace& place) {
    if (!treeLoaded_) return;
    const std::string named = what + " map " + std::to_string(id);
    const TLcfMapIndexItem* entry = tree_.Find(id);
    if (!entry || entry->Kind == static_cast<uint8_t>(TMapKind::Root)) {
      Add(TCheckKind::MissingMap, place, named + ", which the map tree does not list");
      return;
    }
    if (entry->Kind == static_cast<uint8_t>(TMapKind::Area)) {
      if (!areaAllowed)
        Add(TCheckKind::MissingMap, place,
            named + ", which is an area of map " + std::to_string(entry->ParentID) + ", not a map");
      else if (entry->ParentID != id)
        CheckMap(entry->ParentID, false, named + ", an area of", place);
      return;
    }
    // The file only has to exist here; whether it loads is reported by LoadFiles.
    if (!FileExists(GameFilePath(folder_, TLcfBaseMapUnit::FileName(id))))
      Add(TCheckKind::MissingMap, place, named + ", whose file " + TLcfBaseMapUnit::FileName(id) + " is missing");
  }

  std::string folder_;
  const TResourceFinder& finder_;
  const TCodePage& cp_;
  TLcfGameDatabase db_;
  TLcfMapIndex tree_;
  // Gate the walks and every check that looks things up in the database or tree.
  bool dbLoaded_ = false, treeLoaded_ = false;
  std::map<int, std::unique_ptr<TLcfMap>> maps_;
  // While a map's scripts are walked: the map, and the event whose pages are walked.
  const TLcfMap* map_ = nullptr;
  const TLcfEventItem* event_ = nullptr;
  // The order number of the file being walked, given to each finding that Add records.
  int file_ = kDatabaseFile;
  // Pairs of file order number and finding, sorted by the number in Run.
  std::vector<std::pair<int, TCheckFinding>> findings_;
  TGameCheck result_;
};

// Returns 2, the status for bad usage.
int Usage() {
  std::cerr << "usage: kestel-data check --game DIR [--encoding CP]\n"
               "  loads every data file of the game and lists the resources it names that are\n"
               "  missing, unknown command codes, picture numbers above 50, and transfers and\n"
               "  calls to maps and events that do not exist; status 1 when it found any\n";
  return 2;
}

}  // namespace

TGameCheck CheckGame(const std::string& gameFolder, const TResourceFinder& finder, const TCodePage& codePage) {
  // Adds the delimiter the header asks for, so file names can be joined to the folder.
  return TChecker(IncludeDelimiter(gameFolder), finder, codePage).Run();
}

// E.g. three missing resources and one missing map give "... resource names: 4 problems (3 missing
// resources, 1 missing map)".
std::string CheckSummary(const TGameCheck& check) {
  std::string out = "checked " + std::to_string(check.Files) + " data files and " +
                    std::to_string(check.ResourceNames) + " resource names: ";
  if (check.Findings.empty()) return out + "no problems";
  std::string kinds;
  for (const TKindWords& words : kKindWords) {
    const auto n = std::count_if(check.Findings.begin(), check.Findings.end(),
                                 [&](const TCheckFinding& f) { return f.Kind == words.Kind; });
    if (n > 0) kinds += (kinds.empty() ? "" : ", ") + std::to_string(n) + " " + (n == 1 ? words.One : words.Many);
  }
  const size_t total = check.Findings.size();
  return out + std::to_string(total) + (total == 1 ? " problem (" : " problems (") + kinds + ")";
}

int RunGameCheck(const std::vector<std::string>& args) {
  std::string game, encoding;
  // Options come in pairs; any other argument, or an option without a value, is bad usage, and a
  // repeated option keeps its last value.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if ((option != "--game" && option != "--encoding") || i + 1 >= args.size()) return Usage();
    (option == "--game" ? game : encoding) = args[++i];
  }
  if (game.empty()) return Usage();
  game = IncludeDelimiter(game);
  if (!DirectoryExists(game)) {
    std::cerr << "kestel-data: game folder " << game << " not found\n";
    return 2;
  }
  int codePageNumber = 0;
  try {
    // The code page is chosen from the database file beside the game and the --encoding value,
    // which stays empty when not given; a failure is reported with status 2.
    codePageNumber = CodePageBeside({game + TLcfGameDatabase::kFileName}, encoding);
  } catch (const Error& e) {
    std::cerr << "kestel-data: " << e.what() << "\n";
    return 2;
  }
  TCodePage codePage;
  codePage.Select(codePageNumber);
  // The package folder as the player reads it from the user's settings.
  const TResourceFinder finder(game, ReadRuntimePackagePath(), &codePage);
  const TGameCheck check = CheckGame(game, finder, codePage);
  for (const TCheckFinding& f : check.Findings) std::cout << f.Place << ": " << f.Text << "\n";
  std::cout << CheckSummary(check) << "\n";
  // 1 when there is any finding, so scripts can stop a release on it.
  return check.Findings.empty() ? 0 : 1;
}

}  // namespace kestel
