// Move routes: stop limits by frequency, repeating and skippable routes, blocked moves and jumps,
// waits, switch commands that change the running event's page, and a forced route's end.
#include <gtest/gtest.h>

#include "world/LGD_MoveRoute.h"
#include "world/WorldFixture.h"

namespace kestel {
namespace {

using testing::RouteBytes;
using testing::TestWorld;

using enum MoveCode;

// Encodes the codes as route bytes and hands them to the character together with the frequency,
// repeat and skippable flags.
void Give(TLcfgCharacter& c, const std::vector<MoveCode>& codes, int frequency, bool repeat, bool skippable) {
  const std::vector<uint8_t> bytes = RouteBytes(codes);
  c.SetMoveRoute(bytes.data(), bytes.size(), frequency, repeat, skippable);
}

// The handler table is indexed by code number and has exactly as many entries as there are rows.
// Each row's code must index a handler carrying the same code and a Run function.
TEST(MoveRouteTest, EveryMoveCodeHasAHandler) {
  const auto handlers = RouteCommands();
  ASSERT_EQ(handlers.size(), MoveCommandRows().size());
  for (const TMoveCommandRow& row : MoveCommandRows()) {
    const auto i = static_cast<size_t>(CodeNumber(row.Code));
    ASSERT_LT(i, handlers.size()) << row.Name;
    EXPECT_EQ(handlers[i].Code, row.Code) << row.Name;
    EXPECT_NE(handlers[i].Run, nullptr) << row.Name;
  }
}

// At frequency 8 the stop limit is 0. One frame therefore runs the facing, through and
// transparency commands in a row and stops at MoveDown, the first step (y 5 to 6), leaving index 4
// on MoveLeft.
TEST(MoveRouteTest, FrequencyEightRunsCommandsBackToBackUntilAStepStarts) {
  TestWorld w;
  w.Load(5, 5);
  Give(w.player, {FaceUp, ThroughOn, TransparencyUp, MoveDown, MoveLeft}, 8, false, false);
  EXPECT_EQ(w.player.StopLimit, 0);
  w.Frame();
  EXPECT_EQ(w.player.ForcedRouteIndex, 4) << "stopped after the first step";
  EXPECT_EQ(w.player.Y, 6);
  EXPECT_TRUE(w.player.Through);
  EXPECT_EQ(w.player.Transparency, 1);
}

// From up, three right turns end facing left. The call runs each command once, wraps to index 0
// and sets ForcedRouteDone rather than looping on. The next frame turns three more times: left,
// up, right, down.
TEST(MoveRouteTest, ARepeatingTurnOnlyRouteRunsEachCommandOncePerCall) {
  TestWorld w;
  w.Load(5, 5);
  w.player.Facing = w.player.Direction = dUp;
  Give(w.player, {TurnRight, TurnRight, TurnRight}, 8, true, false);
  w.Frame();
  EXPECT_EQ(w.player.Facing, dLeft);  // three quarter turns
  EXPECT_EQ(w.player.ForcedRouteIndex, 0);
  EXPECT_TRUE(w.player.ForcedRouteDone);
  w.Frame();
  EXPECT_EQ(w.player.Facing, dDown);
}

// The cell at (6, 5) is blocked. Without skipping, every frame turns the player right but keeps
// index 0 and y 5. With skipping, the same first frame drops MoveRight and MoveDown moves to y 6.
TEST(MoveRouteTest, ABlockedMoveIsRetriedUnlessTheRouteIsSkippable) {
  for (bool skippable : {false, true}) {
    TestWorld w;
    w.Block(6, 5);
    w.Load(5, 5);
    w.player.Direction = w.player.Facing = dUp;
    Give(w.player, {MoveRight, MoveDown}, 8, false, skippable);
    for (int i = 0; i < 3; ++i) {
      w.Frame();
      if (!skippable) {
        EXPECT_EQ(w.player.ForcedRouteIndex, 0) << "frame " << i;
        EXPECT_EQ(w.player.Facing, dRight) << "keeps facing the blocked way";
        EXPECT_EQ(w.player.Y, 5);
      }
    }
    if (skippable) {
      EXPECT_EQ(w.player.Y, 6) << "passed over the blocked move";
      EXPECT_EQ(w.player.Facing, dDown);
    }
  }
}

// A dropped move changes neither Direction nor Facing. Index 2 lies past both commands, so the
// wait also ran in that frame.
TEST(MoveRouteTest, ASkippedMoveKeepsTheOldDirectionAndFacing) {
  TestWorld w;
  w.Block(6, 5);
  w.Load(5, 5);
  w.player.Direction = w.player.Facing = dUp;
  Give(w.player, {MoveRight, Wait}, 8, false, true);
  w.Frame();
  EXPECT_EQ(w.player.Direction, dUp);
  EXPECT_EQ(w.player.Facing, dUp);
  EXPECT_EQ(w.player.ForcedRouteIndex, 2);
}

TEST(MoveRouteTest, AWaitAtFrequencyThreeLastsFiftyTwoFrames) {
  TestWorld w;
  w.Load(5, 5);
  Give(w.player, {Wait, MoveRight}, 3, false, false);
  w.Frame();  // the wait runs at once (stop count 65535)
  EXPECT_EQ(w.player.StopLimit, 52);
  int frames = 0;
  // Counts the frames until MoveRight starts a step. The 100 cap ends the loop if the wait never
  // finishes.
  while (w.player.Remaining == 0 && frames < 100) {
    w.Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 52);
}

// The two MoveRights between BeginJump and EndJump aim the jump at (7, 5), which is blocked.
// Without skipping, nothing happens and index 0 is kept. With skipping, the jump is dropped and
// MoveDown runs at once.
TEST(MoveRouteTest, ABlockedJumpIsTriedAgainUnlessSkippable) {
  for (bool skippable : {false, true}) {
    TestWorld w;
    w.Block(7, 5);
    w.Load(5, 5);
    w.player.Direction = w.player.Facing = dUp;
    Give(w.player, {BeginJump, MoveRight, MoveRight, EndJump, MoveDown}, 8, false, skippable);
    w.Frame();
    EXPECT_FALSE(w.player.Jumping);
    if (skippable) {
      EXPECT_EQ(w.player.Y, 6) << "went on to the next move";
      EXPECT_EQ(w.player.X, 5);
    } else {
      EXPECT_EQ(w.player.ForcedRouteIndex, 0);
      EXPECT_EQ(w.player.X, 5);
      // Both the unit and the loaded map unit are changed, so the retried jump sees the open cell
      // whichever copy it reads.
      w.unit.Lower.SetTile(7, 5, 5000);  // the landing cell opens
      w.mapUnit->Lower.SetTile(7, 5, 5000);
      w.Frame();
      // X is already 7 while Jumping is true, and index 4 now points at MoveDown.
      EXPECT_TRUE(w.player.Jumping);
      EXPECT_EQ(w.player.X, 7);
      EXPECT_EQ(w.player.ForcedRouteIndex, 4);
    }
  }
}

// Give saves frequency 3 and switches to 6, with stop limit 8. When the one step ends after 1+7
// frames, frequency 3 returns with its limit of 64. ForcedRouteDone stays false on a non-repeating
// end.
TEST(MoveRouteTest, AForcedRouteEndsAfterItsLastStepAndRestoresTheFrequency) {
  TestWorld w;
  w.Load(5, 5);
  w.player.Frequency = 3;
  Give(w.player, {MoveRight}, 6, false, false);
  EXPECT_EQ(w.player.Frequency, 6);
  EXPECT_EQ(w.player.StopLimit, 8);
  w.Frame();
  EXPECT_TRUE(w.player.ForcedRouteRunning());
  w.Frames(7);  // the step ends
  EXPECT_FALSE(w.player.ForcedRouteRunning());
  EXPECT_FALSE(w.player.ForcedRouteDone);
  EXPECT_EQ(w.player.Frequency, 3);
  EXPECT_EQ(w.player.StopLimit, 64);
  // A frequency change inside the route does not outlive it either.
  Give(w.player, {FrequencyDown}, 8, false, false);
  w.Frame();
  EXPECT_EQ(w.player.Frequency, 3);
  // An empty route ends at once.
  Give(w.player, {}, 5, false, false);
  EXPECT_FALSE(w.player.ForcedRouteRunning());
}

// A custom-route event whose route turns switch 1 on; page 2 (switch 1) has `page2Route`.
void SwitchingEvent(TestWorld& w, const std::vector<MoveCode>& page1Route,
                    const std::vector<MoveCode>& page2Route) {
  // Page 1 has no condition. Page 2 needs switch 1 and shows graphic 2, so GraphicIndex reveals
  // which page is active. Both routes get the same SetRoute flags.
  TLcfEventItem& e = w.AddEvent(5, 5);
  TLcfEventPageItem& first = *e.Pages.Items(0);
  first.MoveType = mtCustom;
  first.MoveFrequency = 8;
  testing::SetRoute(first.MoveRoute, page1Route, true, false);
  TLcfEventPageItem& second = TestWorld::AddPage(e);
  second.Condition.Flags = TLcfEventCondition::kSwitchA;
  second.Condition.SwitchA = 1;
  second.MoveType = mtCustom;
  second.MoveFrequency = 8;
  second.CharSetIndex = 2;
  testing::SetRoute(second.MoveRoute, page2Route, true, false);
}

// The switch id is set only on page 1's SwitchOn, after the event is built and before Load reads
// the unit.
TEST(MoveRouteTest, ASwitchThatChangesTheRunningEventsPageEndsTheCall) {
  TestWorld w;
  // Page 2's route differs: it starts from its beginning.
  SwitchingEvent(w, {FaceLeft, SwitchOn, FaceUp}, {FaceUp, FaceUp});
  w.unit.Events.Items(0)->Pages.Items(0)->MoveRoute.Commands[1].SwitchID = 1;
  w.Load(0, 0);
  w.Frame();
  TLcfgEventItem& e = w.Event(1);
  EXPECT_EQ(e.PageId(), 2);
  EXPECT_EQ(w.system.Switch(1), 1);
  EXPECT_EQ(e.Facing, dLeft) << "the face-up command after the switch did not run";
  // Page 2's codes differ from page 1's, so its route starts from 0 and FaceUp never ran.
  EXPECT_EQ(e.PageRouteIndex, 0);
  EXPECT_EQ(e.GraphicIndex, 2);
}

// Page 2's SwitchOn names switch 0, yet the codes match, so the new page keeps index 3. That is
// past the wait at index 2, and FaceUp has not run yet, so the event still faces left.
TEST(MoveRouteTest, APageChangeKeepsTheRoutePositionWhenTheRoutesMatchInCodes) {
  TestWorld w;
  // The parameters differ (page 2's switch command names switch 0): only the codes count.
  SwitchingEvent(w, {FaceLeft, SwitchOn, Wait, FaceUp}, {FaceLeft, SwitchOn, Wait, FaceUp});
  w.unit.Events.Items(0)->Pages.Items(0)->MoveRoute.Commands[1].SwitchID = 1;
  w.Load(0, 0);
  w.Frame();
  TLcfgEventItem& e = w.Event(1);
  EXPECT_EQ(e.PageId(), 2);
  EXPECT_EQ(e.PageRouteIndex, 3) << "went on past the switch to the wait";
  EXPECT_EQ(e.Facing, dLeft);
}

}  // namespace
}  // namespace kestel
