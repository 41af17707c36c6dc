// TLcfgCharacter: the base of everything that stands and walks on the map (map events, the
// player, the vehicles). It owns the cell and the 1/256-cell progress of a step or jump,
// direction and facing, collision and passability tests, the walking animation, flashing, and
// the state of a forced move route; subclasses decide each frame what to do next (DecideMove).
// The field updates every character once a frame; collision tests update a character standing
// on the target cell early, so a cell being left is free in the same frame.
//
// Saved with its owner (the map's event list, the player's and the vehicles' sections): the
// field table is CharacterRows(), which subclasses join with their own rows.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/LD_MoveRoute.h"
#include "kit/VeliskSheet.h"

namespace kestel {

class TLcfgMap;

// Directions of movement (the straight four are also the sprite facings).
enum TDirection : uint8_t {
  dUp = 0, dRight = 1, dDown = 2, dLeft = 3, dUpRight = 4, dDownRight = 5, dDownLeft = 6, dUpLeft = 7
};
inline constexpr int kDirectionCount = 8;
inline constexpr std::array<int, kDirectionCount> kDirectionDx{0, 1, 0, -1, 1, 1, -1, -1};
inline constexpr std::array<int, kDirectionCount> kDirectionDy{-1, 0, 1, 0, -1, 1, 1, -1};

// Which characters a layer draws with.
enum TCharacterLayer : uint8_t { clBelow = 0, clSame = 1, clAbove = 2 };

// Animation types.
enum TAnimationType : uint8_t {
  atStepWhenMoving = 0, atStepAlways = 1, atFixedStepWhenMoving = 2, atFixedStepAlways = 3,
  atFixedGraphic = 4, atSpin = 5
};

// A side of a cell for passability: the bit number in a chipset passage byte; sdNone for a
// diagonal step or no movement (it tests the above bit).
enum TSide : uint8_t { sdDown = 0, sdLeft = 1, sdRight = 2, sdUp = 3, sdNone = 4 };

// Timing tables by speed 1..6 and the stop limit by frequency 1..8 (values outside are clamped).
int StepPerFrame(int speed);
int JumpPerFrame(int speed);
int MovingPatternPeriod(int speed);
int StandingPatternPeriod(int speed);
int SpinPeriod(int speed);
int StopLimitFor(int frequency);

// Where the field draws from this frame.
struct TFieldDrawState {
  int ShakeX = 0, ShakeY = 0;  // screen shake in pixels
  int FrameCount = 0;          // the game's frame counter (animated tiles)
  // Position of an opaque message window (0 top, 1 middle, 2 bottom), -1 when none is shown:
  // the rows of tiles it hides are not drawn under it.
  int CoveringMessage = -1;
};

class TLcfgCharacter : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  static constexpr int kStepUnits = 256;  // one cell of progress
  static constexpr int32_t kNoSource = INT32_MAX;  // CanMove without a source cell (a landing)

  explicit TLcfgCharacter(TLcfgMap& map);

  // The reset slot: every field to its default.
  void Clear() override;

  // Virtual operations, in the order subclasses meet them.
  virtual bool IsOnScreen() const;
  virtual bool Collides(const TLcfgCharacter& other, bool tileEventBlocks) const;
  virtual bool CanMove(int fromX, int fromY, int toX, int toY);
  virtual void Move(int direction);
  virtual void AdvanceStep(int amount);
  virtual void UpdateAnimation();
  virtual void DecideMove() = 0;
  virtual void UpdateFacing();
  virtual void SetGraphic(const std::string& name, int index);
  virtual void SetPosition(int mapId, int x, int y);
  virtual void Update();
  virtual void Draw(TVeliskBoard& board, const TFieldDrawState& state);

  // Screen position in pixels: the middle of the cell horizontally, its bottom vertically,
  // with the step or jump in progress.
  int ScreenX() const;
  int ScreenY() const;
  int JumpHeight() const;
  // Terrain of the lower tile under the character; 0 when it has no chip.
  int TerrainId() const;
  bool ShowsBushDepth() const;
  // Same cell and neither in a step.
  bool IsAt(const TLcfgCharacter& other) const;
  bool Moving() const { return Remaining > 0; }

  void FaceToward(int tx, int ty);
  void TurnLeft();
  void TurnRight();
  void TurnAround();
  void TurnRandom90();
  void FaceRandom();
  void FacePlayer();
  void FaceAwayFromPlayer();
  // False when the landing cell is blocked; a jump onto the own cell always starts.
  bool StartJump(int tx, int ty);

  // Forced move routes (the move-route command; the executor is in MoveRouteRunner).
  void SetMoveRoute(const uint8_t* bytes, size_t length, int frequency, bool repeat, bool skippable);
  void EndMoveRoute();

  // A damaged save can hold any number where a direction, layer or route position belongs:
  // those are brought back into range, since they index tables and routes. Derived classes
  // call this first in their own AfterLoad.
  void AfterLoad() override;
  // Runs the commands of `route` from `index` until one has to wait.
  void RunMoveRoute(const TLcfMoveRoute& route, int32_t& index, bool forced);
  bool ForcedRouteRunning() const { return ForcedRouteActive != 0; }

  void SetFlash(int red, int green, int blue, double strength, int frames);
  void SetHidden(bool hidden);

  TLcfgMap& Map() const { return map_; }
  // Frequency to restore when the forced route ends.
  int RememberedFrequency() const { return rememberedFrequency_; }
  void SetRememberedFrequency(int frequency) { rememberedFrequency_ = frequency; }

  // Saved fields.
  uint8_t Active = 1;
  int32_t MapId = 0;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t Direction = dDown;
  uint8_t Facing = dDown;
  int32_t Pattern = 1;
  int32_t Transparency = 0;
  int32_t Remaining = 0;  // 1/256 cell left of the current step or jump
  int32_t Frequency = 2;
  uint8_t Layer = clSame;
  uint8_t ForbidOverlap = 0;
  uint8_t AnimationType = atStepWhenMoving;
  uint8_t FixedFacing = 0;
  int32_t Speed = 3;
  TLcfMoveRoute ForcedRoute;
  uint8_t ForcedRouteActive = 0;
  int32_t ForcedRouteIndex = 0;
  uint8_t ForcedRouteDone = 0;  // the forced route has run to its end at least once
  uint8_t Hidden = 0;
  uint8_t ThroughSetting = 0;
  uint8_t AnimationPaused = 0;
  uint8_t Through = 0;  // effective, used by passability
  int32_t StopCount = 0;
  int32_t AnimationCount = 0;
  int32_t StopLimit = 0;
  uint8_t Jumping = 0;
  int32_t JumpOriginX = 0;
  int32_t JumpOriginY = 0;
  uint8_t Running = 0;  // its own event is being executed
  uint8_t Flying = 0;
  std::string GraphicName;  // empty: shows upper tile GraphicIndex
  int32_t GraphicIndex = 0;
  uint8_t Updated = 0;  // updated in the current frame
  int32_t FlashRed = 100, FlashGreen = 100, FlashBlue = 100;
  double FlashStrength = 0;
  int32_t FlashFrames = 0;

protected:
  // The default speed of the reset slot (the player walks at 4).
  virtual int DefaultSpeed() const { return 3; }
  // Whether the interpreter lets characters count their stop time this frame.
  bool MayCountStop() const;
  // Draws one copy at screen position (sx, sy) (jump height not yet subtracted).
  void DrawAt(TVeliskBoard& board, const TFieldDrawState& state, int sx, int sy);

private:
  TLcfgMap& map_;
  int rememberedFrequency_ = 2;
};

// The field table of a character; subclasses join it with their own rows (JoinRows).
namespace character_fields {
using C = TLcfgCharacter;
using namespace fields;
// An integer chunk that is always written: no value equals this default, and the reset slot
// sets the real one.
inline constexpr int32_t kAlwaysWritten = INT32_MAX;

inline constexpr auto kRows = std::to_array<TFieldRow>({
    Byte<&C::Active>(1, "Active", 1),
    Int<&C::MapId>(11, "MapId", kAlwaysWritten),
    Int<&C::X>(12, "X", kAlwaysWritten),
    Int<&C::Y>(13, "Y", kAlwaysWritten),
    Raw<&C::Direction>(21, "Direction", dDown),
    Raw<&C::Facing>(22, "Facing", dDown),
    Int<&C::Pattern>(23, "Pattern", 1),
    Int<&C::Transparency>(24, "Transparency", 0),
    Int<&C::Remaining>(31, "Remaining", 0),
    Int<&C::Frequency>(32, "Frequency", 2),
    Raw<&C::Layer>(33, "Layer", clSame),
    Byte<&C::ForbidOverlap>(34, "ForbidOverlap", 0),
    Raw<&C::AnimationType>(35, "AnimationType", atStepWhenMoving),
    Byte<&C::FixedFacing>(36, "FixedFacing", 0),
    Int<&C::Speed>(37, "Speed", kAlwaysWritten),
    Nested<&C::ForcedRoute>(41, "ForcedRoute"),
    Byte<&C::ForcedRouteActive>(42, "ForcedRouteActive", 0),
    Int<&C::ForcedRouteIndex>(43, "ForcedRouteIndex", 0),
    Byte<&C::ForcedRouteDone>(44, "ForcedRouteDone", 0),
    Byte<&C::Hidden>(46, "Hidden", 0),
    Byte<&C::ThroughSetting>(47, "ThroughSetting", 0),
    Byte<&C::AnimationPaused>(48, "AnimationPaused", 0),
    Byte<&C::Through>(51, "Through", 0),
    Int<&C::StopCount>(52, "StopCount", 0),
    Int<&C::AnimationCount>(53, "AnimationCount", 0),
    Int<&C::StopLimit>(54, "StopLimit", 0),
    Byte<&C::Jumping>(61, "Jumping", 0),
    Int<&C::JumpOriginX>(62, "JumpOriginX", 0),
    Int<&C::JumpOriginY>(63, "JumpOriginY", 0),
    Byte<&C::Running>(71, "Running", 0),
    Byte<&C::Flying>(72, "Flying", 0),
    Str<&C::GraphicName>(73, "GraphicName"),
    Int<&C::GraphicIndex>(74, "GraphicIndex", 0),
    Byte<&C::Updated>(75, "Updated", 0),
    Int<&C::FlashRed>(81, "FlashRed", 100),
    Int<&C::FlashGreen>(82, "FlashGreen", 100),
    Int<&C::FlashBlue>(83, "FlashBlue", 100),
    Real<&C::FlashStrength>(84, "FlashStrength", 0),
    Int<&C::FlashFrames>(85, "FlashFrames", 0),
});
}  // namespace character_fields

// Rows of two tables back to back (both ascending, the second after the first).
template <size_t A, size_t B>
constexpr std::array<TFieldRow, A + B> JoinRows(const std::array<TFieldRow, A>& a,
                                                 const std::array<TFieldRow, B>& b) {
  std::array<TFieldRow, A + B> out{};
  for (size_t i = 0; i < A; ++i) out[i] = a[i];
  for (size_t i = 0; i < B; ++i) out[A + i] = b[i];
  return out;
}

}  // namespace kestel
