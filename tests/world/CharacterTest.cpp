// Characters: step and jump timing with the screen position, diagonal moves, collisions by
// layer, the same-frame hand-over of a cell, turning and facing, and the walking animation.
#include <gtest/gtest.h>

#include "world/WorldFixture.h"

namespace kestel {
namespace {

using testing::RouteBytes;
using testing::TestWorld;

// Frames until a step started now has ended.
int FramesToFinish(TestWorld& w, TLcfgCharacter& c) {
  // Counts frames until Remaining reaches 0. The cap of 1000 ends the loop if a step never
  // finishes, and the returned count then fails the comparison.
  int frames = 0;
  while (c.Remaining > 0 && frames < 1000) {
    w.Frame();
    ++frames;
  }
  return frames;
}

// Every step starts with Remaining at 256, and each speed halves the frame count. From the table,
// speed 4 takes 8 frames, so it advances 256 / 8 = 32 per frame. Speed 1 advances 4 per frame.
TEST(CharacterTest, ASpeedCrossesACellInItsFrameCount) {
  const struct {
    int Speed, Frames;
  } cases[] = {{1, 64}, {2, 32}, {3, 16}, {4, 8}, {5, 4}, {6, 2}};
  for (const auto& c : cases) {
    TestWorld w;
    w.Load(5, 5);
    w.player.Speed = c.Speed;
    w.player.Move(dRight);
    // Move sets Remaining to the full 256 and moves the cell coordinate ahead at once. Only the
    // drawn position lags behind.
    ASSERT_EQ(w.player.Remaining, 256);
    EXPECT_EQ(w.player.X, 6) << "the cell holds the destination at once";
    EXPECT_EQ(FramesToFinish(w, w.player), c.Frames) << "speed " << c.Speed;
  }
}

TEST(CharacterTest, TheScreenPositionFollowsTheStepFromTheCellLeft) {
  TestWorld w;
  w.SetSize(40, 30);
  w.Load(12, 10);  // view at 12 * 256 - 2304, 10 * 256 - 1792: the player at column 9, row 7
  // Cells are 16 pixels. ScreenX is 8 into the column, and ScreenY is at the bottom edge of the
  // row.
  EXPECT_EQ(w.player.ScreenX(), 9 * 16 + 8);
  EXPECT_EQ(w.player.ScreenY(), 7 * 16 + 16);
  w.player.Speed = 4;
  w.player.Move(dRight);
  EXPECT_EQ(w.player.ScreenX(), 9 * 16 + 8) << "no progress yet";
  w.Frame();  // 32 of 256
  // One frame at speed 4 covers 32 / 256 of a cell, which is 16 * 32 / 256 = 2 pixels measured
  // from the cell being left.
  EXPECT_EQ(w.player.ScreenX(), 9 * 16 + 8 + 2);
  w.player.Move(dLeft);  // ignored during a step
  EXPECT_EQ(w.player.Direction, dRight);
  // Seven more frames bring the progress to 8 * 32 = 256. The step is done and the sprite sits on
  // column 10.
  w.Frames(7);
  EXPECT_EQ(w.player.ScreenX(), 10 * 16 + 8);
  // The step has ended, so this move is taken, and one frame later the sprite is 2 pixels higher.
  w.player.Move(dUp);
  w.Frame();
  EXPECT_EQ(w.player.ScreenY(), 7 * 16 + 16 - 2);
}

// A speed-3 jump takes the same 16 frames as a speed-3 step, even though it crosses two cells (32
// pixels). At frame 8, Remaining is 256 - 8 * 16 = 128 and the height is at its peak of 16.
TEST(CharacterTest, ASpeedThreeJumpLastsSixteenFramesAndPeaksSixteenPixels) {
  TestWorld w;
  w.SetSize(40, 30);
  w.Load(12, 10);
  w.player.Speed = 3;
  const int startX = w.player.ScreenX();
  ASSERT_TRUE(w.player.StartJump(14, 10));
  // The target lies to the right, so starting the jump turns the facing right.
  EXPECT_EQ(w.player.Facing, dRight);
  std::vector<int> heights;
  int frames = 0;
  while (w.player.Remaining > 0) {
    w.Frame();
    ++frames;
    heights.push_back(w.player.JumpHeight());
    if (frames == 8) {
      EXPECT_EQ(w.player.ScreenX(), startX + 16) << "half way";
    }
  }
  EXPECT_EQ(frames, 16);
  EXPECT_EQ(*std::max_element(heights.begin(), heights.end()), 16);
  EXPECT_EQ(heights[7], 16);  // remaining 128
  EXPECT_EQ(heights.back(), 0);
  EXPECT_FALSE(w.player.Jumping);
  EXPECT_EQ(w.player.ScreenX(), startX + 32);
  // A jump in place always starts; one onto a blocked cell does not.
  w.Block(20, 10);
  // The world is loaded again so that the block at (20, 10) is in place.
  w.Load(12, 10);
  EXPECT_TRUE(w.player.StartJump(12, 10));
  w.Frames(16);
  // A refused jump returns false and leaves the cell coordinate unchanged.
  EXPECT_FALSE(w.player.StartJump(20, 10));
  EXPECT_EQ(w.player.X, 12);
}

TEST(CharacterTest, ADiagonalNeedsOneOpenLShapedPath) {
  const struct {
    const char* Name;
    bool BlockAbove, BlockRight, Moves;
  } cases[] = {
      {"both orthogonal cells blocked", true, true, false},
      {"the cell above open", false, true, true},
      {"the cell to the right open", true, false, true},
  };
  for (const auto& c : cases) {
    TestWorld w;
    if (c.BlockAbove) w.Block(5, 4);
    if (c.BlockRight) w.Block(6, 5);
    w.Load(5, 5);
    // The facing starts to the left, so the facing rule for diagonals can be seen below.
    w.player.Facing = dLeft;
    w.player.Move(dUpRight);
    // The step starts if either the cell above or the cell to the right is open. The direction is
    // set even when the step is refused.
    EXPECT_EQ(w.player.Remaining > 0, c.Moves) << c.Name;
    EXPECT_EQ(w.player.Direction, dUpRight) << c.Name;
    EXPECT_EQ(w.player.Facing, dRight) << c.Name << ": left turns into right";
    if (c.Moves) {
      // X * 100 + Y packs the destination (6, 4) into the single value 604.
      EXPECT_EQ(w.player.X * 100 + w.player.Y, 604) << c.Name;
    }
  }
}

TEST(CharacterTest, CharactersCollideOnOneLayerOrWhenOneForbidsOverlap) {
  const struct {
    const char* Name;
    int Layer;
    bool ForbidOverlap, Through, Blocked;
  } cases[] = {
      {"same layer", clSame, false, false, true},
      {"below the player's layer", clBelow, false, false, false},
      {"above", clAbove, false, false, false},
      {"below but forbidding overlap", clBelow, true, false, true},
      {"same layer passing through", clSame, false, true, false},
  };
  for (const auto& c : cases) {
    TestWorld w;
    // The walker at (5, 5) is event 1 and the other at (6, 5) is event 2, numbered in the order
    // they are added.
    TLcfEventPageItem& walker = *w.AddEvent(5, 5).Pages.Items(0);
    walker.Layer = clSame;
    TLcfEventPageItem& other = *w.AddEvent(6, 5).Pages.Items(0);
    other.Layer = static_cast<uint8_t>(c.Layer);
    other.Overlap = c.ForbidOverlap;
    other.CharSetName.clear();
    other.CharSetIndex = 0;  // upper tile 0 passes everywhere
    // The player is loaded at (0, 0), away from both events.
    w.Load(0, 0);
    // Through is a property of the live event, so it is set after Load.
    w.Event(2).Through = c.Through;
    w.Event(1).Move(dRight);
    // A refused move leaves Remaining at 0.
    EXPECT_EQ(w.Event(1).Remaining == 0, c.Blocked) << c.Name;
  }
}

TEST(CharacterTest, ACellBeingLeftIsFreeInTheSameFrame) {
  TestWorld w;
  w.AddEvent(3, 5);
  w.AddEvent(4, 5);
  w.Load(0, 0);
  // A route of one step to the right, given to each event in the loop below.
  const std::vector<uint8_t> right = RouteBytes(std::vector<MoveCode>{MoveCode::MoveRight});
  // Event 1 is updated first and finds event 2 on its target cell; event 2 is updated then and
  // steps away, so both move in this frame.
  for (int id : {1, 2}) w.Event(id).SetMoveRoute(right.data(), right.size(), 8, false, false);
  w.Frame();
  EXPECT_EQ(w.Event(1).X, 4);
  EXPECT_EQ(w.Event(2).X, 5);
  EXPECT_GT(w.Event(1).Remaining, 0);
  EXPECT_GT(w.Event(2).Remaining, 0);
  // Without the other stepping away the cell stays blocked.
  TestWorld still;
  still.AddEvent(3, 5);
  still.AddEvent(4, 5);
  still.Load(0, 0);
  still.Event(1).SetMoveRoute(right.data(), right.size(), 8, false, false);
  still.Frame();
  // With event 2 staying put, event 1 keeps its cell at column 3.
  EXPECT_EQ(still.Event(1).X, 3);
}

TEST(CharacterTest, TurnsAndDiagonalFacings) {
  TestWorld w;
  w.Load(5, 5);
  TLcfgCharacter& c = w.player;
  const struct {
    int From, Right, Left, Around;
  } turns[] = {{dUp, dRight, dLeft, dDown},     {dRight, dDown, dUp, dLeft},
               {dDown, dLeft, dRight, dUp},     {dLeft, dUp, dDown, dRight},
               {dUpRight, dDown, dDown, dDown}, {dDownLeft, dDown, dDown, dDown}};
  for (const auto& t : turns) {
    // Direction is reset before each turn, so each turn starts from the same value. In this table
    // every turn from a diagonal gives down.
    c.Direction = static_cast<uint8_t>(t.From);
    c.TurnRight();
    EXPECT_EQ(c.Direction, t.Right) << t.From;
    c.Direction = static_cast<uint8_t>(t.From);
    c.TurnLeft();
    EXPECT_EQ(c.Direction, t.Left) << t.From;
    c.Direction = static_cast<uint8_t>(t.From);
    c.TurnAround();
    EXPECT_EQ(c.Direction, t.Around) << t.From;
  }
  // A diagonal keeps a facing that is one of its parts and turns the others.
  const struct {
    int Diagonal, Facing, Expect;
  } facings[] = {{dUpRight, dUp, dUp},       {dUpRight, dRight, dRight}, {dUpRight, dDown, dUp},
                 {dUpRight, dLeft, dRight},  {dDownRight, dUp, dDown},   {dDownRight, dLeft, dRight},
                 {dDownLeft, dUp, dDown},    {dDownLeft, dRight, dLeft}, {dUpLeft, dRight, dLeft},
                 {dUpLeft, dDown, dUp}};
  // UpdateFacing keeps a facing that is a part of the diagonal and otherwise takes the diagonal's
  // part on the same axis. For example, up-right with facing down becomes up, and up-right with
  // facing left becomes right.
  for (const auto& f : facings) {
    c.Facing = static_cast<uint8_t>(f.Facing);
    c.Direction = static_cast<uint8_t>(f.Diagonal);
    c.UpdateFacing();
    EXPECT_EQ(c.Facing, f.Expect) << f.Diagonal << " from " << f.Facing;
  }
  // The facing left over from the last case is up (up-left from down). With FixedFacing set,
  // UpdateFacing leaves it there.
  c.FixedFacing = 1;
  c.Direction = dLeft;
  c.UpdateFacing();
  EXPECT_EQ(c.Facing, dUp) << "a fixed facing stays";
}

TEST(CharacterTest, FacingTowardACellTakesTheNearerCopyOnALoopingMap) {
  TestWorld w;
  w.SetSize(30, 15, 2);
  w.Load(1, 5);
  // On a 30-column looping map, going from column 1 to column 28 is 27 columns to the right but
  // only 3 columns to the left through the seam.
  w.player.FaceToward(28, 5);  // three columns to the left through the seam
  EXPECT_EQ(w.player.Direction, dLeft);
  // The target is 3 columns and 3 rows away. With equal distances, the vertical wins, so the
  // result is down.
  w.player.FaceToward(4, 8);  // equal distances choose vertical
  EXPECT_EQ(w.player.Direction, dDown);
  // Facing the character's own cell leaves the direction as it was.
  w.player.FaceToward(1, 5);  // the own cell
  EXPECT_EQ(w.player.Direction, dDown);
}

TEST(CharacterTest, WalkingCyclesThePatternAndStandingReturnsToTheMiddle) {
  TestWorld w;
  w.SetSize(40, 30);
  w.Load(5, 5);
  TLcfgCharacter& c = w.player;
  c.Speed = 4;  // moving period 6, standing period 8
  const std::vector<uint8_t> walk = RouteBytes(std::vector<MoveCode>(3, MoveCode::MoveRight));
  c.SetMoveRoute(walk.data(), walk.size(), 8, false, false);
  std::vector<int> patterns;
  for (int i = 0; i < 24; ++i) {
    w.Frame();
    patterns.push_back(c.Pattern);
  }
  // A pattern change every six frames while moving.
  EXPECT_EQ(patterns[4], 1);
  EXPECT_EQ(patterns[5], 2);
  EXPECT_EQ(patterns[11], 3);
  EXPECT_EQ(patterns[17], 0);
  EXPECT_EQ(patterns[23], 1);
  w.Frames(40);
  EXPECT_EQ(c.Pattern, 1) << "a character standing on a middle pattern stays there";
  // Pattern 2 is an outer pattern. After the standing period of 8 frames it moves on to 3, which
  // then stays.
  c.Pattern = 2;
  w.Frames(8);
  EXPECT_EQ(c.Pattern, 3) << "standing on an outer pattern steps to the middle";
  w.Frames(40);
  EXPECT_EQ(c.Pattern, 3);
  c.AnimationType = atSpin;
  c.Facing = dUp;
  w.Frames(8);  // spin period 8 at speed 4
  // After one spin period the facing turns clockwise, from up to right.
  EXPECT_EQ(c.Facing, dRight);
}

TEST(CharacterTest, FlashFadesOverItsFrames) {
  TestWorld w;
  w.Load(5, 5);
  // A starting strength of 30 over 3 frames falls by 30 / 3 = 10 each frame, ending at 0 with no
  // frames left.
  w.player.SetFlash(31, 0, 0, 30, 3);
  w.Frame();
  EXPECT_DOUBLE_EQ(w.player.FlashStrength, 20);
  w.Frame();
  EXPECT_DOUBLE_EQ(w.player.FlashStrength, 10);
  w.Frame();
  EXPECT_DOUBLE_EQ(w.player.FlashStrength, 0);
  EXPECT_EQ(w.player.FlashFrames, 0);
}

}  // namespace
}  // namespace kestel
