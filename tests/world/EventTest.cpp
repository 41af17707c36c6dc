// Map events: page choice by conditions, starting and facing the player, touch triggers,
// movement types, and the map's saved state with its events taken over mid-movement.
#include <gtest/gtest.h>

#include "world/WorldFixture.h"

namespace kestel {
namespace {

using testing::TestWorld;
using enum MoveCode;

// Names the state each case arranges after loading. kTimer6 sets the timer to 6 against a page
// condition of 5 seconds.
enum TSetup { kNothing, kSwitch3On, kVariable4Is10, kHoldItem7, kActor2Joins, kTimer6 };

// One page-choice case. Page 1 has no conditions and is the fallback, so ExpectPage is either 1 or
// 2.
struct TPageCase {
  const char* Name;
  uint8_t Flags;  // of page 2; page 1 has none
  TSetup Setup;
  int ExpectPage;
};

// Every condition target is filled on page 2, so Flags alone decide which conditions are checked.
// The combined case fails because the item is not held, even though the switch is on.
TEST(EventTest, TheHighestPageWhoseConditionsHoldIsActive) {
  const TPageCase cases[] = {
      {"no conditions: the higher page wins", 0, kNothing, 2},
      {"switch off", TLcfEventCondition::kSwitchA, kNothing, 1},
      {"switch on", TLcfEventCondition::kSwitchA, kSwitch3On, 2},
      {"switch B on", TLcfEventCondition::kSwitchB, kSwitch3On, 2},
      {"variable below the value", TLcfEventCondition::kVariable, kNothing, 1},
      {"variable at the value", TLcfEventCondition::kVariable, kVariable4Is10, 2},
      {"item not held", TLcfEventCondition::kItem, kNothing, 1},
      {"item held", TLcfEventCondition::kItem, kHoldItem7, 2},
      {"actor in the party", TLcfEventCondition::kActor, kActor2Joins, 2},
      {"timer stopped at 0 passes 0 seconds", TLcfEventCondition::kTimer, kNothing, 2},
      {"timer above the seconds", TLcfEventCondition::kTimer, kTimer6, 1},
      {"every condition must hold", TLcfEventCondition::kSwitchA | TLcfEventCondition::kItem, kSwitch3On, 1},
  };
  for (const TPageCase& c : cases) {
    TestWorld w;
    // AddEvent gives the event its page 1, and AddPage adds page 2, which carries the conditions.
    TLcfEventItem& e = w.AddEvent(2, 2);
    TLcfEventPageItem& page = TestWorld::AddPage(e);
    page.Condition.Flags = c.Flags;
    page.Condition.SwitchA = page.Condition.SwitchB = 3;
    page.Condition.VariableID = 4;
    page.Condition.VariableValue = 10;
    page.Condition.ItemID = 7;
    page.Condition.ActorID = 2;
    page.Condition.TimerSeconds = 0;
    // The timer passes while it is at or below the seconds. A stopped timer at 0 passes 0 seconds,
    // but 6 fails 5.
    if (c.Setup == kTimer6) page.Condition.TimerSeconds = 5;
    // Actor 2 is made in the database before loading, so the kActor2Joins case has an actor to add
    // to the party.
    w.database->Actors.FindOrCreate(2);
    w.battlers.actors.Reset();
    w.Load();
    TLcfgPartyInfo& party = w.battlers.party;
    switch (c.Setup) {
      case kSwitch3On: w.system.SetSwitch(3, true); break;
      case kVariable4Is10: w.system.SetVariable(4, 10); break;
      case kHoldItem7: party.GainItem(7, 1); break;
      case kActor2Joins: party.AddMember(2); break;
      case kTimer6: party.SetTimer(6); break;
      case kNothing: break;
    }
    // The setup runs after Load, so the pages are chosen again before PageId is read.
    w.map.RefreshAllEvents();
    EXPECT_EQ(w.Event(1).PageId(), c.ExpectPage) << c.Name;
  }
}

// The only page needs switch A, which is off. With no page, PageId is 0, there is no trigger, and
// Through is set, so the player can step onto the event's cell and Start does nothing.
TEST(EventTest, AnEventWithoutAPassingPageBlocksNothingAndNeverStarts) {
  TestWorld w;
  TLcfEventPageItem& page = *w.AddEvent(6, 5).Pages.Items(0);
  page.Condition.Flags = TLcfEventCondition::kSwitchA;
  TestWorld::GiveScript(page);
  w.Load(5, 5);
  TLcfgEventItem& e = w.Event(1);
  EXPECT_EQ(e.PageId(), 0);
  EXPECT_EQ(e.Trigger(), ptNone);
  EXPECT_TRUE(e.Through);
  w.player.Move(dRight);
  EXPECT_GT(w.player.Remaining, 0);
  e.Start();
  EXPECT_FALSE(e.Started);
}

// Without GiveScript the page holds only its end line. It still sets the graphic and turns
// Transparent 1 into Transparency 3, but it never starts.
TEST(EventTest, APageWithOnlyItsEndLineShowsButIsNeverStarted) {
  TestWorld w;
  TLcfEventPageItem& page = *w.AddEvent(6, 5).Pages.Items(0);
  page.CharSetIndex = 9;
  page.Transparent = 1;
  w.Load(5, 5);
  TLcfgEventItem& e = w.Event(1);
  EXPECT_EQ(e.PageId(), 1);
  EXPECT_EQ(e.GraphicIndex, 9);
  EXPECT_EQ(e.Transparency, 3);
  e.Start();
  EXPECT_FALSE(e.Started);
}

// The event at (6, 5) has the player on its left at (5, 5). Only the facing turns toward the
// player, while Direction keeps its loaded value.
TEST(EventTest, StartingTurnsTheEventTowardThePlayerUnlessItsFacingIsFixed) {
  const struct {
    const char* Name;
    int AnimType, Trigger, ExpectFacing;
  } cases[] = {
      {"action key turns to the player", atStepWhenMoving, ptActionKey, dLeft},
      {"fixed facing stays", atFixedStepWhenMoving, ptActionKey, dDown},
      {"spin keeps its facing", atSpin, ptActionKey, dDown},
      {"auto-start does not turn", atStepWhenMoving, ptAutoStart, dDown},
  };
  for (const auto& c : cases) {
    TestWorld w;
    TLcfEventPageItem& page = *w.AddEvent(6, 5).Pages.Items(0);
    TestWorld::GiveScript(page);
    page.AnimType = static_cast<uint8_t>(c.AnimType);
    page.Trigger = static_cast<uint8_t>(c.Trigger);
    w.Load(5, 5);
    TLcfgEventItem& e = w.Event(1);
    e.Start();
    EXPECT_TRUE(e.Started) << c.Name;
    EXPECT_TRUE(e.Running) << c.Name;
    EXPECT_EQ(e.Facing, c.ExpectFacing) << c.Name;
    EXPECT_EQ(e.Direction, dDown) << c.Name << ": the direction stays";
  }
}

// The event moves left and right next to the player. On the same layer it is refused at the
// player's cell and stays at column 4. Below the player's layer it walks onto column 5. In both
// cases the start comes from touch and not from the action key.
TEST(EventTest, EventTouchStartsWhenTheEventBumpsIntoOrStepsOntoThePlayer) {
  for (int layer : {clSame, clBelow}) {
    TestWorld w;
    TLcfEventPageItem& page = *w.AddEvent(4, 5).Pages.Items(0);
    TestWorld::GiveScript(page);
    page.Trigger = ptEventTouch;
    page.Layer = static_cast<uint8_t>(layer);
    page.CharSetIndex = 0;
    page.MoveType = mtLeftRight;
    page.MoveFrequency = 8;
    w.Load(5, 5);
    w.Frames(20);
    TLcfgEventItem& e = w.Event(1);
    EXPECT_TRUE(e.Started) << "layer " << layer;
    EXPECT_FALSE(e.StartedByAction);
    // On the player's layer it bumped into the player; below it walked onto the player's cell.
    EXPECT_EQ(e.X, layer == clSame ? 4 : 5) << "layer " << layer;
  }
  // Not while the map interpreter runs.
  TestWorld busy;
  TLcfEventPageItem& page = *busy.AddEvent(4, 5).Pages.Items(0);
  TestWorld::GiveScript(page);
  page.Trigger = ptEventTouch;
  page.MoveType = mtLeftRight;
  page.MoveFrequency = 8;
  // Events keep moving while the interpreter is busy, so the event still reaches the player, but a
  // touch trigger does not start.
  busy.system.MessageEventsMove = 1;
  busy.scripts.Idle = false;
  busy.Load(5, 5);
  busy.Frames(20);
  EXPECT_FALSE(busy.Event(1).Started);
}

// An auto-start event far from the player at (5, 5) starts within one frame.
TEST(EventTest, AnAutoStartEventStartsByItself) {
  TestWorld w;
  TLcfEventPageItem& page = *w.AddEvent(1, 1).Pages.Items(0);
  TestWorld::GiveScript(page);
  page.Trigger = ptAutoStart;
  w.Load(5, 5);
  w.Frame();
  EXPECT_TRUE(w.Event(1).Started);
}

// The first seed whose first draw of 0..9 turns (below 5).
uint64_t SeedWithATurnFirst() {
  // Searches seeds from 1 upward until the first draw below 10 is below 5. The loop has no bound,
  // so it relies on such a seed existing.
  for (uint64_t seed = 1;; ++seed) {
    Random r(seed);
    if (r.Next(10) < 5) return seed;
  }
}

// The mover is boxed in on all four sides. With T = 64, a StopCount of 64 + 59 snaps back to up
// and counts on by one. A StopCount of 64 + 60 keeps the turned direction and facing and resets
// StopCount to 1.
TEST(EventTest, ABlockedRandomMoverSnapsBackUntilBlockedSixtyFramesBeyondItsLimit) {
  for (int extra : {59, 60}) {
    TestWorld w;
    TLcfEventPageItem& page = *w.AddEvent(5, 5).Pages.Items(0);
    page.MoveType = mtRandom;
    page.MoveFrequency = 3;  // T = 64
    page.Direction = dUp;
    for (auto [x, y] : {std::pair{5, 4}, {6, 5}, {5, 6}, {4, 5}}) w.Block(x, y);
    w.Load(0, 0);
    TLcfgEventItem& e = w.Event(1);
    e.StopCount = 64 + extra;
    // The seed makes the first draw a turn, so a single Update tries a new direction.
    w.rng.Seed(SeedWithATurnFirst());
    e.Update();
    if (extra < 60) {
      EXPECT_EQ(e.Direction, dUp);
      EXPECT_EQ(e.Facing, dUp);
      EXPECT_EQ(e.StopCount, 64 + extra + 1);
    } else {
      EXPECT_NE(e.Direction, dUp) << "keeps the new direction";
      EXPECT_EQ(e.Facing, e.Direction);
      EXPECT_EQ(e.StopCount, 1);
    }
  }
}

// The mover starts at row 5 with blocks at rows 7 and 2. Only changes of Y are recorded: it goes
// down to 6, is blocked by 7, turns, climbs to 3, is blocked by 2, and turns down again.
TEST(EventTest, AnUpAndDownMoverTurnsAroundWhenBlocked) {
  TestWorld w;
  TLcfEventPageItem& page = *w.AddEvent(5, 5).Pages.Items(0);
  page.MoveType = mtUpDown;
  page.MoveFrequency = 8;  // T = 0
  page.MoveSpeed = 6;
  w.Block(5, 7);
  w.Block(5, 2);
  w.Load(0, 0);
  std::vector<int> rows;
  for (int i = 0; i < 80; ++i) {
    w.Frame();
    if (rows.empty() || rows.back() != w.Event(1).Y) rows.push_back(w.Event(1).Y);
  }
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + 6), (std::vector<int>{6, 5, 4, 3, 4, 5}));
}

// Three events on routes, a random mover, an approaching one, one jumping and a forced route.
void BuildBusyMap(TestWorld& w) {
  // Both worlds are built the same way so their saves can be compared. The events are numbered 1
  // to 5 in the order added: route, random, toward the player, jumper, and a transparent one with
  // no movement.
  w.SetSize(30, 20);
  w.Block(10, 10);
  TLcfEventPageItem& route = *w.AddEvent(3, 3).Pages.Items(0);
  route.MoveType = mtCustom;
  route.MoveFrequency = 7;
  testing::SetRoute(route.MoveRoute,
                    {MoveRight, MoveRight, MoveDown, Wait, MoveLeft, MoveLeft, MoveUp, BeginJump, MoveRight, EndJump},
                    true, false);
  TLcfEventPageItem& random = *w.AddEvent(12, 8).Pages.Items(0);
  random.MoveType = mtRandom;
  random.MoveFrequency = 6;
  random.MoveSpeed = 4;
  TLcfEventPageItem& toward = *w.AddEvent(20, 12).Pages.Items(0);
  toward.MoveType = mtTowardPlayer;
  toward.MoveFrequency = 5;
  TLcfEventPageItem& jumper = *w.AddEvent(8, 14).Pages.Items(0);
  jumper.MoveType = mtCustom;
  jumper.MoveFrequency = 8;
  jumper.MoveSpeed = 2;
  testing::SetRoute(jumper.MoveRoute,
                    {BeginJump, MoveRight, MoveRight, EndJump, BeginJump, MoveLeft, MoveLeft, EndJump}, true, false);
  w.AddEvent(15, 2).Pages.Items(0)->Transparent = 1;
}

TEST(EventTest, TheSavedMapTakesOverMidMovementAndRunsOnIdentically) {
  TestWorld a;
  BuildBusyMap(a);
  a.Load(14, 10);
  a.Frames(37);
  // Clearing the transparency its page gave leaves a saved default that differs from the page.
  const std::vector<uint8_t> walk = testing::RouteBytes(std::vector<MoveCode>{
      TransparencyDown, TransparencyDown, TransparencyDown, MoveDown, MoveDown, MoveLeft, Wait, MoveRight});
  // Three TransparencyDown steps take event 5 from its page's transparency to 0, which the ASSERT
  // below checks. The saved value then differs from the page default.
  a.Event(5).SetMoveRoute(walk.data(), walk.size(), 6, true, false);
  // The scroll and the tile substitution give the map state of its own to save.
  a.map.SetScrollX(a.map.ScrollX + 100);
  a.map.SubstituteTile(TTileLayer::Lower, 0, 3);
  a.Frames(5);
  ASSERT_GT(a.Event(5).Remaining, 0) << "saved in the middle of a forced step";
  ASSERT_TRUE(a.Event(5).ForcedRouteRunning());
  ASSERT_EQ(a.Event(5).Transparency, 0);
  TByteWriter out;
  a.map.SaveToStream(out);
  const std::vector<uint8_t> saved = out.Take();

  // Fresh objects, loaded in the order of a save: the player (which loads its map), then the map.
  TestWorld b;
  BuildBusyMap(b);
  b.Load(14, 10);
  // The player is assigned before the map loads, the same order as loading a save.
  b.player.Assign(a.player);
  // A matching edit count lets the saved events replace the freshly loaded ones.
  b.map.SavedMapEditCount = b.mapUnit->EditCount;
  TByteReader in(saved);
  b.map.LoadFromStream(in);
  TByteWriter again;
  b.map.SaveToStream(again);
  // Saving the loaded map again gives the same bytes, so nothing was lost or changed on the way
  // through.
  EXPECT_EQ(again.Bytes(), saved) << "the same state";
  EXPECT_EQ(b.map.LowerTileAt(0, 0), 5003);

  // Both worlds get the same seed, so random movers draw alike.
  a.rng.Seed(99);
  b.rng.Seed(99);
  for (int frame = 0; frame < 200; ++frame) {
    a.Frame();
    b.Frame();
    // All five events are compared on every frame, and the ASSERT stops at the first frame where
    // they differ.
    for (int id = 1; id <= 5; ++id) {
      const TLcfgEventItem &ea = a.Event(id), &eb = b.Event(id);
      ASSERT_EQ(std::tuple(ea.X, ea.Y, ea.Remaining, ea.Direction, ea.Pattern),
                std::tuple(eb.X, eb.Y, eb.Remaining, eb.Direction, eb.Pattern))
          << "event " << id << " frame " << frame;
    }
  }
  TByteWriter endA, endB;
  a.map.SaveToStream(endA);
  b.map.SaveToStream(endB);
  EXPECT_EQ(endA.Bytes(), endB.Bytes());
}

TEST(EventTest, EventsSavedAgainstAnotherEditOfTheMapAreNotTakenOver) {
  TestWorld a;
  BuildBusyMap(a);
  a.Load(14, 10);
  a.Frames(30);
  a.map.SetScrollY(512);
  TByteWriter out;
  a.map.SaveToStream(out);

  TestWorld b;
  BuildBusyMap(b);
  // The map's edit count (4) differs from the one the save was made against (3), so the saved
  // events are dropped.
  b.unit.EditCount = 4;  // edited since
  b.Load(14, 10);
  b.map.SavedMapEditCount = 3;
  TByteReader in(out.Bytes());
  b.map.LoadFromStream(in);
  EXPECT_EQ(b.map.ScrollY, 512) << "the map's own state is taken";
  EXPECT_EQ(b.map.Events.Count(), 5);
  // Event 2 is still at its starting cell (12, 8), not where 30 frames of random moves in world a
  // left it.
  EXPECT_EQ(b.Event(2).X, 12) << "the fresh events stay";
  EXPECT_EQ(b.Event(2).Y, 8);
}

// A damaged save can hold any number in a route position or a direction: loading brings them
// back into range, and the map runs on (ASan catches a read past a route).
TEST(EventTest, ADamagedSaveWithRoutePositionsOutOfRangeLoadsAndRuns) {
  struct Case {
    int32_t forcedIndex, pageIndex;
    uint8_t direction;
  };
  // Each case mixes negatives, the int32 extremes, and directions past the valid range.
  for (const Case& c : {Case{-5, 1000, 200}, Case{1 << 30, -1, 8}, Case{INT32_MIN, INT32_MAX, 255}}) {
    TestWorld a;
    BuildBusyMap(a);
    a.Load(14, 10);
    const std::vector<uint8_t> walk = testing::RouteBytes(std::vector<MoveCode>{MoveDown, MoveLeft, MoveRight});
    a.Event(5).SetMoveRoute(walk.data(), walk.size(), 6, true, false);
    a.Frames(3);
    // The bad values are written into the live events so the save carries them.
    a.Event(5).ForcedRouteIndex = c.forcedIndex;
    a.Event(1).PageRouteIndex = c.pageIndex;
    a.Event(2).Direction = c.direction;
    a.Event(3).Facing = c.direction;
    TByteWriter out;
    a.map.SaveToStream(out);

    TestWorld b;
    BuildBusyMap(b);
    b.Load(14, 10);
    // The edit counts match, so the damaged events are the ones that get loaded.
    b.map.SavedMapEditCount = b.mapUnit->EditCount;
    TByteReader in(out.Bytes());
    b.map.LoadFromStream(in);
    // A route index out of range is loaded as 0. The direction and facing are brought back within
    // their valid ranges.
    EXPECT_EQ(b.Event(5).ForcedRouteIndex, 0);
    EXPECT_EQ(b.Event(1).PageRouteIndex, 0);
    EXPECT_LT(b.Event(2).Direction, kDirectionCount);
    EXPECT_LE(b.Event(3).Facing, dLeft);
    // Running 120 frames uses the loaded positions and directions.
    b.Frames(120);
  }
}

}  // namespace
}  // namespace kestel
