// A small world for the map, character, route and event tests (and the world benchmark): a game
// folder with the map units a test builds, a database whose chipset has no picture, the system
// state, the map runtime, and a stand-in player that only follows its forced route.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battlers/LGD_PartyInfo.h"
#include "common/Random.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "game/LGD_System.h"
#include "kit/Melvane.h"
#include "kit/VeliskDraw.h"
#include "platform/HeadlessPlatform.h"
#include "presentation/GR_System.h"
#include "support/TempDir.h"
#include "world/LGD_Map.h"
#include "world/MoveCode.h"

namespace kestel::testing {

// The player as far as the world needs it: a character that runs its forced route.
class TestPlayer : public TLcfgCharacter {
public:
  explicit TestPlayer(TLcfgMap& map) : TLcfgCharacter(map) { Clear(); }
  void DecideMove() override { RunMoveRoute(ForcedRoute, ForcedRouteIndex, true); }

protected:
  int DefaultSpeed() const override { return 4; }
};

// What the party needs around it: the actors and the database of the world.
class TestBattlers : public TLcfgBattlerWorld {
public:
  TestBattlers(const std::unique_ptr<TLcfGameDatabase>& database, Random& rng) : database_(database), rng_(rng) {}
  const TLcfGameDatabase& Database() const override { return *database_; }
  Random& Rng() override { return rng_; }
  TGameMode GameMode() const override { return TGameMode::Field; }
  bool CanTeleport() const override { return false; }
  bool CanEscape() const override { return false; }
  TLcfgPlayer& Actors() override { return actors; }
  TLcfgPartyInfo& Party() override { return party; }
  std::vector<TLcfgUnitItem*> Monsters() override { return {}; }
  std::string FindFace(const std::string& name) const override { return name; }

  TLcfgPlayer actors{*this};
  TLcfgPartyInfo party{*this};

private:
  const std::unique_ptr<TLcfGameDatabase>& database_;
  Random& rng_;
};

class TestScripts : public TMapScriptState {
public:
  bool MapInterpreterIdle() const override { return Idle; }
  bool Idle = true;
};

// Encoded bytes of a list of move codes (none with parameters), given as numbers or by name.
inline std::vector<uint8_t> RouteBytes(const std::vector<int>& codes) {
  std::vector<TLcfMoveRouteItem> commands;
  for (int c : codes) {
    TLcfMoveRouteItem item;
    item.Code = c;
    commands.push_back(item);
  }
  TByteWriter w;
  EncodeMoveRoute(commands, w);
  return w.Take();
}

inline std::vector<uint8_t> RouteBytes(const std::vector<MoveCode>& codes) {
  std::vector<int> numbers;
  for (MoveCode c : codes) numbers.push_back(CodeNumber(c));
  return RouteBytes(numbers);
}

inline void SetRoute(TLcfMoveRoute& route, const std::vector<MoveCode>& codes, bool repeat, bool skippable) {
  const std::vector<uint8_t> bytes = RouteBytes(codes);
  route.SetRoute(bytes.data(), bytes.size());
  route.Repeat = repeat;
  route.Skippable = skippable;
}

class TestWorld {
public:
  // Pictures are looked up in the test's folder, then in `packageFolder`.
  explicit TestWorld(const std::string& packageFolder = "")
      : melvane(platform),
        draw(platform),
        resources(dir.Path(), packageFolder),
        graphic(resources, codePage, TFontFiles{}),
        database(std::make_unique<TLcfGameDatabase>()),
        mapTree(std::make_unique<TLcfMapIndex>()),
        mapUnit(std::make_unique<TLcfMap>()),
        system(database, melvane, resources, graphic, draw),
        battlers(database, rng),
        map(TWorldContext{database, mapTree, mapUnit, system, rng, resources}),
        player(map) {
    database->ClearAll();
    map.Player = &player;
    map.Party = &battlers.party;
    map.Scripts = &scripts;
    SetSize(20, 15);
  }

  // The map unit being built (map 1 unless another ID is given to Load).
  void SetSize(int width, int height, int loopType = 0) {
    unit.Width = width, unit.Height = height;
    unit.LoopType = static_cast<uint8_t>(loopType);
    unit.FitLayers();
    std::fill(unit.Lower.Cells.begin(), unit.Lower.Cells.end(), uint16_t{5000});
    std::fill(unit.Upper.Cells.begin(), unit.Upper.Cells.end(), uint16_t{10000});
  }
  // A cell nobody may enter or leave: plain lower tile 1 with no passage.
  void Block(int x, int y) {
    unit.Lower.SetTile(x, y, 5001);
    ChipSet().LowerPassage[19] = 0;
  }
  TLcfChipSetItem& ChipSet() { return database->ChipSets.Get(1); }

  // An event with one page showing upper tile 1 (no passage bits needed) on the same layer.
  TLcfEventItem& AddEvent(int x, int y) {
    TLcfEventItem& e = unit.Events.Add();
    e.X = x, e.Y = y;
    TLcfEventPageItem& page = *e.Pages.Items(0);
    page.Layer = clSame;
    page.CharSetIndex = 1;
    return e;
  }
  static TLcfEventPageItem& AddPage(TLcfEventItem& e) { return e.Pages.Add(); }
  // A script longer than its end line, so the page can be started.
  static void GiveScript(TLcfEventPageItem& page) {
    page.Script.Clear();
    page.Script.Add(TLcfEventScriptLine{10110, 0, "Hi", {}});
    page.Script.Add(TLcfEventScriptLine{});
  }

  // Writes the unit as map `id` and loads it with the player at (px, py).
  void Load(int px = 0, int py = 0, int id = 1) {
    unit.SaveToFile(dir.File(TLcfMap::FileName(id)));
    player.SetPosition(id, px, py);
    map.LoadCurrentMap(true);
  }

  TLcfgEventItem& Event(int id) { return map.Events.Get(id); }
  void Frame() { map.UpdateCharacters(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  TempDir dir;
  platform::HeadlessPlatform platform;
  TMelvane melvane;
  TVeliskDraw draw;
  TResourceFinder resources;
  TCodePage codePage{932};
  TLcfSystemGraphic graphic;
  std::unique_ptr<TLcfGameDatabase> database;
  std::unique_ptr<TLcfMapIndex> mapTree;
  std::unique_ptr<TLcfMap> mapUnit;
  Random rng{7};
  TLcfgSystem system;
  TestBattlers battlers;
  TestScripts scripts;
  TLcfgMap map;
  TestPlayer player;
  TLcfMap unit{1};
};

}  // namespace kestel::testing
