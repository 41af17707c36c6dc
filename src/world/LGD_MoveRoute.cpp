// Move routes at run time: the command rows, the executor, and installing and ending a forced
// route.
#include "world/LGD_MoveRoute.h"

#include <array>

#include "world/LGD_Character.h"
#include "world/LGD_Map.h"
#include "world/MoveCode.h"

namespace kestel {
namespace {

// A Wait command sets the stop limit to half the frequency's limit plus this; for example, with a
// limit of 30 a wait lasts 15 + 20 = 35 frames of stop count.
constexpr int kWaitExtra = 20;  // a wait lasts half the stop limit and this many frames more

// The stop limit for the character's current frequency, set again after each move, turn or wait so
// the next command waits for it.
int Limit(const TLcfgCharacter& c) { return StopLimitFor(c.Frequency); }

// A move in `direction`: the index advances when a step started or blocked moves are skipped.
void StepToward(TRouteStep& s, int direction) {
  // A blocked move that is not skippable leaves the index in place, so RunRoute sees no progress,
  // stops, and tries the same command on a later frame; the new direction stays. A skipped block
  // puts the direction and facing back as they were before the command.
  TLcfgCharacter& c = s.Character;
  c.Direction = static_cast<uint8_t>(direction);
  c.Move(direction);
  const bool moved = c.Remaining > 0;
  if (moved || s.Route.Skippable) ++s.Index;
  if (!moved && s.Route.Skippable) {
    c.Direction = s.SavedDirection;
    c.Facing = s.SavedFacing;
  }
  c.StopLimit = Limit(c);
}

// The eight straight and diagonal move codes share their numbers with the direction values, so the
// code itself is the direction.
void MoveStraight(TRouteStep& s) { StepToward(s, s.Command.Code); }
void MoveRandom(TRouteStep& s) {
  // The random, toward and away moves first turn the character, then step in the direction that
  // turn chose.
  s.Character.FaceRandom();
  StepToward(s, s.Character.Direction);
}
void MoveTowardPlayer(TRouteStep& s) {
  s.Character.FacePlayer();
  StepToward(s, s.Character.Direction);
}
void MoveAwayFromPlayer(TRouteStep& s) {
  s.Character.FaceAwayFromPlayer();
  StepToward(s, s.Character.Direction);
}

void MoveForward(TRouteStep& s) {
  TLcfgCharacter& c = s.Character;
  // Unlike StepToward, the facing is put back whether or not the step started, and the direction
  // is restored only on a skipped block.
  c.Move(c.Direction);
  const bool moved = c.Remaining > 0;
  if (moved || s.Route.Skippable) ++s.Index;
  if (!moved && s.Route.Skippable) c.Direction = s.SavedDirection;
  c.Facing = s.SavedFacing;
  c.StopLimit = Limit(c);
}

// How each facing command acts on the direction (also inside a jump).
void TurnFor(TLcfgCharacter& c, MoveCode code) {
  // BeginJump also uses this for the move-random, toward and away codes, so inside a jump those
  // set the direction that the landing offset then follows.
  switch (code) {
    case MoveCode::FaceUp: c.Direction = dUp; break;
    case MoveCode::FaceRight: c.Direction = dRight; break;
    case MoveCode::FaceDown: c.Direction = dDown; break;
    case MoveCode::FaceLeft: c.Direction = dLeft; break;
    case MoveCode::TurnRight: c.TurnRight(); break;
    case MoveCode::TurnLeft: c.TurnLeft(); break;
    case MoveCode::TurnAround: c.TurnAround(); break;
    case MoveCode::TurnRandom90: c.TurnRandom90(); break;
    case MoveCode::MoveRandom:
    case MoveCode::FaceRandom: c.FaceRandom(); break;
    case MoveCode::MoveTowardPlayer:
    case MoveCode::FacePlayer: c.FacePlayer(); break;
    case MoveCode::MoveAwayFromPlayer:
    case MoveCode::FaceAwayFromPlayer: c.FaceAwayFromPlayer(); break;
    default: break;
  }
}

void Face(TRouteStep& s) {
  TLcfgCharacter& c = s.Character;
  // The turn starts from the facing rather than the movement direction; the result becomes both,
  // and the stop count restarts at half the limit.
  c.Direction = c.Facing;
  TurnFor(c, static_cast<MoveCode>(s.Command.Code));
  c.Facing = c.Direction;
  c.StopLimit = Limit(c) / 2;
  c.StopCount = 0;
  ++s.Index;
}

void Wait(TRouteStep& s) {
  s.Character.StopLimit = Limit(s.Character) / 2 + kWaitExtra;
  s.Character.StopCount = 0;
  ++s.Index;
}

void BeginJump(TRouteStep& s) {
  TLcfgCharacter& c = s.Character;
  // The jump's commands are read ahead from the route and only the landing cell is computed: each
  // move code from MoveUp to MoveForward adds one cell in the direction then in force. For
  // example, from (5,5) the sequence BeginJump, MoveRight, MoveRight, EndJump lands on (7,5).
  const int32_t jumpAt = s.Index;
  ++s.Index;
  int lx = c.X, ly = c.Y;
  const int count = s.Route.Count();
  for (;;) {
    if (s.Index >= count) {  // no end of the jump: wait at the end of the route
      s.Return = true;
      return;
    }
    const auto code = static_cast<MoveCode>(s.Route.Commands[s.Index].Code);
    ++s.Index;
    if (code == MoveCode::EndJump) break;
    if (code >= MoveCode::MoveUp && code <= MoveCode::MoveUpLeft) c.Direction = static_cast<uint8_t>(code);
    else TurnFor(c, code);
    if (code >= MoveCode::MoveUp && code <= MoveCode::MoveForward) {
      lx += kDirectionDx[c.Direction & 7];
      ly += kDirectionDy[c.Direction & 7];
    }
  }
  c.StopLimit = Limit(c);
  // StartJump decides whether the landing cell is usable. On failure a skippable route continues
  // after EndJump with the old direction and facing. Otherwise the index goes back to BeginJump,
  // and RunRoute stops because the index did not move.
  if (c.StartJump(lx, ly)) return;
  if (s.Route.Skippable) {
    c.Direction = s.SavedDirection;
    c.Facing = s.SavedFacing;
  } else {
    s.Index = jumpAt;  // the whole jump is tried again
  }
}

void Advance(TRouteStep& s) { ++s.Index; }

void FixFacing(TRouteStep& s) {
  s.Character.FixedFacing = 1;
  ++s.Index;
}
void UnfixFacing(TRouteStep& s) {
  const int type = s.Character.AnimationType;
  // These animation types always keep a fixed facing.
  if (type != atFixedStepWhenMoving && type != atFixedStepAlways && type != atFixedGraphic)
    s.Character.FixedFacing = 0;
  ++s.Index;
}
void SpeedUp(TRouteStep& s) {
  // Speed is kept within 1 to 6, frequency within 1 to 8 and transparency within 0 to 7; a command
  // at the bound still advances the index.
  if (s.Character.Speed < 6) ++s.Character.Speed;
  ++s.Index;
}
void SpeedDown(TRouteStep& s) {
  if (s.Character.Speed > 1) --s.Character.Speed;
  ++s.Index;
}
void FrequencyUp(TRouteStep& s) {
  if (s.Character.Frequency < 8) ++s.Character.Frequency;
  ++s.Index;
}
void FrequencyDown(TRouteStep& s) {
  if (s.Character.Frequency > 1) --s.Character.Frequency;
  ++s.Index;
}

void SetSwitch(TRouteStep& s, bool on) {
  // The index moves before the refresh, because the refresh may reset it through the shared
  // reference.
  ++s.Index;
  TLcfgMap& map = s.Character.Map();
  map.System().SetSwitch(s.Command.SwitchID, on);
  map.RefreshAllEvents();
  // The refresh moved the running event to another page with another route.
  if (s.Index == 0) s.Return = true;
}
void SwitchOn(TRouteStep& s) { SetSwitch(s, true); }
void SwitchOff(TRouteStep& s) { SetSwitch(s, false); }

void ChangeGraphic(TRouteStep& s) {
  s.Character.SetGraphic(s.Command.Name, s.Command.Index);
  ++s.Index;
}

void PlaySound(TRouteStep& s) {
  TLcfSound sound;
  sound.Name = s.Command.Name;
  sound.Volume = s.Command.Volume;
  sound.Tempo = s.Command.Tempo;
  sound.Balance = s.Command.Balance;
  s.Character.Map().System().PlaySound(sound);
  ++s.Index;
}

void ThroughOn(TRouteStep& s) {
  // Both the lasting through setting and the current through flag change, so the setting survives
  // code that sets through for a moment and then restores it from the setting.
  s.Character.ThroughSetting = s.Character.Through = 1;
  ++s.Index;
}
void ThroughOff(TRouteStep& s) {
  s.Character.ThroughSetting = s.Character.Through = 0;
  ++s.Index;
}
void PauseAnimation(TRouteStep& s) {
  s.Character.AnimationPaused = 1;
  ++s.Index;
}
void ResumeAnimation(TRouteStep& s) {
  s.Character.AnimationPaused = 0;
  ++s.Index;
}
void TransparencyUp(TRouteStep& s) {
  if (s.Character.Transparency < 7) ++s.Character.Transparency;
  ++s.Index;
}
void TransparencyDown(TRouteStep& s) {
  if (s.Character.Transparency > 0) --s.Character.Transparency;
  ++s.Index;
}

constexpr TRouteCommandRow kCommands[] = {
    {MoveCode::MoveUp, MoveStraight},
    {MoveCode::MoveRight, MoveStraight},
    {MoveCode::MoveDown, MoveStraight},
    {MoveCode::MoveLeft, MoveStraight},
    {MoveCode::MoveUpRight, MoveStraight},
    {MoveCode::MoveDownRight, MoveStraight},
    {MoveCode::MoveDownLeft, MoveStraight},
    {MoveCode::MoveUpLeft, MoveStraight},
    {MoveCode::MoveRandom, MoveRandom},
    {MoveCode::MoveTowardPlayer, MoveTowardPlayer},
    {MoveCode::MoveAwayFromPlayer, MoveAwayFromPlayer},
    {MoveCode::MoveForward, MoveForward},
    {MoveCode::FaceUp, Face},
    {MoveCode::FaceRight, Face},
    {MoveCode::FaceDown, Face},
    {MoveCode::FaceLeft, Face},
    {MoveCode::TurnRight, Face},
    {MoveCode::TurnLeft, Face},
    {MoveCode::TurnAround, Face},
    {MoveCode::TurnRandom90, Face},
    {MoveCode::FaceRandom, Face},
    {MoveCode::FacePlayer, Face},
    {MoveCode::FaceAwayFromPlayer, Face},
    {MoveCode::Wait, Wait},
    {MoveCode::BeginJump, BeginJump},
    {MoveCode::EndJump, Advance},
    {MoveCode::LockFacing, FixFacing},
    {MoveCode::UnlockFacing, UnfixFacing},
    {MoveCode::SpeedUp, SpeedUp},
    {MoveCode::SpeedDown, SpeedDown},
    {MoveCode::FrequencyUp, FrequencyUp},
    {MoveCode::FrequencyDown, FrequencyDown},
    {MoveCode::SwitchOn, SwitchOn},
    {MoveCode::SwitchOff, SwitchOff},
    {MoveCode::ChangeGraphic, ChangeGraphic},
    {MoveCode::PlaySound, PlaySound},
    {MoveCode::ThroughOn, ThroughOn},
    {MoveCode::ThroughOff, ThroughOff},
    {MoveCode::PauseAnimation, PauseAnimation},
    {MoveCode::ResumeAnimation, ResumeAnimation},
    {MoveCode::TransparencyUp, TransparencyUp},
    {MoveCode::TransparencyDown, TransparencyDown},
};
constexpr int kCodeCount = static_cast<int>(std::size(kCommands));
// RunRoute indexes kCommands by the command's code, so this check keeps each row at its code's
// position at compile time.
static_assert([] {
  for (int i = 0; i < kCodeCount; ++i)
    if (CodeNumber(kCommands[i].Code) != i) return false;
  return true;
}(), "one row per code, in code order");

}  // namespace

std::span<const TRouteCommandRow> RouteCommands() { return kCommands; }

int32_t ClampRouteIndex(int32_t index, const TLcfMoveRoute& route) {
  // The value equal to Count stays allowed: it marks a route that has run to its end, and RunRoute
  // treats it as the end case.
  return index < 0 || index > route.Count() ? 0 : index;
}

void RunRoute(TLcfgCharacter& c, const TLcfMoveRoute& route, int32_t& index, bool forced) {
  // A forced route runs only while one is installed. An empty route does nothing.
  if ((forced && !c.ForcedRouteActive) || route.Count() == 0) return;
  index = ClampRouteIndex(index, route);
  const int32_t start = index;
  for (;;) {
    // Each pass waits for the current step to finish and for the stop count to reach its limit. A
    // command that sets a stop limit therefore ends the pass on the next check.
    if (c.Remaining > 0 || c.StopCount < c.StopLimit) return;
    if (index >= route.Count()) {
      if (forced) c.ForcedRouteDone = 1;
      if (!route.Repeat) {
        if (forced) c.EndMoveRoute();
        return;
      }
      index = 0;
      // A repeating route wraps to 0. A pass that began at 0 stops here, so one call runs the
      // route through at most once.
      if (start == 0) return;
    }
    const int32_t before = index;
    const TLcfMoveRouteItem& command = route.Commands[static_cast<size_t>(index)];
    TRouteStep step{c, route, index, command, c.Direction, c.Facing};
    if (command.Code >= 0 && command.Code < kCodeCount) kCommands[command.Code].Run(step);
    else ++index;  // unknown commands are passed over
    // The pass stops on a handler's request, on a command that made no progress (a blocked move),
    // or on coming back round to where it began.
    if (step.Return || index == before || index == start) return;
  }
}

void TLcfgCharacter::RunMoveRoute(const TLcfMoveRoute& route, int32_t& index, bool forced) {
  RunRoute(*this, route, index, forced);
}

void TLcfgCharacter::SetMoveRoute(const uint8_t* bytes, size_t length, int frequency, bool repeat,
                                  bool skippable) {
  // The frequency is remembered only when no forced route is running, so a route installed over
  // another still restores the frequency that was in force before the first.
  if (!ForcedRouteActive) rememberedFrequency_ = Frequency;
  Running = 0;
  ForcedRouteIndex = 0;
  ForcedRouteActive = 1;
  ForcedRouteDone = 0;
  StopCount = 65535;  // the first command runs at once
  Frequency = frequency;
  if (frequency != rememberedFrequency_) StopLimit = StopLimitFor(frequency);
  ForcedRoute.Repeat = repeat;
  ForcedRoute.Skippable = skippable;
  ForcedRoute.SetRoute(bytes, length);
  // A route with no commands is ended at once, which also puts the remembered frequency back.
  if (ForcedRoute.Count() == 0) EndMoveRoute();
}

void TLcfgCharacter::AfterLoad() {
  // Values out of range in a save fall back to defaults: facing down, same layer, step-when-moving
  // animation and middle pattern.
  if (Direction >= kDirectionCount) Direction = dDown;
  if (Facing > dLeft) Facing = dDown;
  if (Layer > clAbove) Layer = clSame;
  if (AnimationType > atSpin) AnimationType = atStepWhenMoving;
  if (Pattern < 0 || Pattern > 3) Pattern = 1;
  ForcedRouteIndex = ClampRouteIndex(ForcedRouteIndex, ForcedRoute);
}

void TLcfgCharacter::EndMoveRoute() {
  if (ForcedRouteActive) {
    // The frequency is restored only if a forced route was active, so calling this twice does not
    // overwrite the frequency with a stale value.
    Frequency = rememberedFrequency_;
    StopLimit = StopLimitFor(Frequency);
  }
  ForcedRouteActive = 0;
  ForcedRouteDone = 0;
}

}  // namespace kestel
