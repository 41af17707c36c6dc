// Move routes at run time: the command rows, the executor, and installing and ending a forced
// route.
#include "world/LGD_MoveRoute.h"

#include <array>

#include "world/LGD_Character.h"
#include "world/LGD_Map.h"

namespace kestel {
namespace {

// FIXME: switch to the shared move-command table (world/MoveCode.h) once it is on main.
enum TRouteOp : int32_t {
  roMoveUp = 0, roMoveRight, roMoveDown, roMoveLeft, roMoveUpRight, roMoveDownRight,
  roMoveDownLeft, roMoveUpLeft, roMoveRandom, roMoveTowardPlayer, roMoveAwayFromPlayer,
  roMoveForward, roFaceUp, roFaceRight, roFaceDown, roFaceLeft, roTurnRight, roTurnLeft,
  roTurnAround, roTurnRandom90, roFaceRandom, roFacePlayer, roFaceAwayFromPlayer, roWait,
  roBeginJump, roEndJump, roFixFacing, roUnfixFacing, roSpeedUp, roSpeedDown, roFrequencyUp,
  roFrequencyDown, roSwitchOn, roSwitchOff, roChangeGraphic, roPlaySound, roThroughOn,
  roThroughOff, roPauseAnimation, roResumeAnimation, roTransparencyUp, roTransparencyDown,
  roCount
};

constexpr int kWaitExtra = 20;  // a wait lasts half the stop limit and this many frames more

int Limit(const TLcfgCharacter& c) { return StopLimitFor(c.Frequency); }

// A move in `direction`: the index advances when a step started or blocked moves are skipped.
void StepToward(TRouteStep& s, int direction) {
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

void MoveStraight(TRouteStep& s) { StepToward(s, s.Command.Code); }
void MoveRandom(TRouteStep& s) {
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
  c.Move(c.Direction);
  const bool moved = c.Remaining > 0;
  if (moved || s.Route.Skippable) ++s.Index;
  if (!moved && s.Route.Skippable) c.Direction = s.SavedDirection;
  c.Facing = s.SavedFacing;
  c.StopLimit = Limit(c);
}

// How each facing command acts on the direction (also inside a jump).
void TurnFor(TLcfgCharacter& c, int32_t code) {
  switch (code) {
    case roFaceUp: c.Direction = dUp; break;
    case roFaceRight: c.Direction = dRight; break;
    case roFaceDown: c.Direction = dDown; break;
    case roFaceLeft: c.Direction = dLeft; break;
    case roTurnRight: c.TurnRight(); break;
    case roTurnLeft: c.TurnLeft(); break;
    case roTurnAround: c.TurnAround(); break;
    case roTurnRandom90: c.TurnRandom90(); break;
    case roMoveRandom:
    case roFaceRandom: c.FaceRandom(); break;
    case roMoveTowardPlayer:
    case roFacePlayer: c.FacePlayer(); break;
    case roMoveAwayFromPlayer:
    case roFaceAwayFromPlayer: c.FaceAwayFromPlayer(); break;
    default: break;
  }
}

void Face(TRouteStep& s) {
  TLcfgCharacter& c = s.Character;
  c.Direction = c.Facing;
  TurnFor(c, s.Command.Code);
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
  const int32_t jumpAt = s.Index;
  ++s.Index;
  int lx = c.X, ly = c.Y;
  const int count = s.Route.Count();
  for (;;) {
    if (s.Index >= count) {  // no end of the jump: wait at the end of the route
      s.Return = true;
      return;
    }
    const int32_t code = s.Route.Commands[s.Index].Code;
    ++s.Index;
    if (code == roEndJump) break;
    if (code >= roMoveUp && code <= roMoveUpLeft) c.Direction = static_cast<uint8_t>(code);
    else TurnFor(c, code);
    if (code >= roMoveUp && code <= roMoveForward) {
      lx += kDirectionDx[c.Direction & 7];
      ly += kDirectionDy[c.Direction & 7];
    }
  }
  c.StopLimit = Limit(c);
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
    {roMoveUp, "MoveUp", MoveStraight},
    {roMoveRight, "MoveRight", MoveStraight},
    {roMoveDown, "MoveDown", MoveStraight},
    {roMoveLeft, "MoveLeft", MoveStraight},
    {roMoveUpRight, "MoveUpRight", MoveStraight},
    {roMoveDownRight, "MoveDownRight", MoveStraight},
    {roMoveDownLeft, "MoveDownLeft", MoveStraight},
    {roMoveUpLeft, "MoveUpLeft", MoveStraight},
    {roMoveRandom, "MoveRandom", MoveRandom},
    {roMoveTowardPlayer, "MoveTowardPlayer", MoveTowardPlayer},
    {roMoveAwayFromPlayer, "MoveAwayFromPlayer", MoveAwayFromPlayer},
    {roMoveForward, "MoveForward", MoveForward},
    {roFaceUp, "FaceUp", Face},
    {roFaceRight, "FaceRight", Face},
    {roFaceDown, "FaceDown", Face},
    {roFaceLeft, "FaceLeft", Face},
    {roTurnRight, "TurnRight", Face},
    {roTurnLeft, "TurnLeft", Face},
    {roTurnAround, "TurnAround", Face},
    {roTurnRandom90, "TurnRandom90", Face},
    {roFaceRandom, "FaceRandom", Face},
    {roFacePlayer, "FacePlayer", Face},
    {roFaceAwayFromPlayer, "FaceAwayFromPlayer", Face},
    {roWait, "Wait", Wait},
    {roBeginJump, "BeginJump", BeginJump},
    {roEndJump, "EndJump", Advance},
    {roFixFacing, "FixFacing", FixFacing},
    {roUnfixFacing, "UnfixFacing", UnfixFacing},
    {roSpeedUp, "SpeedUp", SpeedUp},
    {roSpeedDown, "SpeedDown", SpeedDown},
    {roFrequencyUp, "FrequencyUp", FrequencyUp},
    {roFrequencyDown, "FrequencyDown", FrequencyDown},
    {roSwitchOn, "SwitchOn", SwitchOn},
    {roSwitchOff, "SwitchOff", SwitchOff},
    {roChangeGraphic, "ChangeGraphic", ChangeGraphic},
    {roPlaySound, "PlaySound", PlaySound},
    {roThroughOn, "ThroughOn", ThroughOn},
    {roThroughOff, "ThroughOff", ThroughOff},
    {roPauseAnimation, "PauseAnimation", PauseAnimation},
    {roResumeAnimation, "ResumeAnimation", ResumeAnimation},
    {roTransparencyUp, "TransparencyUp", TransparencyUp},
    {roTransparencyDown, "TransparencyDown", TransparencyDown},
};
static_assert(std::size(kCommands) == roCount);
static_assert([] {
  for (int i = 0; i < roCount; ++i)
    if (kCommands[i].Code != i) return false;
  return true;
}());

}  // namespace

std::span<const TRouteCommandRow> RouteCommands() { return kCommands; }

void RunRoute(TLcfgCharacter& c, const TLcfMoveRoute& route, int32_t& index, bool forced) {
  if ((forced && !c.ForcedRouteActive) || route.Count() == 0) return;
  const int32_t start = index;
  for (;;) {
    if (c.Remaining > 0 || c.StopCount < c.StopLimit) return;
    if (index >= route.Count()) {
      if (forced) c.ForcedRouteDone = 1;
      if (!route.Repeat) {
        if (forced) c.EndMoveRoute();
        return;
      }
      index = 0;
      if (start == 0) return;
    }
    const int32_t before = index;
    const TLcfMoveRouteItem& command = route.Commands[static_cast<size_t>(index)];
    TRouteStep step{c, route, index, command, c.Direction, c.Facing};
    if (command.Code >= 0 && command.Code < roCount) kCommands[command.Code].Run(step);
    else ++index;  // unknown commands are passed over
    if (step.Return || index == before || index == start) return;
  }
}

void TLcfgCharacter::RunMoveRoute(const TLcfMoveRoute& route, int32_t& index, bool forced) {
  RunRoute(*this, route, index, forced);
}

void TLcfgCharacter::SetMoveRoute(const uint8_t* bytes, size_t length, int frequency, bool repeat,
                                  bool skippable) {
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
  if (ForcedRoute.Count() == 0) EndMoveRoute();
}

void TLcfgCharacter::EndMoveRoute() {
  if (ForcedRouteActive) {
    Frequency = rememberedFrequency_;
    StopLimit = StopLimitFor(Frequency);
  }
  ForcedRouteActive = 0;
  ForcedRouteDone = 0;
}

}  // namespace kestel
