// Vehicles: boarding and leaving a boat with its music, where the boat, the ship and the airship
// may go, the airship's rise and landing (and rising again over an event), a vehicle on another
// map, the graphic override, and the saved state.
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/VeliskPng.h"
#include "world/PartyFixture.h"

namespace kestel {
namespace {

using testing::PartyWorld;

// The map plays "Town" with a 1000 ms fade-in; boarding switches to the boat's "Sail" and keeps
// "Town" as the return music.
TEST(VehicleTest, BoardingAndLeavingABoatSwitchesToItsMusicAndBack) {
  PartyWorld w;
  w.Water(6, 5);
  w.Water(7, 5);
  w.mapTree->Get(1).MusicMode = 2;
  w.mapTree->Get(1).Music.Name = "Town";
  w.mapTree->Get(1).Music.FadeIn = 1000;
  w.database->System.BoatMusic.Name = "Sail";
  w.Enter(5, 5);
  w.boat.SetPosition(1, 6, 5);
  w.party.Direction = w.party.Facing = dRight;

  // Water cannot be walked on; the decision key steps onto the boat.
  w.Hold(6, 1);
  // Holding 6 for a frame goes nowhere, because the boat cell at (6, 5) is water.
  EXPECT_EQ(w.party.X, 5);
  w.Decide();
  EXPECT_EQ(w.party.X, 6);
  EXPECT_EQ(w.party.Boarding, 1);
  EXPECT_EQ(w.system.CurrentMusic.Name, "Sail");
  EXPECT_EQ(w.system.VehicleReturnMusic.Name, "Town");
  // Boarding completes within 8 frames, and the party then faces left.
  w.Frames(8);
  EXPECT_EQ(w.party.Boarding, 0);
  EXPECT_EQ(w.party.InVehicle, 1);
  EXPECT_EQ(w.party.Facing, dLeft);

  // Eight frames of holding make one step, and the boat moves with the party and faces the way it
  // went.
  w.Hold(6, 8);
  EXPECT_EQ(w.party.X, 7);
  EXPECT_EQ(w.boat.X, 7);
  EXPECT_EQ(w.boat.Facing, dRight);

  // Only (6, 5) and (7, 5) are water, so leaving steps the party onto land at x 8, and the boat
  // stays at x 7.
  w.Decide();
  EXPECT_EQ(w.party.X, 8);
  EXPECT_EQ(w.party.InVehicle, 0);
  EXPECT_EQ(w.party.Leaving, 1);
  EXPECT_EQ(w.party.VehicleKind, 0);
  EXPECT_EQ(w.system.CurrentMusic.Name, "Town");
  // The return music is played without the map's fade-in.
  EXPECT_EQ(w.system.CurrentMusic.FadeIn, 0);
  EXPECT_EQ(w.boat.X, 7);
  EXPECT_EQ(w.boat.Facing, dLeft);
  w.Frames(8);
  EXPECT_EQ(w.party.Leaving, 0);
  // Once leaving is done, the party's speed is back to 4 from whatever the boat used.
  EXPECT_EQ(w.party.Speed, 4);
}

// One step-right scenario: Target selects what the setup puts on the next cell, and Moves says
// whether the step should succeed.
struct TRideCase {
  const char* Name;
  int Vehicle;
  // Each value builds one layout on the cell to the right, (6, 5), except Edge, which starts the
  // party at x 19.
  enum { Water, WaterUnderLowTile, Wall, ShipOnWater, EventOnWater, NoAirship, Edge } Target;
  bool Moves;
};

// The ridden vehicle decides where the player goes (one step right from (5, 5)).
TEST(VehicleTest, EachVehicleGoesWhereItsRulesAllow) {
  const TRideCase cases[] = {
      {"boat on water", vkBoat, TRideCase::Water, true},
      {"boat under an upper tile without the above bit", vkBoat, TRideCase::WaterUnderLowTile, false},
      {"boat onto land", vkBoat, TRideCase::Wall, false},
      {"boat into the ship's cell", vkBoat, TRideCase::ShipOnWater, false},
      {"boat into an event", vkBoat, TRideCase::EventOnWater, false},
      {"ship on water", vkShip, TRideCase::Water, true},
      {"airship over a wall", vkAirship, TRideCase::Wall, true},
      {"airship over an event", vkAirship, TRideCase::EventOnWater, true},
      {"airship where the terrain forbids it", vkAirship, TRideCase::NoAirship, false},
      {"airship past the edge", vkAirship, TRideCase::Edge, false},
  };
  // A fresh world for every case, so no tile or vehicle from one case affects the next.
  for (const TRideCase& c : cases) {
    PartyWorld w;
    int x = 5;
    // The start cell is water, so the boat and the ship can sit there.
    w.Water(5, 5);
    switch (c.Target) {
      case TRideCase::Water: w.Water(6, 5); break;
      case TRideCase::WaterUnderLowTile:
        w.Water(6, 5);
        w.unit.Upper.SetTile(6, 5, 10001);
        w.ChipSet().UpperPassage[1] = 0x0F;
        break;
      case TRideCase::Wall: w.Block(6, 5); break;
      case TRideCase::ShipOnWater: w.Water(6, 5); break;
      case TRideCase::EventOnWater:
        w.Water(6, 5);
        w.AddEvent(6, 5);
        break;
      case TRideCase::NoAirship:
        w.unit.Lower.SetTile(6, 5, 5003);
        w.ChipSet().TerrainIDs[21] = 3;
        w.Terrain(3).AirshipPass = 0;
        break;
      case TRideCase::Edge:
        // The step right from x 19 would reach x 20, and the case expects no move.
        x = 19;
        w.Water(19, 5);
        break;
    }
    TLcfgShip& vehicle = *w.party.Vehicle(c.Vehicle);
    w.Ride(vehicle, x, 5);
    // The ship is placed after the ride is set up, on the target cell.
    if (c.Target == TRideCase::ShipOnWater) w.ship.SetPosition(1, 6, 5);
    w.Hold(6, 1);
    EXPECT_EQ(w.party.X, c.Moves ? x + 1 : x) << c.Name;
    // Whether it moved or not, the vehicle stays on the party's cell.
    EXPECT_EQ(vehicle.X, w.party.X) << c.Name;
  }
}

TEST(VehicleTest, TheAirshipRisesLandsAndRisesAgainWhereAnEventStands) {
  PartyWorld w;
  w.mapTree->Get(1).MusicMode = 2;
  w.mapTree->Get(1).Music.Name = "Town";
  w.database->System.AirshipMusic.Name = "Sky";
  // The event sits below characters at (6, 5), the cell where the later landing is attempted.
  w.AddEvent(6, 5).Pages.Items(0)->Layer = clBelow;
  w.Enter(5, 5);
  w.airship.SetPosition(1, 5, 5);

  // The airship is on the party's own cell, so the decision key boards it in place and starts the
  // rise at full lift.
  w.Decide();
  EXPECT_EQ(w.party.VehicleKind, vkAirship);
  EXPECT_TRUE(w.party.Flying && w.airship.Flying);
  EXPECT_EQ(w.airship.Rising, TLcfgShip::kLiftUnits);
  EXPECT_EQ(w.party.Speed, 5);
  EXPECT_EQ(w.system.CurrentMusic.Name, "Sky");
  // No step while rising: 32 frames.
  w.Hold(6, 32);
  EXPECT_EQ(w.party.X, 5);
  EXPECT_EQ(w.airship.Rising, 0);
  w.Hold(6, 1);
  EXPECT_EQ(w.party.X, 6);
  w.Frames(10);

  // Over the event the landing turns into rising again.
  w.Decide();
  EXPECT_EQ(w.airship.Landing, TLcfgShip::kLiftUnits);
  // While the airship lands, the party can neither board nor leave.
  EXPECT_FALSE(w.party.BoardOrLeave());  // busy while it lands
  w.Frames(32);
  EXPECT_EQ(w.airship.Landing, 0);
  EXPECT_EQ(w.airship.Rising, TLcfgShip::kLiftUnits);
  EXPECT_EQ(w.party.InVehicle, 1);
  w.Frames(32);

  // At x 7 there is no event, so this landing lets the party off facing down. The airship stays at
  // x 7 facing left, and the music returns to "Town".
  w.Hold(6, 1);
  w.Frames(4);
  EXPECT_EQ(w.party.X, 7);
  w.Decide();
  w.Frames(32);
  EXPECT_EQ(w.party.InVehicle, 0);
  EXPECT_EQ(w.party.VehicleKind, 0);
  EXPECT_FALSE(w.party.Flying || w.airship.Flying);
  EXPECT_EQ(w.party.Facing, dDown);
  EXPECT_EQ(w.party.Speed, 4);
  EXPECT_EQ(w.airship.X, 7);
  EXPECT_EQ(w.airship.Facing, dLeft);
  EXPECT_EQ(w.system.CurrentMusic.Name, "Town");
}

TEST(VehicleTest, LandingNeedsLandingTerrainAndAPassableCellFreeOfVehicles) {
  struct {
    const char* Name;
    // Setup is applied to the landing cell (5, 5) before the ride, except the boat, which is
    // placed after it.
    int Setup;  // 0 plain, 1 no landing terrain, 2 the boat below, 3 an impassable tile
    bool Lands;
  } cases[] = {{"plain ground", 0, true}, {"terrain forbids it", 1, false}, {"the boat below", 2, false},
               {"no side passable", 3, false}};
  for (const auto& c : cases) {
    PartyWorld w;
    if (c.Setup == 1) {
      w.unit.Lower.SetTile(5, 5, 5003);
      w.ChipSet().TerrainIDs[21] = 3;
      w.Terrain(3).AirshipLand = 0;
    }
    if (c.Setup == 3) w.Block(5, 5);
    w.Ride(w.airship, 5, 5);
    if (c.Setup == 2) w.boat.SetPosition(1, 5, 5);
    // Leaving is started directly rather than through the decision key.
    w.party.BoardOrLeave();
    w.Frames(32);
    EXPECT_EQ(w.party.InVehicle, !c.Lands) << c.Name;
    // A refused landing ends with a fresh rise at full lift; a successful one leaves no rise.
    EXPECT_EQ(w.airship.Rising, c.Lands ? 0 : TLcfgShip::kLiftUnits) << c.Name;
  }
}

TEST(VehicleTest, AVehicleOnAnotherMapIsNeitherCountedNorShown) {
  PartyWorld w;
  w.AddEvent(2, 2);
  w.Enter(5, 5);
  // With the boat on map 2 and the others on map 0, nothing but the two characters already counted
  // remains on map 1.
  w.boat.SetPosition(2, 6, 5);
  w.ship.SetPosition(0, 0, 0);
  w.airship.SetPosition(0, 0, 0);
  EXPECT_EQ(w.map.CharacterCount(), 2);
  EXPECT_FALSE(w.boat.IsOnScreen());
  w.boat.SetPosition(1, 6, 5);
  EXPECT_EQ(w.map.CharacterCount(), 3);
  // The boat, once on map 1, is counted after the characters that were already there.
  EXPECT_EQ(&w.map.CharacterAt(2), &w.boat);
  EXPECT_TRUE(w.boat.IsOnScreen());
}

TEST(VehicleTest, TheDatabasesOwnGraphicClearsTheOverride) {
  PartyWorld w;
  std::filesystem::create_directories(w.dir.File("CharSet"));
  for (const char* name : {"Galleon", "Junk"})
    SaveIndexedPng(w.dir.File(std::string("CharSet/") + name + ".png"), 288, 256,
                   std::vector<uint8_t>(288 * 256, 1), std::vector<uint8_t>(768, 0));
  w.database->System.ShipCharSet = "Galleon";
  w.database->System.ShipIndex = 2;
  // Reset takes the ship's graphic from the database.
  w.ship.Reset();
  EXPECT_EQ(w.ship.GraphicName, "Galleon");
  w.ship.SetGraphicOverride("Junk", 0);
  w.ship.ApplyGraphic();
  EXPECT_EQ(w.ship.GraphicName, "Junk");
  // Only the same file and the same cell as the database clear the override and its index.
  w.ship.SetGraphicOverride("Galleon", 1);  // another cell of the same file is an override
  EXPECT_EQ(w.ship.GraphicOverride, "Galleon");
  w.ship.SetGraphicOverride("Galleon", 2);
  EXPECT_EQ(w.ship.GraphicOverride, "");
  EXPECT_EQ(w.ship.GraphicIndexOverride, 0);
  w.ship.ApplyGraphic();
  EXPECT_EQ(w.ship.GraphicName, "Galleon");
  EXPECT_EQ(w.ship.GraphicIndex, 2);
}

TEST(VehicleTest, VehiclesStartAtTheirStartPositionsAndSaveTheirState) {
  PartyWorld w;
  TLcfMapStartPosition& start = w.mapTree->StartPosition;
  start.BoatMapID = 1, start.BoatX = 3, start.BoatY = 4;
  start.AirshipMapID = 2, start.AirshipX = 7, start.AirshipY = 8;
  // The ship has no start position, so it ends up on map 0.
  for (TLcfgShip* v : {&w.boat, &w.ship, &w.airship}) v->Reset();
  EXPECT_EQ(w.boat.MapId, 1);
  EXPECT_EQ(w.boat.X, 3);
  EXPECT_EQ(w.boat.Facing, dLeft);
  EXPECT_EQ(w.boat.Speed, 4);
  EXPECT_EQ(w.ship.MapId, 0);
  EXPECT_EQ(w.airship.Y, 8);
  EXPECT_EQ(w.airship.Speed, 5);

  // Values a fresh Reset would not give, so the round trip shows that they are saved.
  w.airship.Landing = 128;
  w.airship.Flying = 1;
  w.airship.Pattern = 3;
  TByteWriter out;
  w.airship.SaveToStream(out);
  const std::vector<uint8_t> saved = out.Take();
  w.airship.Reset();
  TByteReader in(saved);
  w.airship.LoadFromStream(in);
  EXPECT_EQ(w.airship.Landing, 128);
  EXPECT_EQ(w.airship.Kind, vkAirship);
  TByteWriter again;
  w.airship.SaveToStream(again);
  // Saving the loaded vehicle gives the same bytes again.
  EXPECT_EQ(again.Take(), saved);

  // A section that names another kind still loads as the vehicle it is saved for.
  TByteReader asBoat(saved);
  // The airship's bytes loaded into the boat leave the boat's Kind and ID unchanged.
  w.boat.LoadFromStream(asBoat);
  EXPECT_EQ(w.boat.Kind, vkBoat);
  EXPECT_EQ(w.boat.ID, vkBoat);
}

}  // namespace
}  // namespace kestel
