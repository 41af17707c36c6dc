// Movement, transfer and vehicle commands.
#include "interpreter/MoveCommands.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "game/LGD_System.h"
#include "interpreter/LGD_Scripter.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_Teleport.h"

namespace kestel {
namespace move {

namespace {

// Frames per tenth of a second.
constexpr int kFramesPerTenth = 6;
// Character codes of the vehicles; the vehicle commands number them 0, 1, 2 instead.
constexpr int32_t kFirstVehicleCode = 10002, kLastVehicleCode = 10004;
// Where a move-route line's encoded route begins.
constexpr int kRouteParam = 4;

// Values of parameter 0 of the pan command. PanScreen returns at once for lock and unlock, so only
// pan and return can start a wait.
enum TPanOperation : int32_t { poLock = 0, poUnlock = 1, poPan = 2, poReturn = 3 };
// Values of parameter 0 of the teleport-target command; TeleportTargets ignores any other value.
enum TTeleportOperation : int32_t { toAdd = 0, toRemove = 1 };

TLcfgSystem& System(const TCommandStep& step) { return step.Game.System; }
// Raw parameter `i` of the current script line.
int32_t Param(const TCommandStep& step, int i) { return step.Line.Param(i); }
// Parameter `i` itself, or the variable it names when `byVariable`.
int32_t Value(const TCommandStep& step, int i, bool byVariable) {
  return byVariable ? System(step).Variable(Param(step, i)) : Param(step, i);
}

// Resolves a script character code against the running frame. Callers use the returned reference
// without any null check.
TLcfgCharacter& Character(const TCommandStep& step, int32_t code) {
  return step.Scripter.CharacterByCode(code, step.Frame);
}

// Vehicle kind 1..3 from the vehicle commands' 0..2; 0 for any other value.
int VehicleKind(int32_t number) { return number >= 0 && number <= 2 ? number + vkBoat : 0; }

// Null when there is no player. Otherwise it is whatever the player holds for `kind`, and
// SetVehicleLocation and ChangeVehicleGraphic still check that for null.
TLcfgShip* Vehicle(const TCommandStep& step, int kind) {
  return step.Game.Player ? step.Game.Player->Vehicle(kind) : nullptr;
}

// The player while riding vehicle `kind`: commands for the vehicle go to the player instead.
TLcfgParty* Rider(const TCommandStep& step, int kind) {
  // Example: vehicle number 1 gives kind vkBoat + 1, and the player is returned only while riding
  // that kind. Kind 0 never matches, so an out-of-range number finds no rider.
  TLcfgParty* player = step.Game.Player;
  return player && kind != 0 && player->InVehicle && player->VehicleKind == kind ? player : nullptr;
}

// Fits the wait into the scripter's 32-bit counter: a negative count waits 0 frames and an
// oversized one waits INT32_MAX frames.
void SetWait(const TCommandStep& step, int64_t frames) {
  step.Scripter.WaitFrames = static_cast<int32_t>(std::clamp<int64_t>(frames, 0, INT32_MAX));
}

void Transfer(const TCommandStep& step, int32_t mapId, int32_t x, int32_t y) {
  TFieldSceneHooks* field = step.Game.Field;
  // Without a field scene nothing is even requested.
  if (!field) return;
  field->RequestTeleport(mapId, x, y);
  // A parallel script runs on on the old map; the field moves the player when its frame ends.
  if (step.Scripter.DefersTransfer()) return;
  // The map id is read before PerformTeleport so a change of map can be seen afterwards. A
  // transfer onto the same map, or one PerformTeleport did not carry out, leaves the stack's event
  // ids untouched.
  const TLcfgCharacter* player = step.Game.Map.Player;
  const int32_t before = player ? player->MapId : 0;
  field->PerformTeleport();
  if (!player || player->MapId == before) return;
  // The old map's events are gone: the rest of the script belongs to none of the new map's.
  TLcfgScriptDataList& stack = step.Scripter.Stack;
  // Every frame on the stack is detached, not only the running one.
  for (int i = 0; i < stack.Count(); ++i) stack.Items(i)->EventId = 0;
}

}  // namespace

// Parameters 0, 1 and 2 are the map id, x and y as literals. RecallLocation reads the same three
// from variables.
void TransferPlayer(const TCommandStep& step) { Transfer(step, Param(step, 0), Param(step, 1), Param(step, 2)); }

void MemorizeLocation(const TCommandStep& step) {
  const TLcfgCharacter* player = step.Game.Map.Player;
  if (!player) return;
  TLcfgSystem& system = System(step);
  // Parameters 0 to 2 name the variables that receive the map, x and y; RecallLocation later reads
  // them back through Value.
  system.SetVariable(Param(step, 0), player->MapId);
  system.SetVariable(Param(step, 1), player->X);
  system.SetVariable(Param(step, 2), player->Y);
  // The refresh runs once, after all three writes.
  step.Game.Map.RefreshAllEvents();
}

void RecallLocation(const TCommandStep& step) {
  Transfer(step, Value(step, 0, true), Value(step, 1, true), Value(step, 2, true));
}

void BoardOrLeaveVehicle(const TCommandStep& step) {
  if (step.Game.Player) step.Game.Player->BoardOrLeave();
}

void SetVehicleLocation(const TCommandStep& step) {
  // Example: parameter 0 = 2 gives kind vkBoat + 2. A value of 3 or -1 gives 0, which Rider never
  // matches.
  const int kind = VehicleKind(Param(step, 0));
  // The rider is tried first: while the player rides that vehicle, the player is moved instead of
  // the parked vehicle.
  TLcfgCharacter* target = Rider(step, kind);
  if (!target) target = Vehicle(step, kind);
  if (!target) return;
  // When parameter 1 is nonzero, parameters 2 to 4 are variable ids holding the map, x and y.
  const bool byVariables = Param(step, 1) != 0;
  // The player carries the vehicle along, also onto another map.
  target->SetPosition(Value(step, 2, byVariables), Value(step, 3, byVariables), Value(step, 4, byVariables));
}

void SetEventLocation(const TCommandStep& step) {
  TLcfgCharacter& c = Character(step, Param(step, 0));
  const bool byVariables = Param(step, 1) != 0;
  // Events carry no map of their own (0); any other character stays on its map.
  c.SetPosition(c.MapId, Value(step, 2, byVariables), Value(step, 3, byVariables));
}

void SwapEventLocations(const TCommandStep& step) {
  TLcfgCharacter& a = Character(step, Param(step, 0));
  TLcfgCharacter& b = Character(step, Param(step, 1));
  // a's coordinates are saved before a moves; otherwise b would receive its own position. Each
  // character keeps its own map id.
  const int32_t ax = a.X, ay = a.Y;
  a.SetPosition(a.MapId, b.X, b.Y);
  b.SetPosition(b.MapId, ax, ay);
}

void ChangeVehicleGraphic(const TCommandStep& step) {
  TLcfgShip* vehicle = Vehicle(step, VehicleKind(Param(step, 0)));
  if (!vehicle) return;
  // The graphic name comes from the line's text and its index from parameter 1. ApplyGraphic shows
  // the change at once.
  vehicle->SetGraphicOverride(step.Line.Text, Param(step, 1));
  vehicle->ApplyGraphic();
}

void PanScreen(const TCommandStep& step) {
  TLcfgParty* player = step.Game.Player;
  if (!player) return;
  // The speed in parameter 3 serves both pan and return.
  const int32_t speed = Param(step, 3);
  switch (Param(step, 0)) {
    // Lock and unlock return here, so parameter 4 never makes them wait.
    case poLock: player->CameraFollows = 0; return;
    case poUnlock: player->CameraFollows = 1; return;
    case poPan: player->PanCamera(Param(step, 1), Param(step, 2), speed); break;
    case poReturn: player->ReturnCamera(speed); break;
    default: return;
  }
  // Waits for as many frames as the player reports after PanCamera or ReturnCamera.
  if (Param(step, 4) != 0) SetWait(step, player->PanFrames());
}

void PlayerVisibility(const TCommandStep& step) {
  // Parameter 0 equal to zero hides the player; any other value shows it.
  if (TLcfgCharacter* player = step.Game.Map.Player) player->SetHidden(Param(step, 0) == 0);
}

void FlashCharacter(const TCommandStep& step) {
  // Computed in 64 bits so that a huge tenths count cannot overflow. Example: 5 tenths becomes 30
  // frames.
  const int64_t frames = int64_t{Param(step, 5)} * kFramesPerTenth;
  // The flash length is clamped into int range, so a negative length becomes 0.
  const int clamped = static_cast<int>(std::clamp<int64_t>(frames, 0, INT32_MAX));
  Character(step, Param(step, 0)).SetFlash(Param(step, 1), Param(step, 2), Param(step, 3), Param(step, 4), clamped);
  // The wait is at least one frame. Example: parameter 5 = 0 gives frames 0, yet the script still
  // pauses for 1 frame.
  if (Param(step, 6) != 0) SetWait(step, std::max<int64_t>(1, frames));
}

void SetMoveRoute(const TCommandStep& step) {
  const int32_t code = Param(step, 0);
  TLcfgCharacter* target = nullptr;
  // Codes 10002 to 10004 are the vehicles; for example, 10003 gives kind vkBoat + 1. Such a code
  // reaches the player only while the player rides that kind, and otherwise falls through to
  // Character.
  if (code >= kFirstVehicleCode && code <= kLastVehicleCode) target = Rider(step, code - kFirstVehicleCode + vkBoat);
  if (!target) target = &Character(step, code);
  std::vector<uint8_t> route;
  const int count = step.Line.Count();
  // Lines shorter than kRouteParam reserve nothing instead of a negative size.
  route.reserve(static_cast<size_t>(std::max(0, count - kRouteParam)));
  // Each route parameter from index 4 on is truncated to one byte.
  for (int i = kRouteParam; i < count; ++i) route.push_back(static_cast<uint8_t>(Param(step, i)));
  // Parameter 1 is passed as is; parameters 2 and 3 are passed as flags.
  target->SetMoveRoute(route.data(), route.size(), Param(step, 1), Param(step, 2) != 0, Param(step, 3) != 0);
}

// This only sets the flag; the scripter decides when to resume.
void WaitForAllMovement(const TCommandStep& step) { step.Scripter.WaitMovement = 1; }

void HaltAllMovement(const TCommandStep& step) {
  // Ends the move route of every character the map enumerates.
  step.Game.Map.ForEachCharacter([](TLcfgCharacter& c) { c.EndMoveRoute(); });
}

void TeleportTargets(const TCommandStep& step) {
  TLcfgTeleport* targets = step.Game.Teleport;
  if (!targets) return;
  switch (Param(step, 0)) {
    case toAdd:
      // Parameters 1 to 5 go to AddTarget, with parameter 4 read as a flag.
      targets->AddTarget(Param(step, 1), Param(step, 2), Param(step, 3), Param(step, 4) != 0, Param(step, 5));
      break;
    // Removal is keyed by parameter 1 alone.
    case toRemove: targets->RemoveTarget(Param(step, 1)); break;
    default: break;
  }
}

// Any nonzero parameter 0 allows teleporting.
void TeleportAccess(const TCommandStep& step) { System(step).TeleportAllowed = Param(step, 0) != 0; }

void EscapeTarget(const TCommandStep& step) {
  if (!step.Game.Teleport) return;
  // The single escape entry is edited in place, and all five of its fields are overwritten.
  TLcfgTeleportItem& entry = step.Game.Teleport->EscapeTarget();
  entry.MapId = Param(step, 0);
  entry.X = Param(step, 1);
  entry.Y = Param(step, 2);
  entry.SetSwitch = Param(step, 3) != 0;
  entry.SwitchId = Param(step, 4);
}

void EscapeAccess(const TCommandStep& step) { System(step).EscapeAllowed = Param(step, 0) != 0; }

}  // namespace move
}  // namespace kestel
