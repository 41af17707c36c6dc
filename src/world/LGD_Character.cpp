// Characters: steps and jumps between cells, passability and collision, turning, the walking
// animation, flashing and drawing.
#include "world/LGD_Character.h"

#include <cstdlib>

#include "world/LGD_Map.h"

namespace kestel {
namespace {

// By speed 1..6.
constexpr std::array<int, 6> kStepPerFrame{4, 8, 16, 32, 64, 128};
// All tables are in kStepUnits (256 per cell) per frame. At speed 1 a step takes 256 / 4 = 64
// frames and a jump 256 / 8 = 32 frames; at speed 3 both take 16 frames.
constexpr std::array<int, 6> kJumpPerFrame{8, 12, 16, 24, 32, 64};
// These are frames between pattern changes while walking (moving) and while standing; the spin
// period is frames between quarter turns.
constexpr std::array<int, 6> kMovingPeriod{12, 10, 8, 6, 5, 4};
constexpr std::array<int, 6> kStandingPeriod{16, 12, 10, 8, 7, 6};
constexpr std::array<int, 6> kSpinPeriod{24, 16, 12, 8, 6, 4};
// By frequency 1..8.
constexpr std::array<int, 8> kStopLimit{256, 128, 64, 32, 16, 8, 4, 0};

// Out-of-range speeds are clamped, so speed 0 reads entry 1 and speed 9 reads entry 6.
int BySpeed(const std::array<int, 6>& table, int speed) { return table[Clamp(speed, 1, 6) - 1]; }

// These are indexed by Direction & 7, and every diagonal maps to dDown in all three tables; for
// example, kTurnRight takes dUp to dRight and dLeft to dUp.
constexpr uint8_t kTurnRight[kDirectionCount] = {dRight, dDown, dLeft, dUp, dDown, dDown, dDown, dDown};
constexpr uint8_t kTurnLeft[kDirectionCount] = {dLeft, dUp, dRight, dDown, dDown, dDown, dDown, dDown};
constexpr uint8_t kTurnAround[kDirectionCount] = {dDown, dLeft, dUp, dRight, dDown, dDown, dDown, dDown};

// A diagonal's facing when the current facing is not one of its two parts: which facing turns
// into which (the other two facings are kept).
struct TDiagonalFacing {
  uint8_t From1, To1, From2, To2;
};
// This is indexed by Direction - 4, so the rows follow dUpRight, dDownRight, dDownLeft, dUpLeft.
// For example, stepping up-right while facing down turns to face up, and while facing left turns
// to face right; facing up or right is kept.
constexpr TDiagonalFacing kDiagonalFacing[4] = {
    {dDown, dUp, dLeft, dRight},   // up-right
    {dUp, dDown, dLeft, dRight},   // down-right
    {dUp, dDown, dRight, dLeft},   // down-left
    {dRight, dLeft, dDown, dUp},   // up-left
};

// The side a step from (dx, dy) leaves by; differences beyond one cell come from looping.
int StepSide(int dx, int dy, int width, int height) {
  // A step across the seam of a looping map is folded back. For example, with width 20, going from
  // x = 19 to x = 0 gives dx = -19, which becomes 1 and so sdRight.
  if (dx > 1) dx -= width;
  if (dx < -1) dx += width;
  if (dy > 1) dy -= height;
  if (dy < -1) dy += height;
  // A diagonal step tests the sdNone bit rather than a side.
  if (dx != 0 && dy != 0) return sdNone;
  if (dy > 0) return sdDown;
  if (dx < 0) return sdLeft;
  if (dx > 0) return sdRight;
  if (dy < 0) return sdUp;
  return sdNone;
}

bool HasRightPart(int d) { return d == dRight || d == dUpRight || d == dDownRight; }
bool HasLeftPart(int d) { return d == dLeft || d == dDownLeft || d == dUpLeft; }
bool HasDownPart(int d) { return d == dDown || d == dDownRight || d == dDownLeft; }
bool HasUpPart(int d) { return d == dUp || d == dUpRight || d == dUpLeft; }

}  // namespace

int StepPerFrame(int speed) { return BySpeed(kStepPerFrame, speed); }
int JumpPerFrame(int speed) { return BySpeed(kJumpPerFrame, speed); }
int MovingPatternPeriod(int speed) { return BySpeed(kMovingPeriod, speed); }
int StandingPatternPeriod(int speed) { return BySpeed(kStandingPeriod, speed); }
int SpinPeriod(int speed) { return BySpeed(kSpinPeriod, speed); }
int StopLimitFor(int frequency) { return kStopLimit[Clamp(frequency, 1, 8) - 1]; }

const TRecordSchema TLcfgCharacter::kSchema{"TLcfgCharacter", character_fields::kRows};

// The call is qualified so that the base reset runs; during construction a subclass override would
// not be reached anyway.
TLcfgCharacter::TLcfgCharacter(TLcfgMap& map) : map_(map) { TLcfgCharacter::Clear(); }

void TLcfgCharacter::Clear() {
  TCatalogBaseItem::Clear();
  MapId = X = Y = 0;
  // Called from the constructor, DefaultSpeed resolves to the base version (3); a later Clear on a
  // subclass gets that subclass's speed.
  Speed = DefaultSpeed();
  rememberedFrequency_ = Frequency;
}

bool TLcfgCharacter::IsOnScreen() const {
  const int sx = ScreenX(), sy = ScreenY();
  // Allows a 32-pixel margin: x from -32 to 352 and y from -32 to 272.
  return sx >= -32 && sx <= 352 && sy >= -32 && sy <= 272;
}

bool TLcfgCharacter::Collides(const TLcfgCharacter& other, bool tileEventBlocks) const {
  if (!Active || !other.Active || Flying || other.Flying || Through || other.Through) return false;
  // Between two characters with positive IDs, ForbidOverlap on either one blocks whatever the
  // layers are.
  if (ID > 0 && other.ID > 0 && (ForbidOverlap || other.ForbidOverlap)) return true;
  // tileEventBlocks lets a same-layer character stop a below-layer tile graphic whose own passage
  // forbids leaving that way.
  return Layer == other.Layer || (tileEventBlocks && other.Layer == clSame);
}

bool TLcfgCharacter::CanMove(int fromX, int fromY, int toX, int toY) {
  if (!map_.IsOnMap(toX, toY)) return false;
  if (Through) return true;
  const int w = map_.Width(), h = map_.Height();
  bool tileEventBlocks = false;
  int entrySide = sdNone;
  // A landing (kNoSource) skips the leaving test and has no entry side.
  if (fromX != kNoSource) {
    const int sx = map_.WrapX(fromX), sy = map_.WrapY(fromY);
    const int leaving = StepSide(toX - fromX, toY - fromY, w, h);
    // A below-layer character shown as an upper tile takes the passage bit of that tile for the
    // side it leaves by.
    if (Layer == clBelow && GraphicName.empty()) {
      const int chip = TLcfChipSetGraphic::UpperChipIndex(TLcfgMap::kUpperBase + GraphicIndex);
      tileEventBlocks = !(map_.ChipSetRecord().UpperPass(chip) & (1 << leaving));
    }
    if (!map_.IsPassable(sx, sy, leaving, ID)) return false;
    // The entry side is the reverse step, seen from the target cell.
    entrySide = StepSide(fromX - toX, fromY - toY, w, h);
  }
  const int tx = map_.WrapX(toX), ty = map_.WrapY(toY);
  bool blocked = false;
  map_.ForEachCharacter([&](TLcfgCharacter& other) {
    if (blocked || &other == this || other.X != tx || other.Y != ty) return;
    other.Update();  // it may step away this frame
    // The position is tested again after the update, because the occupant may have started a step
    // away.
    blocked = other.X == tx && other.Y == ty && Collides(other, tileEventBlocks);
  });
  return !blocked && map_.IsPassable(tx, ty, entrySide, ID);
}

void TLcfgCharacter::Move(int direction) {
  // A new step is ignored while one is still in progress.
  if (Remaining > 0) return;
  Direction = static_cast<uint8_t>(direction & 7);
  // The facing turns even when the step turns out to be blocked.
  UpdateFacing();
  const int dx = kDirectionDx[Direction], dy = kDirectionDy[Direction];
  bool open;
  if (dx == 0 || dy == 0) {
    open = CanMove(X, Y, X + dx, Y + dy);
  } else {
    // Either L-shaped path: vertical first, or horizontal first.
    open = (CanMove(X, Y, X, Y + dy) && CanMove(X, Y + dy, X + dx, Y + dy)) ||
           (CanMove(X, Y, X + dx, Y) && CanMove(X + dx, Y, X + dx, Y + dy));
  }
  if (!open) return;
  // The cell changes at once, and Remaining = 256 makes ScreenX and ScreenY draw the character
  // back at the old cell, closing the gap frame by frame.
  X = map_.WrapX(X + dx);
  Y = map_.WrapY(Y + dy);
  Remaining = kStepUnits;
}

void TLcfgCharacter::AdvanceStep(int amount) {
  Remaining -= amount;
  if (Remaining <= 0) {
    Remaining = 0;
    Jumping = 0;
    // The route is finished once its index has passed the last command and the current step has
    // ended. A repeating route restarts from 0; any other route ends.
    if (ForcedRouteActive && ForcedRouteIndex >= ForcedRoute.Count()) {
      ForcedRouteDone = 1;
      ForcedRouteIndex = 0;
      if (!ForcedRoute.Repeat) EndMoveRoute();
    }
  }
  // A frame spent moving counts as no stop at all.
  StopCount = 0;
}

void TLcfgCharacter::UpdateAnimation() {
  const bool standing = Remaining == 0;
  const bool middle = Pattern == 1 || Pattern == 3;
  const int moving = MovingPatternPeriod(Speed);
  switch (AnimationType) {
    case atStepWhenMoving:
    case atFixedStepWhenMoving:
      // A standing walker stops counting once it is on pattern 1 or 3 with the count at moving -
      // 1. At speed 3 that cap is 7, below the standing period of 10, so it rests on a middle
      // pattern while patterns 0 and 2 still advance to one.
      if (!Jumping && !(standing && middle && AnimationCount >= moving - 1)) ++AnimationCount;
      break;
    case atStepAlways:
    case atFixedStepAlways:
      if (!Jumping) ++AnimationCount;
      break;
    case atSpin: ++AnimationCount; break;
    default: break;
  }
  // Covers the four stepping types, 0 to 3.
  if (AnimationType <= atFixedStepAlways) {
    if (Jumping || AnimationPaused) {
      Pattern = 1;
      AnimationCount = 0;
      return;
    }
    // StopCount is 0 only after a frame of movement, so walking uses the moving period and
    // standing uses the longer standing period; at speed 3 these are 8 and 10 frames.
    if ((StopCount == 0 && AnimationCount >= moving) ||
        (StopCount > 0 && AnimationCount >= StandingPatternPeriod(Speed))) {
      Pattern = (Pattern + 1) % 4;
      AnimationCount = 0;
    }
  } else if (AnimationType == atSpin && AnimationCount >= SpinPeriod(Speed)) {
    // The spin turns clockwise through the four straight facings.
    Facing = kTurnRight[Facing & 3];
    AnimationCount = 0;
  }
}

void TLcfgCharacter::UpdateFacing() {
  if (FixedFacing) return;
  if (Direction < 4) {
    Facing = Direction;
    return;
  }
  const TDiagonalFacing& rule = kDiagonalFacing[Direction - 4];
  // A facing that is neither From1 nor From2 is left as it is.
  if (Facing == rule.From1) Facing = rule.To1;
  else if (Facing == rule.From2) Facing = rule.To2;
}

void TLcfgCharacter::SetGraphic(const std::string& name, int index) {
  // The character set is acquired before the name is stored; an empty name means an upper tile, so
  // nothing is acquired.
  if (!name.empty()) map_.Picture().CharSet().AcquireCharSet(name);
  GraphicName = name;
  GraphicIndex = index;
}

void TLcfgCharacter::SetPosition(int mapId, int x, int y) {
  MapId = mapId;
  X = x;
  Y = y;
  // Placing a character cancels any step or jump in progress.
  Remaining = 0;
  Jumping = 0;
}

bool TLcfgCharacter::MayCountStop() const {
  return map_.MapInterpreterIdle() || map_.System().MessageEventsMove;
}

void TLcfgCharacter::Update() {
  // Updated keeps a character from being updated twice in a frame, once early from CanMove and
  // once by the field.
  if (!Active || Updated) return;
  Updated = 1;
  if (Remaining == 0) DecideMove();
  if (FlashFrames > 0) --FlashFrames;
  // The flash strength decays evenly to zero over the remaining frames. For example, strength 30
  // with 2 frames gives 30 - 15 = 15, then 15 - 15 = 0.
  FlashStrength -= FlashStrength / (FlashFrames + 1);
  if (Remaining > 0) {
    AdvanceStep(Jumping ? JumpPerFrame(Speed) : StepPerFrame(Speed));
  } else if (ForcedRouteActive || (!Running && MayCountStop()) || StopCount == 0) {
    ++StopCount;
  }
  UpdateAnimation();
}

int TLcfgCharacter::ScreenX() const {
  int sx;
  if (Jumping) {
    // Interpolates between the jump origin and X in cells weighted by Remaining, then divides by
    // 16 to get pixels (16 per cell). For example, origin 3, X 5 and Remaining 128 give (640 +
    // 384) / 16 = 64, which is cell 4.
    sx = ((kStepUnits - Remaining) * X + Remaining * JumpOriginX) / 16 - map_.ScrollX / 16 + 8;
  } else {
    sx = X * 16 - map_.ScrollX / 16 + 8;
    if (Remaining > 0) {
      // Moving right subtracts the progress still to cover, rounded up, and moving left adds it,
      // rounded down. Remaining 256 gives 16 pixels (one cell) and Remaining 1 gives 1 pixel.
      if (HasRightPart(Direction)) sx -= (Remaining + 15) / 16;
      else if (HasLeftPart(Direction)) sx += Remaining / 16;
    }
  }
  // On a looping map the position is folded into -8 .. w + 7, so the character is drawn near the
  // visible copy.
  if (map_.LoopsHorizontally()) {
    const int w = map_.Width() * 16;
    while (sx < -8) sx += w;
    while (sx > w + 7) sx -= w;
  }
  return sx;
}

int TLcfgCharacter::ScreenY() const {
  int sy;
  if (Jumping) {
    sy = ((kStepUnits - Remaining) * Y + Remaining * JumpOriginY) / 16 - map_.ScrollY / 16 + 16;
  } else {
    sy = Y * 16 - map_.ScrollY / 16 + 16;
    if (Remaining > 0) {
      if (HasDownPart(Direction)) sy -= (Remaining + 15) / 16;
      else if (HasUpPart(Direction)) sy += Remaining / 16;
    }
  }
  if (map_.LoopsVertically()) {
    const int h = map_.Height() * 16;
    while (sy < 0) sy += h;
    while (sy > h - 1) sy -= h;
  }
  return sy;
}

int TLcfgCharacter::JumpHeight() const {
  if (!Jumping) return 0;
  // The result is a parabola over the jump: Remaining 128 gives a = 0 and a height of 16, while
  // Remaining 0 or 256 gives a = 128 and 16 - 16 = 0.
  const int a = Remaining >= 128 ? Remaining - 128 : 128 - Remaining;
  return 16 - a * a / 1024;
}

int TLcfgCharacter::TerrainId() const {
  const int chip = TLcfChipSetGraphic::LowerChipIndex(map_.LowerTileAt(X, Y));
  return chip < 0 ? 0 : map_.ChipSetRecord().Terrain(chip);
}

bool TLcfgCharacter::ShowsBushDepth() const {
  // Bush depth applies only to characters on the ground at the same layer as the player.
  if (Jumping || Flying || Layer != clSame) return false;
  const TLcfGroundItem* terrain = map_.Database().Terrains.Find(TerrainId());
  return terrain && terrain->BushDepth != 0;
}

bool TLcfgCharacter::IsAt(const TLcfgCharacter& other) const {
  return X == other.X && Y == other.Y && Remaining == 0 && other.Remaining == 0;
}

void TLcfgCharacter::FaceToward(int tx, int ty) {
  if (map_.LoopsHorizontally()) {
    const int w = map_.Width();
    // On a looping map the nearest copy of the target is used. For example, with width 20, X 1 and
    // tx 19, the copy at -1 is closer, so the character faces left.
    for (int copy : {tx - w, tx + w})
      if (std::abs(copy - X) < std::abs(tx - X)) tx = copy;
  }
  if (map_.LoopsVertically()) {
    const int h = map_.Height();
    for (int copy : {ty - h, ty + h})
      if (std::abs(copy - Y) < std::abs(ty - Y)) ty = copy;
  }
  // A tie between the horizontal and vertical distances faces vertically.
  if (std::abs(Y - ty) < std::abs(X - tx)) Direction = tx < X ? dLeft : dRight;
  else Direction = ty < Y ? dUp : dDown;
}

void TLcfgCharacter::TurnLeft() { Direction = kTurnLeft[Direction & 7]; }
void TLcfgCharacter::TurnRight() { Direction = kTurnRight[Direction & 7]; }
void TLcfgCharacter::TurnAround() { Direction = kTurnAround[Direction & 7]; }

void TLcfgCharacter::TurnRandom90() {
  if (map_.Rng().Next(2) == 0) TurnRight();
  else TurnLeft();
}

void TLcfgCharacter::FaceRandom() { Direction = static_cast<uint8_t>(map_.Rng().Next(4)); }

void TLcfgCharacter::FacePlayer() {
  if (const TLcfgCharacter* player = map_.Player) FaceToward(player->X, player->Y);
}

void TLcfgCharacter::FaceAwayFromPlayer() {
  FacePlayer();
  TurnAround();
}

bool TLcfgCharacter::StartJump(int tx, int ty) {
  // Direction is set even when the jump then fails.
  FaceToward(tx, ty);
  if (tx != X || ty != Y) {
    if (!FixedFacing) Facing = Direction;
    if (!CanMove(kNoSource, 0, tx, ty)) return false;
  }
  const int wx = map_.WrapX(tx), wy = map_.WrapY(ty);
  // The origin is moved into the same unwrapped frame as the wrapped target, so the interpolation
  // never crosses the map. For example, with width 20, X 19 and tx 21, wx is 1 and the origin is 1
  // + 19 - 21 = -1.
  JumpOriginX = wx + X - tx;
  JumpOriginY = wy + Y - ty;
  Jumping = 1;
  Remaining = kStepUnits;
  X = wx;
  Y = wy;
  return true;
}

void TLcfgCharacter::SetFlash(int red, int green, int blue, double strength, int frames) {
  FlashRed = red;
  FlashGreen = green;
  FlashBlue = blue;
  FlashStrength = strength;
  FlashFrames = frames;
}

void TLcfgCharacter::SetHidden(bool hidden) {
  Hidden = hidden;
  // Showing or hiding also resets the effective Through to the stored setting.
  Through = ThroughSetting;
}

void TLcfgCharacter::Draw(TVeliskBoard& board, const TFieldDrawState& state) {
  if (!Active) return;
  const int sx = ScreenX(), sy = ScreenY();
  DrawAt(board, state, sx, sy);
  // Small looping maps show characters near the seam on both sides.
  const bool copyRight = map_.LoopsHorizontally() && map_.Width() <= 21;
  const bool copyBelow = map_.LoopsVertically() && map_.Height() <= 16;
  if (copyRight) DrawAt(board, state, sx + map_.Width() * 16, sy);
  if (copyBelow) DrawAt(board, state, sx, sy + map_.Height() * 16);
}

void TLcfgCharacter::DrawAt(TVeliskBoard& board, const TFieldDrawState& state, int sx, int sy) {
  TSpriteLook look;
  look.CharSetName = GraphicName;
  look.Index = GraphicIndex;
  look.Pattern = Pattern;
  look.Facing = Facing;
  look.TransparencyLevel = Transparency;
  look.BushMode = ShowsBushDepth() ? map_.Database().Terrains.Get(TerrainId()).BushDepth : 0;
  look.FlashRed = FlashRed;
  look.FlashGreen = FlashGreen;
  look.FlashBlue = FlashBlue;
  look.FlashStrength = static_cast<int>(FlashStrength);
  // Screen shake is added here, and the jump height lifts the sprite.
  map_.Picture().DrawSprite(board, sx + state.ShakeX, sy + state.ShakeY - JumpHeight(), look,
                            state.FrameCount);
}

}  // namespace kestel
