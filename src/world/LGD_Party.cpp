// The player character: keys to movement, triggers, vehicles, encounters, terrain damage, the
// view following the player, and the map change.
#include "world/LGD_Party.h"

#include <algorithm>
#include <cstdlib>

#include "battlers/LGD_PartyInfo.h"
#include "presentation/LGD_Screen.h"
#include "world/LGD_Map.h"
#include "world/LGD_Ship.h"

namespace kestel {
namespace {

using P = TLcfgParty;
using namespace fields;

// Save rows of the player section, after the character rows: chunk number, field name and default
// value. The anchor rows default to the standard anchor, and the pan speed defaults to 16 units
// per frame.
constexpr auto kPartyRows = JoinRows(character_fields::kRows, std::to_array<TFieldRow>({
    Byte<&P::Boarding>(101, "Boarding", 0),
    Byte<&P::InVehicle>(102, "InVehicle", 0),
    Int<&P::VehicleKind>(103, "Vehicle", 0),
    Byte<&P::Leaving>(104, "Leaving", 0),
    Int<&P::WalkingSpeed>(105, "WalkingSpeed", 4),
    Byte<&P::MenuRequested>(108, "MenuRequested", 0),
    Byte<&P::CameraFollows>(111, "CameraFollows", 1),
    Int<&P::AnchorX>(112, "AnchorX", P::kAnchorX),
    Int<&P::AnchorY>(113, "AnchorY", P::kAnchorY),
    Int<&P::TargetAnchorX>(114, "TargetAnchorX", P::kAnchorX),
    Int<&P::TargetAnchorY>(115, "TargetAnchorY", P::kAnchorY),
    Int<&P::PanSpeed>(121, "PanSpeed", 16),
    Int<&P::EncounterSteps>(124, "EncounterSteps", 0),
    Byte<&P::EncounterPending>(125, "EncounterPending", 0),
    Int<&P::MapEditCount>(131, "MapEditCount", 0),
    Int<&P::DatabaseEditCount>(132, "DatabaseEditCount", 0),
}));

constexpr int kCell = TLcfgMap::kCellUnits;
// The low four bits of a passability entry, one per side; CanLandHere needs at least one side open
// on both layers.
constexpr int kSideBits = 0x0F;

// Keypad direction (2, 4, 6, 8) to a character direction; -1 for none.
constexpr int kFromKeypad[10] = {-1, -1, dDown, -1, dLeft, -1, dRight, -1, dUp, -1};
// Keys outside 0 to 9 count as no direction, like the odd keypad numbers.
int FromKeypad(int key) { return key >= 0 && key < 10 ? kFromKeypad[key] : -1; }

// Map tree modes that name the entry's own music and backdrop.
constexpr uint8_t kOwnMusic = 2, kOwnBackdrop = 2;

// By straight direction: the side of the target cell that faces the player, and the side of the
// player's own cell it leaves by.
constexpr uint8_t kFacingSide[4] = {sdDown, sdLeft, sdUp, sdRight};
constexpr uint8_t kLeavingSide[4] = {sdUp, sdRight, sdDown, sdLeft};
// Panning moves the anchor against the view: panning up raises the vertical anchor.
constexpr int kPanDx[4] = {0, -1, 0, 1};
constexpr int kPanDy[4] = {1, 0, -1, 0};

bool HasRightPart(int d) { return d == dRight || d == dUpRight || d == dDownRight; }
bool HasLeftPart(int d) { return d == dLeft || d == dDownLeft || d == dUpLeft; }
bool HasDownPart(int d) { return d == dDown || d == dDownRight || d == dDownLeft; }
bool HasUpPart(int d) { return d == dUp || d == dUpRight || d == dUpLeft; }

// An offset on a looping axis, brought into -size/2 .. size/2 - 1.
int Centered(int v, int size) {
  // For example, with a map 20 cells wide (5120 units), an offset of 3000 becomes 3000 - 5120 =
  // -2120. Without this, the wrap point would look like a long distance from the anchor.
  if (size <= 0) return v;
  while (v < -size / 2) v += size;
  while (v >= size / 2) v -= size;
  return v;
}

// Encounter chance per step by weighted steps S against the rate R: below Limit * R the chance
// is Num / (Den * R). Kept as fractions so the comparison with the random number is exact.
struct TEncounterBand {
  // Limit is multiplied by the rate, and INT32_MAX marks the last band, which catches every larger
  // count.
  int64_t Limit, Num, Den;
};
constexpr TEncounterBand kEncounterBands[] = {
    {20, 1, 2}, {50, 2, 3}, {100, 5, 6}, {200, 6, 5}, {INT32_MAX, 3, 2},
};

// The permissions the map tree decides, with the state field each sets.
struct TPermissionRow {
  TInherited Setting;
  uint8_t TLcfgSystem::*Flag;
};
constexpr TPermissionRow kPermissions[] = {
    {TInherited::Teleport, &TLcfgSystem::TeleportAllowed},
    {TInherited::Escape, &TLcfgSystem::EscapeAllowed},
    {TInherited::Save, &TLcfgSystem::SaveAllowed},
};

// The music each vehicle plays while boarded.
constexpr TSystemMusic kVehicleMusic[3] = {TSystemMusic::Boat, TSystemMusic::Ship, TSystemMusic::Airship};

}  // namespace

// The record schema that saves and loads the rows above.
const TRecordSchema TLcfgParty::kSchema{"TLcfgParty", kPartyRows};

// Clear resets the inherited character state when the object is constructed.
TLcfgParty::TLcfgParty(TLcfgMap& map) : TLcfgCharacter(map) { Clear(); }

void TLcfgParty::Clear() { TLcfgCharacter::Clear(); }

TLcfgShip* TLcfgParty::Vehicle(int kind) const {
  // Vehicle kinds 1 to 3 map to slots 0 to 2; any other kind, including 0 for walking, gives no
  // vehicle.
  return kind >= vkBoat && kind <= vkAirship ? Vehicles[static_cast<size_t>(kind - 1)] : nullptr;
}

TLcfgShip* TLcfgParty::RiddenVehicle() const { return Vehicle(VehicleKind); }

bool TLcfgParty::OnAirship() const { return VehicleKind == vkAirship; }

bool TLcfgParty::AirshipLifting() const {
  const TLcfgShip* air = Vehicle(vkAirship);
  return OnAirship() && air && air->Lifting();
}

void TLcfgParty::AfterLoad() {
  TLcfgCharacter::AfterLoad();
  TLcfgMap& map = Map();
  // Set before LoadCurrentMap so the map can compare this count with the loaded unit's and decide
  // whether the saved events replace the fresh ones.
  map.SavedMapEditCount = MapEditCount;
  // A game that never reached a map has none to load.
  if (MapId == 0) return;
  // The saved look and camera stand as saved: the actors and the party are read after this
  // section (the leader here would be the new game's), and the anchors go with the saved view.
  map.LoadCurrentMap(true);
  TLcfgCharacter::SetGraphic(GraphicName, GraphicIndex);
}

void TLcfgParty::BeforeSave() {
  const TWorldContext& context = Map().Context();
  // Each count is taken only while its object is loaded. Otherwise the previous value is saved
  // again.
  if (context.MapUnit) MapEditCount = context.MapUnit->EditCount;
  if (context.Database) DatabaseEditCount = context.Database->System.EditCount;
}

void TLcfgParty::RefreshGraphic() {
  // With no party or no leader, the player has no graphic and is opaque.
  const TLcfgPlayerItem* leader = Members ? Members->Leader() : nullptr;
  if (!leader) {
    GraphicName.clear();
    GraphicIndex = 0;
    Transparency = 0;
    return;
  }
  const TCharsetRef look = leader->GetCharset();
  TLcfgCharacter::SetGraphic(look.File, look.Index);
  Transparency = look.Translucent ? TLcfgPlayerItem::kTranslucent : 0;
}

void TLcfgParty::ResetStep() {
  Pattern = 1;
  AnimationCount = 0;
}

// The current and target anchors are set together, so UpdatePan has nothing left to move.
void TLcfgParty::SetAnchor(int x) { AnchorX = TargetAnchorX = x; }
void TLcfgParty::SetAnchorY(int y) { AnchorY = TargetAnchorY = y; }

void TLcfgParty::PanCamera(int direction, int cells, int speed) {
  // Only the four straight directions pan. For example, panning up 2 cells raises TargetAnchorY by
  // 2 * 256 = 512, and the view follows in UpdatePan.
  if (direction < dUp || direction > dLeft) return;
  TargetAnchorX += kPanDx[direction] * cells * kCell;
  TargetAnchorY += kPanDy[direction] * cells * kCell;
  PanSpeed = StepPerFrame(speed);
}

void TLcfgParty::ReturnCamera(int speed) {
  TargetAnchorX = kAnchorX;
  TargetAnchorY = kAnchorY;
  PanSpeed = StepPerFrame(speed);
}

int TLcfgParty::PanFrames() const {
  if (PanSpeed <= 0) return 0;
  // Frames rounded up per axis; the slower axis decides. For example, 512 units at 16 per frame
  // take 32 frames.
  auto frames = [&](int distance) { return (std::abs(distance) + PanSpeed - 1) / PanSpeed; };
  return std::max(frames(TargetAnchorX - AnchorX), frames(TargetAnchorY - AnchorY));
}

void TLcfgParty::UpdatePan() {
  if (PanSpeed <= 0) return;
  TLcfgMap& map = Map();
  // The anchor moves only as far as the view does: at a map edge it waits.
  const int dx = std::clamp(TargetAnchorX - AnchorX, -PanSpeed, PanSpeed);
  // A positive dx moves the anchor right, which scrolls the view left by the same amount. The
  // anchor moves only if ScrollRight reports that the view really moved.
  if (dx != 0 && map.ScrollRight(-dx)) AnchorX += dx;
  const int dy = std::clamp(TargetAnchorY - AnchorY, -PanSpeed, PanSpeed);
  if (dy != 0 && map.ScrollDown(-dy)) AnchorY += dy;
}

bool TLcfgParty::Collides(const TLcfgCharacter& other, bool tileEventBlocks) const {
  // The player walks onto the landed airship to board it.
  if (&other == Vehicle(vkAirship)) return false;
  return TLcfgCharacter::Collides(other, tileEventBlocks);
}

bool TLcfgParty::CanMove(int fromX, int fromY, int toX, int toY) {
  if (InVehicle)
    if (TLcfgShip* v = RiddenVehicle()) return v->CanMove(fromX, fromY, toX, toY);
  return TLcfgCharacter::CanMove(fromX, fromY, toX, toY);
}

void TLcfgParty::Move(int direction) {
  // A new step can start only once the previous one is finished. Terrain damage applies to each
  // started step, except when flying.
  if (Remaining > 0) return;
  TLcfgCharacter::Move(direction);
  if (Remaining > 0 && !OnAirship()) TerrainDamage();
}

void TLcfgParty::TerrainDamage() {
  const int damage = Map().Terrain(TerrainId()).Damage;
  if (damage == 0 || !Members) return;
  for (int p = 0; p < Members->MemberCount(); ++p) {
    TLcfgPlayerItem& member = *Members->MemberAt(p);
    // Negative terrain damage heals every member. Positive damage spares members marked as immune
    // to terrain damage, and each hit member triggers the screen flash.
    if (damage < 0) {
      member.HealHp(-damage);
    } else if (!member.NoTerrainDamage()) {
      member.DamageHp(damage, false);
      if (Screen) Screen->SetDamageFlash();
    }
  }
}

void TLcfgParty::AdvanceStep(int amount) {
  const int before = Remaining;
  const bool jumping = Jumping;
  TLcfgCharacter::AdvanceStep(amount);
  // What this frame moved; the last frame of a jump may move less than the table's amount.
  const int progress = before - Remaining;
  TLcfgMap& map = Map();
  if (CameraFollows) {
    if (jumping) {
      // During a jump the view moves by this frame's progress times the cells jumped on each axis,
      // so a two-cell jump scrolls twice as far per frame.
      if (X != JumpOriginX) map.ScrollRight(progress * (X - JumpOriginX));
      if (Y != JumpOriginY) map.ScrollDown(progress * (Y - JumpOriginY));
    } else {
      // The player's offset from the anchor in the view. The view scrolls on an axis only when the
      // player has passed the anchor in the direction of travel, so a player between the anchor
      // and a map edge walks without moving the view.
      int h = X * kCell - map.ScrollX - AnchorX;
      int v = Y * kCell - map.ScrollY - AnchorY;
      if (map.LoopsHorizontally()) h = Centered(h, map.Width() * kCell);
      if (map.LoopsVertically()) v = Centered(v, map.Height() * kCell);
      const int d = Direction;
      if (HasRightPart(d) && h > 0) map.ScrollRight(progress);
      if (HasLeftPart(d) && h < 0) map.ScrollLeft(progress);
      if (HasUpPart(d) && v < 0) map.ScrollUp(progress);
      if (HasDownPart(d) && v > 0) map.ScrollDown(progress);
    }
  }
  // Touch triggers on the player's own cell fire when a step ends, but not while a forced route
  // moves the player.
  if (Remaining == 0 && !ForcedRouteActive) {
    TriggerHere(ptPlayerTouch, false);
    TriggerHere(ptEventTouch, false);
  }
}

bool TLcfgParty::AnyEventStarted() const {
  const TLcfgEvent& events = Map().Events;
  for (int i = 0; i < events.Count(); ++i)
    if (events.Items(i)->Started) return true;
  return false;
}

void TLcfgParty::DecideMove() {
  // While the airship rises or lands, that takes the whole frame and the player does nothing else.
  if (Flying && UpdateAirshipLift()) return;
  RunMoveRoute(ForcedRoute, ForcedRouteIndex, true);
  TLcfgMap& map = Map();
  TLcfgSystem& system = map.System();
  // A running map interpreter blocks all input and drops a pending menu request.
  if (!map.MapInterpreterIdle()) {
    MenuRequested = 0;
    return;
  }
  if (Running || ForcedRouteActive || (Links && Links->MessageWindowExists())) return;
  if (EncounterPending) {
    MenuRequested = 0;
    StartRandomEncounter();
    // The step that raised the encounter ends here only if a battle really began. If no troop
    // fitted, the menu and keys are handled as usual.
    if (system.SceneId == sidBattle) return;
  }
  if (MenuRequested) {
    MenuRequested = 0;
    system.SceneId = sidMenu;
    ResetStep();
    system.PlaySound(TSystemSound::Decision);
    return;
  }
  TriggerHere(ptEventTouch, false);
  // The interpreter runs what started before the player takes another step.
  if ((Links && Links->CommonEventReady()) || AnyEventStarted()) return;

  const TPlayerKeys keys = Keys();
  const int direction = FromKeypad(keys.Direction);
  // In test play, holding Control walks through everything for this one move only; the through
  // flag is then restored from the setting.
  Through = ThroughSetting || (TestPlay() && keys.ControlHeld);
  if (direction >= 0) Move(direction);
  Through = ThroughSetting;
  // A started step counts toward the party's steps and step damage and may raise an encounter. Key
  // triggers wait for a frame in which no step starts.
  if (Remaining > 0) {
    if (Members) {
      Members->CountStep();
      if (Members->ApplyStepDamage() && Screen) Screen->SetDamageFlash();
    }
    CheckEncounter();
    return;
  }
  if (direction >= 0) {
    // Blocked: an event in the way is touched all the same.
    TriggerAhead(ptPlayerTouch, false);
    TriggerAhead(ptEventTouch, false);
  }
  // The decision key boards or leaves a vehicle first; only when that does nothing does it start
  // events ahead of and under the player.
  if (keys.DecisionPressed && !BoardOrLeave()) {
    TriggerAhead(ptPlayerTouch, true);
    TriggerAhead(ptEventTouch, true);
    TriggerHere(ptActionKey, true);
    TriggerAhead(ptActionKey, true);
  }
}

void TLcfgParty::CheckEncounter() {
  // No encounters while flying, or while test play walks with Control held.
  if ((TestPlay() && Keys().ControlHeld) || Flying) return;
  TLcfgMap& map = Map();
  const int rate = map.EncounterRate();
  if (rate <= 0) return;
  const int weight = map.Terrain(TerrainId()).EncounterPercent;
  EncounterSteps += weight;
  const TEncounterBand* band = &kEncounterBands[0];
  while (int64_t{EncounterSteps} >= band->Limit * rate && band->Limit != INT32_MAX) ++band;
  // weight * chance / 100 * 1000 > r, with chance = Num / (Den * rate).
  const int64_t r = map.Rng().Next(1000);
  // With the first band, weight 100 and rate 25, this is 1000 > r * 50, so an encounter is raised
  // when r is below 20. The steps restart only when an encounter is raised.
  if (int64_t{weight} * band->Num * 10 > r * band->Den * rate) {
    EncounterSteps = 0;
    EncounterPending = 1;
  }
}

void TLcfgParty::StartRandomEncounter() {
  EncounterPending = 0;
  TLcfgMap& map = Map();
  const auto& tree = map.Context().MapTree;
  if (!tree) return;
  const int terrainId = TerrainId();
  std::vector<int32_t> candidates;
  for (int32_t troop : tree->EncounterCandidates(MapId, X, Y))
    if (map.Database().MonGroups.Get(troop).AllowsTerrain(terrainId)) candidates.push_back(troop);
  if (candidates.empty()) return;
  TBattleSetup setup;
  setup.TroopId = candidates[static_cast<size_t>(map.Rng().Next(static_cast<int32_t>(candidates.size())))];
  const std::string& backdrop = map.System().BackdropOverride;
  // A backdrop set from the map tree or by script wins over the terrain's own.
  setup.BackdropName = backdrop.empty() ? map.Terrain(terrainId).BackdropName : backdrop;
  setup.CanEscape = true;
  setup.CanLose = false;
  // The party strikes first when this draw gives 0.
  setup.PartyFirstStrike = map.Rng().Next(32) == 0;
  if (Links) Links->StartBattle(setup);
}

bool TLcfgParty::StartEventsAt(int x, int y, int trigger, bool byAction, bool sameLayer) {
  bool started = false;
  const TLcfgEvent& events = Map().Events;
  for (int i = 0; i < events.Count(); ++i) {
    TLcfgEventItem& e = *events.Items(i);
    if (!e.Active || !e.ActivePage() || e.X != x || e.Y != y) continue;
    // sameLayer chooses between events on the player's layer and those below or above it. Any
    // matching event clears a pending encounter, even if it does not start.
    if ((e.Layer == clSame) != sameLayer || e.Trigger() != trigger) continue;
    EncounterPending = 0;
    e.Start();
    e.StartedByAction = byAction;
    started = started || e.Started;
  }
  return started;
}

bool TLcfgParty::TriggerHere(int trigger, bool byAction) {
  if (OnAirship()) return false;
  // The player's own cell holds only events on other layers, since a same-layer event there would
  // block the player.
  return StartEventsAt(X, Y, trigger, byAction, false);
}

bool TLcfgParty::TriggerAhead(int trigger, bool byAction) {
  if (OnAirship()) return false;
  TLcfgMap& map = Map();
  const int d = Direction & 7;
  int x = X, y = Y;
  // Starts at the cell ahead and checks up to kCounterReach cells, wrapping on looping maps. Each
  // further cell is checked only for the action key, and only while the cell passed over is a
  // counter tile.
  for (int reach = 0; reach < kCounterReach; ++reach) {
    x = map.WrapX(x + kDirectionDx[d]);
    y = map.WrapY(y + kDirectionDy[d]);
    if (!map.IsOnMap(x, y)) return false;
    if (StartEventsAt(x, y, trigger, byAction, true)) return true;
    // Only the action key reaches across a counter to whoever stands behind it.
    if (trigger != ptActionKey) return false;
    const int upper = TLcfChipSetGraphic::UpperChipIndex(map.UpperTileAt(x, y));
    if (!(map.ChipSetRecord().UpperPass(upper) & kCounterBit)) return false;
  }
  return false;
}

bool TLcfgParty::HasBoatOrShipAt(int x, int y) const {
  for (int kind : {vkBoat, vkShip}) {
    const TLcfgShip* v = Vehicle(kind);
    if (v && v->MapId == MapId && v->X == x && v->Y == y) return true;
  }
  return false;
}

void TLcfgParty::PlayReturnMusic() {
  TLcfgSystem& system = Map().System();
  system.VehicleReturnMusic.FadeIn = 0;
  system.PlayMusic(system.VehicleReturnMusic);
}

bool TLcfgParty::BoardOrLeave() {
  TLcfgMap& map = Map();
  TLcfgSystem& system = map.System();
  // A diagonal direction falls back to the facing, so the target cell is always a straight
  // neighbor.
  const int d = Direction < 4 ? Direction : (Facing & 3);
  const int tx = map.WrapX(X + kDirectionDx[d]), ty = map.WrapY(Y + kDirectionDy[d]);

  if (InVehicle) {
    TLcfgShip* v = RiddenVehicle();
    if (!v) return false;
    if (OnAirship()) {
      // Landing can begin only after the climb has finished; UpdateAirshipLift then decides where
      // the airship lands.
      if (v->Lifting()) return false;
      Facing = dLeft;
      v->Landing = TLcfgShip::kLiftUnits;
      return true;
    }
    // Leaving a boat or ship needs the shore cell on the map, open on the side facing the player,
    // and free of same-layer events. The player then steps there with through on so the vehicle's
    // cell does not block the step.
    if (!map.IsOnMap(tx, ty) || !map.IsPassable(tx, ty, kFacingSide[d], ID)) return false;
    const TLcfgEvent& events = map.Events;
    for (int i = 0; i < events.Count(); ++i) {
      const TLcfgEventItem& e = *events.Items(i);
      if (e.Active && e.ActivePage() && e.X == tx && e.Y == ty && e.Layer == clSame) return false;
    }
    v->Park();
    InVehicle = 0;
    Leaving = 1;
    Speed = WalkingSpeed;
    Through = 1;
    Move(d);
    Through = ThroughSetting;
    VehicleKind = 0;
    PlayReturnMusic();
    return true;
  }

  TLcfgShip* air = Vehicle(vkAirship);
  // Boarding the airship happens on the spot: the player stands on it, as Collides allows, and the
  // climb starts at once.
  if (air && air->MapId == MapId && IsAt(*air)) {
    VehicleKind = vkAirship;
    InVehicle = 1;
    Facing = dLeft;
    air->Rising = TLcfgShip::kLiftUnits;
    Flying = air->Flying = 1;
    WalkingSpeed = Speed;
    Speed = air->Speed;
    system.VehicleReturnMusic = system.CurrentMusic;
    system.PlayMusic(system.Music(TSystemMusic::Airship));
    return true;
  }

  // Boarding a boat or ship needs the player's own cell open on the side of travel. When both
  // vehicles share the target cell, the ship is taken, since it is checked first.
  if (!map.IsPassable(X, Y, kLeavingSide[d], ID)) return false;
  TLcfgShip* boat = nullptr;
  for (int kind : {vkShip, vkBoat}) {
    TLcfgShip* v = Vehicle(kind);
    if (!boat && v && v->MapId == MapId && v->X == tx && v->Y == ty) boat = v;
  }
  if (!boat) return false;
  Through = 1;
  Move(d);
  Through = Hidden || ThroughSetting;
  // Boarding is completed in Update when the step onto the vehicle ends; the vehicle's speed is
  // taken then.
  Boarding = 1;
  VehicleKind = boat->ID;
  WalkingSpeed = Speed;
  system.VehicleReturnMusic = system.CurrentMusic;
  system.PlayMusic(system.Music(kVehicleMusic[boat->ID - 1]));
  return true;
}

void TLcfgParty::StepOffVehicle() {
  if (TLcfgShip* v = RiddenVehicle()) {
    // Any climb or landing still in progress is cancelled, and the vehicle is parked where it
    // stands.
    v->Rising = v->Landing = 0;
    v->Flying = 0;
    v->Park();
  }
  InVehicle = 0;
  VehicleKind = 0;
  Speed = WalkingSpeed;
  Flying = 0;
  PlayReturnMusic();
}

void TLcfgParty::LeaveVehicleNow() {
  if (InVehicle) StepOffVehicle();
}

bool TLcfgParty::CanLandHere() const {
  const TLcfgMap& map = Map();
  if (!map.Terrain(TerrainId()).AirshipLand) return false;
  const TLcfgEvent& events = map.Events;
  for (int i = 0; i < events.Count(); ++i) {
    const TLcfgEventItem& e = *events.Items(i);
    if (e.Active && e.ActivePage() && e.X == X && e.Y == Y) return false;
  }
  if (HasBoatOrShipAt(X, Y)) return false;
  const TLcfChipSetItem& chips = map.ChipSetRecord();
  // Both layers' passability entries at the player's cell are checked, after tile substitution.
  const int lower = chips.LowerPass(TLcfChipSetGraphic::LowerChipIndex(map.LowerTileAt(X, Y)));
  const int upper = chips.UpperPass(TLcfChipSetGraphic::UpperChipIndex(map.UpperTileAt(X, Y)));
  return (lower & kSideBits) && (upper & kSideBits);
}

bool TLcfgParty::UpdateAirshipLift() {
  TLcfgShip* air = Vehicle(vkAirship);
  if (!air) return false;
  if (air->Rising > 0) {
    // Each frame removes kLiftStep from the climb or the landing. A landing that reaches 0 over an
    // unfit cell climbs again, so the player stays aloft.
    air->Rising -= TLcfgShip::kLiftStep;
    return true;
  }
  if (air->Landing <= 0) return false;
  air->Landing -= TLcfgShip::kLiftStep;
  if (air->Landing <= 0) {
    air->Landing = 0;
    if (CanLandHere()) {
      StepOffVehicle();
      Facing = dDown;
    } else {
      air->Rising = TLcfgShip::kLiftUnits;
    }
  }
  return true;
}

void TLcfgParty::SetGraphic(const std::string& name, int index) {
  // While riding, a graphic change goes to the vehicle, not to the hidden player.
  if (InVehicle)
    if (TLcfgShip* v = RiddenVehicle()) return v->SetGraphic(name, index);
  TLcfgCharacter::SetGraphic(name, index);
}

void TLcfgParty::ArriveOnMap() {
  Map().LoadCurrentMap(true);
  RefreshGraphic();
  // A new map always restores the standard anchor, which ends any pan.
  SetAnchor(kAnchorX);
  SetAnchorY(kAnchorY);
}

void TLcfgParty::ApplyMapTree(int mapId) {
  const auto& tree = Map().Context().MapTree;
  if (!tree) return;
  TLcfgSystem& system = Map().System();
  // Music changes only when the deciding map tree entry names its own music. The backdrop override
  // is cleared by every deciding entry and set only when that entry names its own backdrop.
  if (const TLcfMapIndexItem* entry = tree->Decider(mapId, TInherited::Music); entry && entry->MusicMode == kOwnMusic) {
    // Riding, the vehicle's music goes on; the map's plays once the player steps off.
    if (InVehicle) system.VehicleReturnMusic = entry->Music;
    else system.PlayMusic(entry->Music);
  }
  for (const TPermissionRow& row : kPermissions)
    if (const std::optional<bool> allowed = tree->Permission(mapId, row.Setting)) system.*row.Flag = *allowed;
  if (const TLcfMapIndexItem* entry = tree->Decider(mapId, TInherited::Backdrop)) {
    system.BackdropOverride.clear();
    if (entry->BackdropMode == kOwnBackdrop) system.BackdropOverride = entry->BackdropName;
  }
}

void TLcfgParty::SetPosition(int mapId, int x, int y) {
  const int oldMap = MapId;
  TLcfgCharacter::SetPosition(mapId, x, y);
  EncounterSteps = 0;
  MenuRequested = 0;
  if (InVehicle)
    if (TLcfgShip* v = RiddenVehicle()) v->SetPosition(mapId, x, y);
  TLcfgMap& map = Map();
  // On the same map, the view jumps so the player sits at the current anchor and the panorama
  // follows. A different map is loaded afresh, and the tree's music, permissions and backdrop are
  // applied to it.
  if (mapId == oldMap) {
    map.SetScrollX(x * kCell - AnchorX);
    map.SetScrollY(y * kCell - AnchorY);
    map.ReseatPanorama();
  } else {
    ResetStep();
    ArriveOnMap();
    ApplyMapTree(mapId);
  }
  RefreshGraphic();
}

void TLcfgParty::Update() {
  if (!Active || Updated) return;
  TLcfgCharacter::Update();
  // The step onto a boat or ship has ended: the player is now aboard, facing left, at the
  // vehicle's speed.
  if (Boarding && Remaining == 0) {
    Boarding = 0;
    InVehicle = 1;
    Facing = dLeft;
    if (const TLcfgShip* v = RiddenVehicle()) Speed = v->Speed;
  }
  if (Leaving && Remaining == 0) Leaving = 0;
  if (InVehicle)
    if (TLcfgShip* v = RiddenVehicle()) v->Follow(*this);
  UpdatePan();
  TLcfgMap& map = Map();
  // Cancel only marks the menu request; DecideMove opens the menu on a later frame if nothing else
  // runs first.
  if (Keys().CancelPressed && map.System().MenuAllowed && !(Links && Links->MessageWindowExists()) &&
      map.MapInterpreterIdle())
    MenuRequested = 1;
}

void TLcfgParty::Draw(TVeliskBoard& board, const TFieldDrawState& state) {
  // The player is not drawn while riding or hidden; a ridden vehicle is drawn in the player's
  // place.
  if (InVehicle || Hidden) return;
  TLcfgCharacter::Draw(board, state);
}

}  // namespace kestel
