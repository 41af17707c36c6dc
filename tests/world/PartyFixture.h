// The small world with the real player character and the three vehicles in it, for the player
// and vehicle tests: the keys, the message window, the common events and the battle scene are
// stand-ins the test sets. The map tree has the root, map 1 and map 2 under it, without
// encounters; the water tile is plain lower tile 2 (terrain 2, boats and ships only).
#pragma once

#include <cstdint>
#include <vector>

#include "presentation/LGD_Screen.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/MapScreenTargets.h"
#include "world/WorldFixture.h"

namespace kestel::testing {

class TestPartyLinks : public TPartyLinks {
public:
  explicit TestPartyLinks(TLcfgSystem& system) : system_(system) {}
  TPlayerKeys Keys() const override { return keys; }
  bool TestPlay() const override { return testPlay; }
  bool MessageWindowExists() const override { return window; }
  bool CommonEventReady() const override { return commonEventReady; }
  // The battle scene takes over, as the field's StartBattle does.
  void StartBattle(const TBattleSetup& setup) override {
    battles.push_back(setup);
    system_.SceneId = sidBattle;
  }

  TPlayerKeys keys;
  bool testPlay = false;
  bool window = false;
  bool commonEventReady = false;
  std::vector<TBattleSetup> battles;

private:
  TLcfgSystem& system_;
};

class PartyWorld : public TestWorld {
public:
  static constexpr int kWaterTile = 5002, kWaterChip = 20, kWaterTerrain = 2;

  PartyWorld() {
    map.Player = &party;
    map.Vehicles = {&boat, &ship, &airship};
    party.Vehicles = {&boat, &ship, &airship};
    party.Members = &battlers.party;
    party.Screen = &screen;
    party.Links = &links;
    for (int id : {0, 1, 2}) {
      TLcfMapIndexItem& entry = mapTree->FindOrCreate(id);
      entry.Kind = static_cast<uint8_t>(id == 0 ? TMapKind::Root : TMapKind::Map);
      entry.ParentID = 0;
      entry.EncounterRate = 0;
    }
    ChipSet().TerrainIDs[kWaterChip] = kWaterTerrain;
    ChipSet().LowerPassage[kWaterChip] = 0;  // nobody walks on water
    TLcfGroundItem& water = Terrain(kWaterTerrain);
    water.BoatPass = water.ShipPass = 1;
  }

  TLcfGroundItem& Terrain(int id) { return database->Terrains.FindOrCreate(id); }
  void Water(int x, int y) { unit.Lower.SetTile(x, y, kWaterTile); }

  // Writes the unit as map `id` and moves the player there from wherever it was: a map change.
  void Enter(int px, int py, int id = 1) {
    unit.SaveToFile(dir.File(TLcfMap::FileName(id)));
    party.SetPosition(id, px, py);
  }
  // A party of one: actor 1.
  TLcfgPlayerItem& Hero() {
    database->Actors.FindOrCreate(1);
    battlers.actors.Reset();
    battlers.party.AddMember(1);
    return *battlers.party.MemberAt(0);
  }

  // One frame with the decision key pressed.
  void Decide() {
    links.keys.DecisionPressed = true;
    Frame();
    links.keys.DecisionPressed = false;
  }
  // Frames with a keypad direction held (2, 4, 6, 8).
  void Hold(int keypad, int frames) {
    links.keys.Direction = keypad;
    Frames(frames);
    links.keys.Direction = 0;
  }
  // The player standing in a vehicle at (x, y) of map 1, as after boarding.
  void Ride(TLcfgShip& vehicle, int x, int y) {
    Enter(x, y);
    vehicle.SetPosition(1, x, y);
    party.InVehicle = 1;
    party.VehicleKind = vehicle.ID;
    party.Flying = vehicle.Flying = vehicle.IsAirship();
  }

  TMapScreenTargets targets{map};
  TLcfgScreen screen{database, resources, system, rng, targets};
  TestPartyLinks links{system};
  TLcfgParty party{map};
  TLcfgShip boat{map, vkBoat};
  TLcfgShip ship{map, vkShip};
  TLcfgShip airship{map, vkAirship};
};

}  // namespace kestel::testing
