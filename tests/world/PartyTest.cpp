// The player character: the encounter chance step by step, the battle a random encounter starts,
// triggers ahead (across a counter, against a touch event), Ctrl walking in test play, the menu
// request, terrain damage, the map tree's music, permissions and backdrop on arrival, the view
// following and panning, and the saved state with its edit counts.
#include <gtest/gtest.h>

#include <string>

#include "world/PartyFixture.h"

namespace kestel {
namespace {

using testing::PartyWorld;
using testing::TestWorld;

// The first seed whose first draw of 0..999 is `r`.
uint64_t SeedDrawing(int r) {
  for (uint64_t seed = 1; seed < 1000000; ++seed) {
    Random probe(seed);
    if (probe.Next(1000) == r) return seed;
  }
  ADD_FAILURE() << "no seed draws " << r;
  return 1;
}

struct TEncounterCase {
  const char* Band;
  int StepsBefore;  // weighted steps before this step of weight 100
  int Limit;        // the smallest draw that meets no battle
};

// Rate 25 and weight 100: the chance per step is 1/25 divided by 2, 1.5 and 1.2, then times 1.2
// and 1.5 as the steps grow past 20, 50, 100 and 200 times the rate. The first band is the 2 %
// of a first step.
TEST(PartyTest, EncounterChancePerStepGrowsWithTheWeightedSteps) {
  const TEncounterCase cases[] = {
      {"first step: 2 %", 0, 20},
      {"from 500 steps: 1/25/1.5", 400, 27},
      {"from 1250 steps: 1/25/1.2", 1150, 34},
      {"from 2500 steps: 1/25*1.2", 2400, 48},
      {"from 5000 steps: 1/25*1.5", 4900, 60},
  };
  for (const TEncounterCase& c : cases) {
    for (int draw : {c.Limit - 1, c.Limit}) {
      PartyWorld w;
      w.mapTree->Get(1).EncounterRate = 25;
      w.Enter(5, 5);
      w.party.EncounterSteps = c.StepsBefore;
      w.rng.Seed(SeedDrawing(draw));
      w.Hold(6, 1);
      ASSERT_GT(w.party.Remaining, 0) << c.Band;
      const bool battle = draw < c.Limit;
      EXPECT_EQ(w.party.EncounterPending, battle) << c.Band << ", draw " << draw;
      EXPECT_EQ(w.party.EncounterSteps, battle ? 0 : c.StepsBefore + 100) << c.Band;
    }
  }
}

TEST(PartyTest, NoEncounterStepsAtRateZeroOrWithCtrlInTestPlay) {
  struct {
    const char* Name;
    int Rate;
    bool TestPlay, Ctrl;
    int Steps;
  } cases[] = {
      {"rate 25", 25, false, false, 100},
      {"rate 0", 0, false, false, 0},
      {"Ctrl outside test play counts", 25, false, true, 100},
      {"Ctrl in test play", 25, true, true, 0},
  };
  for (const auto& c : cases) {
    PartyWorld w;
    w.mapTree->Get(1).EncounterRate = c.Rate;
    w.Enter(5, 5);
    w.rng.Seed(SeedDrawing(999));
    w.links.testPlay = c.TestPlay;
    w.links.keys.ControlHeld = c.Ctrl;
    w.Hold(6, 1);
    EXPECT_EQ(w.party.EncounterSteps, c.Steps) << c.Name;
    EXPECT_EQ(w.battlers.party.StepCount, 1) << c.Name;
  }
}

TEST(PartyTest, ARandomEncounterFightsATroopMetOnTheTerrainHere) {
  for (const std::string override : {"", "Cave"}) {
    PartyWorld w;
    w.mapTree->Get(1).Encounters.FindOrCreate(1).MonGroupID = 2;
    w.mapTree->Get(1).Encounters.FindOrCreate(2).MonGroupID = 3;
    w.database->MonGroups.FindOrCreate(2).SetTerrain(1, false);
    w.database->MonGroups.FindOrCreate(3);
    w.Terrain(1).BackdropName = "Grass";
    w.Enter(5, 5);
    w.system.BackdropOverride = override;
    for (int i = 0; i < 20; ++i) {
      w.party.EncounterPending = 1;
      w.system.SceneId = sidField;
      w.Frame();
    }
    ASSERT_EQ(w.links.battles.size(), 20u);
    int firstStrikes = 0;
    for (const TBattleSetup& b : w.links.battles) {
      EXPECT_EQ(b.TroopId, 3);
      EXPECT_EQ(b.BackdropName, override.empty() ? "Grass" : override);
      EXPECT_TRUE(b.CanEscape);
      EXPECT_FALSE(b.CanLose);
      firstStrikes += b.PartyFirstStrike;
    }
    EXPECT_LT(firstStrikes, 5);
    EXPECT_EQ(w.party.EncounterPending, 0);
  }
  // No troop is met here: no battle, and the player walks on.
  PartyWorld w;
  w.Enter(5, 5);
  w.party.EncounterPending = 1;
  w.links.keys.Direction = 6;
  w.Frame();
  EXPECT_TRUE(w.links.battles.empty());
  EXPECT_EQ(w.party.EncounterPending, 0);
  EXPECT_EQ(w.party.X, 6);
}

TEST(PartyTest, TheActionKeyReachesTheEventBehindACounter) {
  for (const bool counter : {true, false}) {
    PartyWorld w;
    w.unit.Upper.SetTile(3, 5, 10001);
    w.ChipSet().UpperPassage[1] = counter ? TLcfgParty::kCounterBit : 0;
    TestWorld::GiveScript(*w.AddEvent(4, 5).Pages.Items(0));
    w.Enter(2, 5);
    w.party.Direction = w.party.Facing = dRight;
    w.Decide();
    EXPECT_EQ(w.Event(1).Started, counter) << "counter " << counter;
    EXPECT_EQ(w.Event(1).StartedByAction, counter);
  }
}

TEST(PartyTest, HoldingADirectionAgainstATouchEventStartsIt) {
  struct {
    uint8_t Trigger;
    bool Starts;
  } cases[] = {{ptPlayerTouch, true}, {ptEventTouch, true}, {ptActionKey, false}};
  for (const auto& c : cases) {
    PartyWorld w;
    TLcfEventPageItem& page = *w.AddEvent(6, 5).Pages.Items(0);
    page.Trigger = c.Trigger;
    TestWorld::GiveScript(page);
    w.Enter(5, 5);
    w.Hold(6, 1);
    EXPECT_EQ(w.party.X, 5);
    EXPECT_EQ(w.party.Remaining, 0);
    EXPECT_EQ(w.Event(1).Started, c.Starts) << int{c.Trigger};
    EXPECT_FALSE(w.Event(1).StartedByAction);
  }
}

TEST(PartyTest, CtrlWalksThroughWallsOnlyInTestPlay) {
  struct {
    bool TestPlay, Ctrl;
    int X;
  } cases[] = {{false, false, 5}, {false, true, 5}, {true, false, 5}, {true, true, 6}};
  for (const auto& c : cases) {
    PartyWorld w;
    w.Block(6, 5);
    w.Enter(5, 5);
    w.links.testPlay = c.TestPlay;
    w.links.keys.ControlHeld = c.Ctrl;
    w.Hold(6, 1);
    EXPECT_EQ(w.party.X, c.X) << c.TestPlay << c.Ctrl;
    EXPECT_EQ(w.party.Through, 0);  // back to its own setting after the step began
  }
}

TEST(PartyTest, CancelOpensTheMenuAtTheNextDecisionUnlessAnEventRuns) {
  PartyWorld w;
  w.database->System.DecisionSound.Name = "Chime";
  w.Enter(5, 5);
  w.links.keys.CancelPressed = true;
  w.Frame();
  w.links.keys.CancelPressed = false;
  EXPECT_EQ(w.party.MenuRequested, 1);
  EXPECT_EQ(w.system.SceneId, sidField);
  w.Frame();
  EXPECT_EQ(w.system.SceneId, sidMenu);
  EXPECT_EQ(w.party.MenuRequested, 0);

  // A request that meets a running interpreter is dropped; none is made while the window is up.
  w.system.SceneId = sidField;
  w.party.MenuRequested = 1;
  w.scripts.Idle = false;
  w.Frame();
  EXPECT_EQ(w.party.MenuRequested, 0);
  w.scripts.Idle = true;
  w.links.window = true;
  w.links.keys.CancelPressed = true;
  w.Frame();
  EXPECT_EQ(w.party.MenuRequested, 0);
  EXPECT_EQ(w.system.SceneId, sidField);
}

TEST(PartyTest, DamagingTerrainHurtsWithoutKillingAndFlashesHealingTerrainHeals) {
  PartyWorld w;
  w.unit.Lower.SetTile(6, 5, 5003);
  w.ChipSet().TerrainIDs[21] = 3;
  w.Terrain(3).Damage = 5;
  w.unit.Lower.SetTile(7, 5, 5004);
  w.ChipSet().TerrainIDs[22] = 4;
  w.Terrain(4).Damage = -4;
  TLcfgPlayerItem& hero = w.Hero();
  hero.Hp = 3;
  w.Enter(5, 5);
  w.Hold(6, 1);
  EXPECT_EQ(hero.Hp, 1);
  EXPECT_EQ(w.screen.CurrentFlashLevel(), 20);
  EXPECT_EQ(w.screen.FlashFrames, 6);
  EXPECT_EQ(w.screen.FlashRed, 31);
  w.Frames(10);
  w.Hold(6, 1);
  EXPECT_EQ(hero.Hp, 5);
  EXPECT_EQ(w.battlers.party.StepCount, 2);
}

struct TTreeCase {
  const char* Name;
  uint8_t RootMusic, ParentMusic, OwnMusic;  // modes: 0 inherit, 1 keep, 2 play
  bool Riding;
  const char* Playing;
  const char* Returning;  // VehicleReturnMusic afterwards
};

// Map 2 lies under map 1, under the root; the player comes from map 1 where "Town" plays.
TEST(PartyTest, ArrivingOnAnotherMapTakesMusicFromTheFirstEntryUpTheTreeThatDecides) {
  const TTreeCase cases[] = {
      {"the parent plays", 0, 2, 0, false, "Parent", "(OFF)"},
      {"the own entry plays", 0, 2, 2, false, "Own", "(OFF)"},
      {"the own entry keeps", 2, 2, 1, false, "Town", "(OFF)"},
      {"the root decides last", 2, 0, 0, false, "Root", "(OFF)"},
      {"nobody decides", 0, 0, 0, false, "Town", "(OFF)"},
      {"riding: only remembered", 0, 2, 0, true, "Town", "Parent"},
  };
  for (const TTreeCase& c : cases) {
    PartyWorld w;
    w.mapTree->Get(2).ParentID = 1;
    w.Enter(5, 5);
    w.system.PlayMusic([] {
      TLcfMusic m;
      m.Name = "Town";
      return m;
    }());
    const struct {
      int Id;
      uint8_t Mode;
      const char* Name;
    } entries[] = {{0, c.RootMusic, "Root"}, {1, c.ParentMusic, "Parent"}, {2, c.OwnMusic, "Own"}};
    for (const auto& e : entries) {
      w.mapTree->Get(e.Id).MusicMode = e.Mode;
      w.mapTree->Get(e.Id).Music.Name = e.Name;
    }
    if (c.Riding) {
      w.boat.SetPosition(1, 5, 5);
      w.party.InVehicle = 1;
      w.party.VehicleKind = vkBoat;
    }
    w.Enter(6, 6, 2);
    EXPECT_EQ(w.system.CurrentMusic.Name, c.Playing) << c.Name;
    EXPECT_EQ(w.system.VehicleReturnMusic.Name, c.Returning) << c.Name;
    if (c.Riding) {
      EXPECT_EQ(w.boat.MapId, 2);
    }
  }
}

TEST(PartyTest, PermissionsAndBackdropComeFromTheTreeOnlyOnAnotherMap) {
  PartyWorld w;
  w.mapTree->Get(2).ParentID = 1;
  w.mapTree->Get(0).TeleportMode = 2;  // the root never decides a permission
  w.mapTree->Get(1).EscapeMode = 2;
  w.mapTree->Get(1).BackdropMode = 2;
  w.mapTree->Get(1).BackdropName = "Hills";
  w.mapTree->Get(2).SaveMode = 1;
  w.mapTree->Get(1).MusicMode = 2;
  w.mapTree->Get(1).Music.Name = "Town";
  w.Enter(5, 5);
  EXPECT_EQ(w.system.CurrentMusic.Name, "Town");
  EXPECT_EQ(w.system.EscapeAllowed, 0);
  EXPECT_EQ(w.system.BackdropOverride, "Hills");

  // Within the same map nothing is looked up again: the view goes to the new cell.
  w.system.SaveAllowed = 0;
  w.system.EscapeAllowed = 1;
  w.system.BackdropOverride = "Sea";
  w.system.CurrentMusic.Name = "Storm";
  w.party.SetPosition(1, 15, 5);
  EXPECT_EQ(w.system.CurrentMusic.Name, "Storm");
  EXPECT_EQ(w.system.SaveAllowed, 0);
  EXPECT_EQ(w.system.EscapeAllowed, 1);
  EXPECT_EQ(w.system.BackdropOverride, "Sea");
  EXPECT_EQ(w.map.ScrollY, 0);

  w.Enter(3, 3, 2);
  EXPECT_EQ(w.system.TeleportAllowed, 1);
  EXPECT_EQ(w.system.EscapeAllowed, 0);  // inherited from map 1
  EXPECT_EQ(w.system.SaveAllowed, 1);
  EXPECT_EQ(w.system.BackdropOverride, "Hills");
  w.mapTree->Get(2).BackdropMode = 1;  // the terrain's: the override is cleared
  w.Enter(4, 4, 1);
  w.Enter(3, 3, 2);
  EXPECT_EQ(w.system.BackdropOverride, "");
}

TEST(PartyTest, TheViewFollowsTheStepUnlessScrollLocked) {
  for (const bool follows : {true, false}) {
    PartyWorld w;
    w.SetSize(60, 40);
    w.Enter(30, 20);
    const int scrollX = w.map.ScrollX;
    EXPECT_EQ(scrollX, 30 * 256 - TLcfgParty::kAnchorX);
    w.party.CameraFollows = follows;
    w.Hold(6, 8);
    EXPECT_EQ(w.party.X, 31);
    EXPECT_EQ(w.map.ScrollX, scrollX + (follows ? 256 : 0)) << follows;
  }
}

TEST(PartyTest, PanningMovesTheViewUntilTheMapEdgeStopsIt) {
  PartyWorld w;
  w.SetSize(60, 40);
  w.Enter(30, 20);
  const int scrollX = w.map.ScrollX;
  w.party.PanCamera(dLeft, 5, 3);
  EXPECT_EQ(w.party.PanFrames(), 80);
  w.Frames(80);
  EXPECT_EQ(w.party.AnchorX, TLcfgParty::kAnchorX + 5 * 256);
  EXPECT_EQ(w.map.ScrollX, scrollX - 5 * 256);
  EXPECT_EQ(w.party.PanFrames(), 0);
  w.party.ReturnCamera(4);
  EXPECT_EQ(w.party.PanFrames(), 40);
  w.Frames(40);
  EXPECT_EQ(w.map.ScrollX, scrollX);

  // At the left edge the view cannot follow: the anchor waits and the pan never arrives.
  PartyWorld edge;
  edge.SetSize(60, 40);
  edge.Enter(2, 20);
  edge.party.PanCamera(dLeft, 5, 3);
  edge.Frames(80);
  EXPECT_EQ(edge.map.ScrollX, 0);
  EXPECT_EQ(edge.party.AnchorX, TLcfgParty::kAnchorX);
  EXPECT_EQ(edge.party.PanFrames(), 80);
}

TEST(PartyTest, TheSavedPlayerReloadsItsMapAndKeepsItsState) {
  PartyWorld w;
  w.unit.EditCount = 9;
  w.database->System.EditCount = 4;
  w.Enter(5, 5);
  w.party.CameraFollows = 0;
  w.party.AnchorX = 2000;
  w.party.TargetAnchorX = 1000;
  w.party.EncounterSteps = 77;
  w.party.WalkingSpeed = 3;
  w.party.GraphicIndex = 5;
  auto save = [&] {
    TByteWriter out;
    w.party.SaveToStream(out);
    return out.Take();
  };
  const std::vector<uint8_t> saved = save();
  EXPECT_EQ(w.party.MapEditCount, 9);
  EXPECT_EQ(w.party.DatabaseEditCount, 4);
  auto load = [&] {
    w.party.Clear();
    TByteReader in(saved);
    w.party.LoadFromStream(in);
  };
  load();
  EXPECT_EQ(save(), saved);

  // The map unit changed since: loading reads it afresh and tells the map which edit the save
  // was made against; the anchors and the look stay as saved.
  w.SetSize(30, 15);
  w.unit.EditCount = 10;
  w.unit.SaveToFile(w.dir.File(TLcfMap::FileName(1)));
  load();
  EXPECT_EQ(w.map.Width(), 30);
  EXPECT_EQ(w.map.SavedMapEditCount, 9);
  EXPECT_EQ(w.party.AnchorX, 2000);
  EXPECT_EQ(w.party.TargetAnchorX, 1000);
  EXPECT_EQ(w.party.GraphicIndex, 5);
  EXPECT_EQ(w.party.EncounterSteps, 77);
  save();
  EXPECT_EQ(w.party.MapEditCount, 10);

  // A player that never reached a map loads without one.
  PartyWorld fresh;
  TByteWriter none;
  fresh.party.SaveToStream(none);
  const std::vector<uint8_t> bytes = none.Take();
  TByteReader back(bytes);
  fresh.party.LoadFromStream(back);
  EXPECT_EQ(fresh.party.MapId, 0);
  EXPECT_EQ(fresh.party.Speed, 4);
}

}  // namespace
}  // namespace kestel
