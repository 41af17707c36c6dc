// The map runtime: view bounds and looping, tile substitution, passability from both layers and
// from tile events, the characters on the map, and loading a map unit.
#include <gtest/gtest.h>

#include "common/Error.h"
#include "world/MapScreenTargets.h"
#include "world/WorldFixture.h"

namespace kestel {
namespace {

using testing::TestWorld;

struct TScrollCase {
  const char* Name;
  int Width, Height, LoopType;
  int RequestX, RequestY;
  int ExpectX, ExpectY;
};

// Cells are 256 scroll units and the view is 20 by 15 cells, so a 40 by 30 map stops at
// (40-20)*256 = 5120 and (30-15)*256 = 3840. A 17-wide map gets (17-20)*256 = -768. On a looping
// axis the value wraps modulo the map's length instead: -256 + 30*256 = 7424, and 5200 - 20*256 =
// 80. Loop type 2 loops columns and 1 loops rows.
TEST(MapRuntimeTest, ViewStaysInsideTheMapOrWrapsOnLoopingAxes) {
  const TScrollCase cases[] = {
      {"20 x 15 never scrolls", 20, 15, 0, 900, 700, 0, 0},
      {"20 x 15 below zero", 20, 15, 0, -300, -1, 0, 0},
      {"17 wide sits flush right", 17, 15, 0, 0, 0, -768, 0},
      {"17 wide, far right", 17, 15, 0, 4000, 0, -768, 0},
      {"17 wide, a negative request", 17, 15, 0, -5, 0, 0, 0},
      {"40 x 30 clamps to the last screen", 40, 30, 0, 99999, 99999, 5120, 3840},
      {"looping width 30 at -256", 30, 15, 2, -256, 0, 7424, 0},
      {"looping height 20 past the end", 20, 20, 1, 0, 5200, 0, 80},
  };
  for (const TScrollCase& c : cases) {
    // Each case builds its own world, so one case's size and scroll never reach the next.
    TestWorld w;
    w.SetSize(c.Width, c.Height, c.LoopType);
    w.Load();
    w.map.SetScrollX(c.RequestX);
    w.map.SetScrollY(c.RequestY);
    EXPECT_EQ(w.map.ScrollX, c.ExpectX) << c.Name;
    EXPECT_EQ(w.map.ScrollY, c.ExpectY) << c.Name;
  }
}

// Records each report as the axis letter followed by the amount, in call order, so the test can
// check both which reports came and what they said.
class Followers : public TScrollFollower {
public:
  void ViewScrolled(TScrollAxis axis, int amount) override {
    Told.push_back((axis == TScrollAxis::Horizontal ? "x" : "y") + std::to_string(amount));
  }
  std::vector<std::string> Told;
};

// ScrollRight(1000) from 4800 is cut off at 5120, yet it still reports 1000. A scroll that cannot
// move returns false and reports nothing. Leftward distances are reported negative and downward
// ones positive.
TEST(MapRuntimeTest, ScrollingTellsTheFollowersTheRequestedDistanceOnlyWhenTheViewMoved) {
  TestWorld w;
  w.SetSize(40, 30);
  w.Load();
  Followers followers;
  w.map.ScrollFollower = &followers;
  w.map.SetScrollX(4800);
  EXPECT_TRUE(w.map.ScrollRight(1000));  // shortened to the edge, still told 1000
  EXPECT_EQ(w.map.ScrollX, 5120);
  EXPECT_FALSE(w.map.ScrollRight(16));
  EXPECT_FALSE(w.map.ScrollUp(16));  // already at the top
  EXPECT_TRUE(w.map.ScrollDown(32));
  EXPECT_TRUE(w.map.ScrollLeft(5120));
  EXPECT_EQ(followers.Told, (std::vector<std::string>{"x1000", "y32", "x-5120"}));
}

// Loading centres on the player's cell minus a fixed anchor. 2304 is 9 cells and 1792 is 7 cells,
// so (25, 20) gives a scroll of 6400-2304 = 4096 by 5120-1792 = 3328. Both are within the 40 by 30
// map's limits of 5120 and 3840.
TEST(MapRuntimeTest, LoadingPutsTheViewOnThePlayerAndBuildsTheEvents) {
  TestWorld w;
  w.SetSize(40, 30);
  w.AddEvent(3, 4);
  w.AddEvent(7, 1);
  w.unit.Lower.SetTile(30, 20, 5004);
  w.Load(25, 20);
  EXPECT_EQ(w.map.ScrollX, 25 * 256 - 2304);
  EXPECT_EQ(w.map.ScrollY, 20 * 256 - 1792);
  ASSERT_EQ(w.map.Events.Count(), 2);
  // Event ids follow the order of AddEvent starting at 1, so id 2 is the second one added, at (7,
  // 1).
  EXPECT_EQ(w.Event(2).X, 7);
  EXPECT_EQ(w.Event(2).Y, 1);
  EXPECT_EQ(w.map.LowerTileAt(30, 20), 5004);
  EXPECT_EQ(w.map.ChipSetId(), 1);

  // Map id 0 makes LoadCurrentMap throw. Catching by hand lets the test check the message and not
  // only the exception type.
  w.player.MapId = 0;
  try {
    w.map.LoadCurrentMap(true);
    FAIL() << "map 0 loaded";
  } catch (const Error& e) {
    EXPECT_EQ(e.Message(), "Invalid Map");
  }
  EXPECT_THROW(w.map.SetChipSetId(9), Error);  // "Invalid ChipSet Name"
}

// Loop type 2 loops columns only. Substituting 3 by 10 and then 10 by 20 leaves both lower 3 and
// lower 10 drawn as 20, so chained substitutions compose. The upper layer keeps its own table.
// Column queries wrap modulo 20 (-1 gives 19 and 41 gives 1), while a row off the map returns -1
// and WrapY leaves -1 unchanged.
TEST(MapRuntimeTest, SubstitutionsComposeAndTileQueriesWrapOnlyOnLoopingAxes) {
  TestWorld w;
  w.SetSize(20, 15, 2);
  w.unit.Lower.SetTile(0, 0, 5003);
  w.unit.Lower.SetTile(1, 0, 5010);
  w.unit.Upper.SetTile(19, 3, 10003);
  w.Load();
  w.map.SubstituteTile(TTileLayer::Lower, 3, 10);
  w.map.SubstituteTile(TTileLayer::Lower, 10, 20);
  EXPECT_EQ(w.map.LowerTileAt(0, 0), 5020);
  EXPECT_EQ(w.map.LowerTileAt(1, 0), 5020);
  EXPECT_EQ(w.map.UpperTileAt(19, 3), 10003);  // the upper table is its own
  EXPECT_EQ(w.map.UpperTileAt(-1, 3), 10003);  // column 19 through the seam
  EXPECT_EQ(w.map.LowerTileAt(20, 0), 5020);
  EXPECT_EQ(w.map.LowerTileAt(0, -1), -1);     // rows do not loop
  EXPECT_TRUE(w.map.IsOnMap(-5, 0));
  EXPECT_FALSE(w.map.IsOnMap(0, 15));
  EXPECT_EQ(w.map.WrapX(-1), 19);
  EXPECT_EQ(w.map.WrapX(41), 1);
  EXPECT_EQ(w.map.WrapY(-1), -1);
}

// Side is an sd value, or 5 to test a side that does not exist.
struct TPassCase {
  const char* Name;
  uint8_t Lower, Upper;  // passage bytes of the cell's two tiles
  int LowerTile;         // 5000 (plain) or an autotile 4000 + shape
  int Side;
  bool Passable;
};

// From the cases: 0x10 in the upper byte hands the decision to the lower byte, and without it the
// upper byte decides alone. With sdNone, both bytes need at least one side bit. A lower byte of
// 0x20 lets an above tile pass only on autotile shape 20.
TEST(MapRuntimeTest, PassabilityFromBothLayers) {
  const TPassCase cases[] = {
      {"above tile 0x1F leaves it to the lower tile", 0x0F, 0x1F, 5000, sdDown, true},
      {"above tile over a lower tile without that side", 0x0E, 0x1F, 5000, sdDown, false},
      {"an upper tile without the above bit decides", 0x0F, 0x0E, 5000, sdDown, false},
      {"upper side open, above bit, lower closed", 0x00, 0x1F, 5000, sdLeft, false},
      {"edge autotile shape 20 lets an above tile pass", 0x20, 0x1F, 4020, sdLeft, true},
      {"autotile shape 0 is no edge", 0x20, 0x1F, 4000, sdLeft, false},
      {"no single side: any side bit of both", 0x01, 0x12, 5000, sdNone, true},
      {"no single side: upper without sides", 0x0F, 0x10, 5000, sdNone, false},
      {"side 5 does not exist", 0x0F, 0x0F, 5000, 5, false},
  };
  for (const TPassCase& c : cases) {
    TestWorld w;
    // Every case uses upper tile 10007, so UpperPassage[7] is its byte. LowerChipIndex puts the
    // lower byte at the index the lower tile reads from.
    w.unit.Lower.SetTile(2, 2, static_cast<uint16_t>(c.LowerTile));
    w.unit.Upper.SetTile(2, 2, 10007);
    const int chip = TLcfChipSetGraphic::LowerChipIndex(c.LowerTile);
    w.ChipSet().LowerPassage[chip] = c.Lower;
    w.ChipSet().UpperPassage[7] = c.Upper;
    w.Load();
    EXPECT_EQ(w.map.IsPassable(2, 2, c.Side, 0), c.Passable) << c.Name;
  }
}

// A below-layer event showing CharSetIndex n counts as upper tile 10000+n. At (4, 4), byte 0x00
// blocks others, but event 1 asking about its own cell passes. At (6, 4), byte 0x10 leaves the
// decision to the lower tile, which passes.
TEST(MapRuntimeTest, ABelowLayerTileEventActsAsTheUpperTileExceptForItself) {
  TestWorld w;
  w.ChipSet().UpperPassage[5] = 0x00;  // upper tile 10005 blocks every side
  TLcfEventPageItem& page = *w.AddEvent(4, 4).Pages.Items(0);
  page.Layer = clBelow;
  page.CharSetIndex = 5;
  TLcfEventPageItem& above = *w.AddEvent(6, 4).Pages.Items(0);  // a tile drawn above
  above.Layer = clBelow;
  above.CharSetIndex = 6;
  w.ChipSet().UpperPassage[6] = 0x10;
  w.Load();
  EXPECT_EQ(w.map.EventTileAt(4, 4, 0), 10005);
  EXPECT_FALSE(w.map.IsPassable(4, 4, sdUp, 0));
  EXPECT_TRUE(w.map.IsPassable(4, 4, sdUp, 1));  // the event itself
  EXPECT_TRUE(w.map.IsPassable(6, 4, sdUp, 0));  // its byte has the above bit
  // With Through set, the event no longer contributes a tile, so EventTileAt gives 0 and the cell
  // opens.
  w.Event(1).Through = 1;
  EXPECT_EQ(w.map.EventTileAt(4, 4, 0), 0);
  EXPECT_TRUE(w.map.IsPassable(4, 4, sdUp, 0));
}

// The player is on map 1, so only the boat and the airship count: 3 events + player + 2 vehicles =
// 6. The order is events, then the player, then vehicles on the player's map in list order, so the
// airship is at index 5 and index 6 throws. Events 2 and 3 share (2, 1), and the later id wins.
TEST(MapRuntimeTest, CharactersAreTheEventsThePlayerAndTheVehiclesOnThePlayersMap) {
  TestWorld w;
  w.AddEvent(1, 1);
  w.AddEvent(2, 1);
  w.AddEvent(2, 1);
  w.Load(5, 5);
  testing::TestPlayer boat(w.map), ship(w.map), airship(w.map);
  boat.MapId = 1;
  ship.MapId = 2;
  airship.MapId = 1;
  w.map.Vehicles = {&boat, &ship, &airship};
  EXPECT_EQ(w.map.CharacterCount(), 3 + 1 + 2);
  EXPECT_EQ(&w.map.CharacterAt(0), &w.Event(1));
  EXPECT_EQ(&w.map.CharacterAt(3), &w.player);
  EXPECT_EQ(&w.map.CharacterAt(4), &boat);
  EXPECT_EQ(&w.map.CharacterAt(5), &airship);
  EXPECT_THROW(w.map.CharacterAt(6), Error);
  EXPECT_EQ(w.map.EventIdAt(2, 1), 3);  // the last one in the list
  EXPECT_EQ(w.map.EventIdAt(3, 1), 0);
}

// The rate starts from map tree entry 1. SetEncounterRate(0) still overrides it, so 0 counts as a
// value and not as unset. After SetPanoramaName, the speed comes from the override's settings,
// which are 0 here.
TEST(MapRuntimeTest, EncounterRateAndPanoramaFollowTheirOverrides) {
  TestWorld w;
  w.mapTree->FindOrCreate(1).EncounterRate = 40;
  w.unit.PanoramaName = "Sky";
  w.unit.UsePanorama = 1;
  w.unit.PanoramaSpeedX = 3;
  w.Load();
  EXPECT_EQ(w.map.EncounterRate(), 40);
  w.map.SetEncounterRate(0);
  EXPECT_EQ(w.map.EncounterRate(), 0);
  EXPECT_EQ(w.map.PanoramaName(), "Sky");
  EXPECT_EQ(w.map.PanoramaSpeedX(), 3);
  w.map.SetPanoramaName("Sea");
  EXPECT_EQ(w.map.PanoramaName(), "Sea");
  EXPECT_EQ(w.map.PanoramaSpeedX(), 0);  // the override's settings now
}

// Positive codes are event ids, and cc codes name the player and the vehicles. A vehicle is found
// only while it is on the player's map, and a missing event id gives null. SetFlash's fourth
// argument, 20, lands in the event's FlashStrength.
TEST(MapRuntimeTest, ScreenEffectsFindCharactersByCode) {
  TestWorld w;
  w.AddEvent(3, 4);
  w.Load(5, 5);
  testing::TestPlayer ship(w.map);
  ship.MapId = 2;
  // Slot 1 is the one ccShip resolves to.
  w.map.Vehicles[1] = &ship;
  TMapScreenTargets targets(w.map);
  TScreenTarget* event = targets.FindScreenTarget(1);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->ScreenX(), w.Event(1).ScreenX());
  event->SetFlash(31, 0, 0, 20, 0);
  EXPECT_EQ(w.Event(1).FlashStrength, 20);
  ASSERT_NE(targets.FindScreenTarget(ccPlayer), nullptr);
  EXPECT_EQ(targets.FindScreenTarget(ccPlayer)->ScreenY(), w.player.ScreenY());
  EXPECT_EQ(targets.FindScreenTarget(ccShip), nullptr) << "on another map";
  EXPECT_EQ(targets.FindScreenTarget(ccBoat), nullptr) << "none";
  EXPECT_EQ(targets.FindScreenTarget(2), nullptr);
  ship.MapId = 1;
  EXPECT_NE(targets.FindScreenTarget(ccShip), nullptr);
}

}  // namespace
}  // namespace kestel
