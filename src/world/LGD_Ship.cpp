// Vehicles: where each may go, following the player, the airship's lift and shadow, the graphic
// override and the saved state.
#include "world/LGD_Ship.h"

#include "world/LGD_Map.h"

namespace kestel {
namespace {

using S = TLcfgShip;
using namespace fields;

// The rows of a vehicle's saved record: every character row followed by the vehicle's own fields.
// AfterLoad overwrites the loaded Kind with the object's ID.
constexpr auto kShipRows = JoinRows(character_fields::kRows, std::to_array<TFieldRow>({
    AlwaysInt<&S::Kind>(101, "Kind"),
    Int<&S::Rising>(106, "Rising", 0),
    Int<&S::Landing>(107, "Landing", 0),
    Str<&S::GraphicOverride>(111, "GraphicOverride"),
    Int<&S::GraphicIndexOverride>(112, "GraphicIndexOverride", 0),
}));

// What differs by kind (row kind - 1).
struct TKindRow {
  int32_t TLcfMapStartPosition::*StartMap;
  int32_t TLcfMapStartPosition::*StartX;
  int32_t TLcfMapStartPosition::*StartY;
  std::string TLcfSystem::*Graphic;
  int32_t TLcfSystem::*Index;
  uint8_t TLcfGroundItem::*Passes;
  int Speed;
};
// Indexed by kind - 1 (boat, ship, airship). The member pointers let Reset, DatabaseGraphic,
// DatabaseIndex, CanMove and DefaultSpeed read the kind's own start position, graphic and
// passability without a switch. The airship's speed is 5; the boat's and the ship's is 4.
constexpr TKindRow kKinds[] = {
    {&TLcfMapStartPosition::BoatMapID, &TLcfMapStartPosition::BoatX, &TLcfMapStartPosition::BoatY,
     &TLcfSystem::BoatCharSet, &TLcfSystem::BoatIndex, &TLcfGroundItem::BoatPass, 4},
    {&TLcfMapStartPosition::ShipMapID, &TLcfMapStartPosition::ShipX, &TLcfMapStartPosition::ShipY,
     &TLcfSystem::ShipCharSet, &TLcfSystem::ShipIndex, &TLcfGroundItem::ShipPass, 4},
    {&TLcfMapStartPosition::AirshipMapID, &TLcfMapStartPosition::AirshipX,
     &TLcfMapStartPosition::AirshipY, &TLcfSystem::AirshipCharSet, &TLcfSystem::AirshipIndex,
     &TLcfGroundItem::AirshipPass, 5},
};

// The clamp keeps the index inside kKinds: an ID of 0 reads the boat's row and an ID of 7 the
// airship's.
const TKindRow& KindRow(int kind) { return kKinds[Clamp(kind, 1, 3) - 1]; }

// The upper passability bit that lets the boat and the ship float over a tile.
constexpr int kAbove = 0x10;
// Pattern periods of the constant vehicle animation, moving and standing.
constexpr int kMovingPeriod = 11, kStandingPeriod = 15;

}  // namespace

const TRecordSchema TLcfgShip::kSchema{"TLcfgShip", kShipRows};

TLcfgShip::TLcfgShip(TLcfgMap& map, int kind) : TLcfgCharacter(map) {
  // The ID is set before Clear because Clear copies it into Kind.
  SetID(kind);
  Clear();
}

int TLcfgShip::DefaultSpeed() const { return KindRow(ID).Speed; }

void TLcfgShip::Clear() {
  TLcfgCharacter::Clear();
  Kind = ID;
  Direction = Facing = dLeft;
}

void TLcfgShip::Reset() {
  Clear();
  // Without a map tree the vehicle keeps the cleared position.
  if (const auto& tree = Map().Context().MapTree) {
    const TKindRow& row = KindRow(ID);
    const TLcfMapStartPosition& start = tree->StartPosition;
    MapId = start.*row.StartMap;
    X = start.*row.StartX;
    Y = start.*row.StartY;
  }
  ApplyGraphic();
}

void TLcfgShip::AfterLoad() {
  TLcfgCharacter::AfterLoad();
  Kind = ID;
  ApplyGraphic();
}

const std::string& TLcfgShip::DatabaseGraphic() const {
  static const std::string kNone;
  const auto& db = Map().Context().Database;
  return db ? db->System.*KindRow(ID).Graphic : kNone;
}

int TLcfgShip::DatabaseIndex() const {
  const auto& db = Map().Context().Database;
  return db ? db->System.*KindRow(ID).Index : 0;
}

void TLcfgShip::ApplyGraphic() {
  if (!GraphicOverride.empty()) TLcfgCharacter::SetGraphic(GraphicOverride, GraphicIndexOverride);
  else TLcfgCharacter::SetGraphic(DatabaseGraphic(), DatabaseIndex());
}

void TLcfgShip::SetGraphicOverride(const std::string& name, int index) {
  // Choosing the database's own graphic empties the override, so ApplyGraphic follows the database
  // again instead of a stored copy of the same name.
  if (name == DatabaseGraphic() && index == DatabaseIndex()) {
    GraphicOverride.clear();
    GraphicIndexOverride = 0;
    return;
  }
  GraphicOverride = name;
  GraphicIndexOverride = index;
}

void TLcfgShip::Park() { Direction = Facing = dLeft; }

void TLcfgShip::Follow(const TLcfgCharacter& player) {
  // The vehicle takes the player's cell, direction and remaining step, so both move as one. Its
  // own move route is then ended.
  Updated = 1;
  MapId = player.MapId;
  X = player.X;
  Y = player.Y;
  Direction = player.Direction;
  Facing = player.Facing;
  Remaining = player.Remaining;
  UpdateAnimation();
  EndMoveRoute();
}

bool TLcfgShip::IsOnScreen() const {
  const TLcfgCharacter* player = Map().Player;
  return player && MapId == player->MapId && TLcfgCharacter::IsOnScreen();
}

bool TLcfgShip::Collides(const TLcfgCharacter& other, bool tileEventBlocks) const {
  // The player never collides with a vehicle, which lets it step onto one to board.
  if (&other == Map().Player) return false;
  return TLcfgCharacter::Collides(other, tileEventBlocks);
}

bool TLcfgShip::CanMove(int /*fromX*/, int /*fromY*/, int toX, int toY) {
  TLcfgMap& map = Map();
  if (!map.IsOnMap(toX, toY)) return false;
  if (Through) return true;
  // The map's wrapped coordinates are used, so a looping map matches the characters standing at
  // the wrapped cell.
  const int tx = map.WrapX(toX), ty = map.WrapY(toY);
  if (!IsAirship()) {
    bool blocked = false;
    map.ForEachCharacter([&](TLcfgCharacter& other) {
      if (blocked || &other == this || other.X != tx || other.Y != ty) return;
      // The other character is updated inside the check. The vehicle is blocked only if that
      // character still stands on the cell afterwards and collides with it.
      other.Update();  // it may step away this frame
      blocked = other.X == tx && other.Y == ty && Collides(other, false);
    });
    if (blocked) return false;
  }
  if (!(map.Terrain(map.TerrainIdAt(tx, ty)).*KindRow(ID).Passes)) return false;
  if (IsAirship()) return true;
  const TLcfChipSetItem& chips = map.ChipSetRecord();
  int upper = map.UpperTileAt(tx, ty);
  const int e = map.EventTileAt(tx, ty, 0);
  // An event tile on the cell replaces the upper tile when its own upper passability lacks kAbove.
  // For example, with e > 0 and no 0x10 bit in its pass, upper becomes e and the test below fails.
  if (e > 0 && !(chips.UpperPass(TLcfChipSetGraphic::UpperChipIndex(e)) & kAbove)) upper = e;
  return (chips.UpperPass(TLcfChipSetGraphic::UpperChipIndex(upper)) & kAbove) != 0;
}

void TLcfgShip::DecideMove() { RunMoveRoute(ForcedRoute, ForcedRouteIndex, true); }

void TLcfgShip::UpdateAnimation() {
  // A jumping vehicle, or an airship on the ground, holds pattern 1.
  if (Jumping || (IsAirship() && !Flying)) {
    Pattern = 1;
    AnimationCount = 0;
    return;
  }
  ++AnimationCount;
  // The pattern steps through 0 to 3. It advances once the count passes 11 (every 12 frames) while
  // moving, and once it passes 15 (every 16 frames) while standing.
  if ((StopCount == 0 && AnimationCount > kMovingPeriod) || (StopCount > 0 && AnimationCount > kStandingPeriod)) {
    Pattern = (Pattern + 1) % 4;
    AnimationCount = 0;
  }
}

void TLcfgShip::Draw(TVeliskBoard& board, const TFieldDrawState& state) {
  if (!IsAirship() || !Flying) {
    TLcfgCharacter::Draw(board, state);
    return;
  }
  if (!Active) return;
  // The shadow darkens as the airship climbs, and the sprite lifts by up to 16 pixels.
  const int height = Landing > 0 ? Landing : kLiftUnits - Rising;
  const int sx = ScreenX(), sy = ScreenY();
  Map().System().SystemGraphic().DrawShipShadow(board, sx - 8 + state.ShakeX,
                                                sy - JumpHeight() - 16 + state.ShakeY, height);
  // The sprite is raised by height / 16 pixels, so 16 at full height and 8 at 128.
  DrawAt(board, state, sx, sy - height / 16);
}

}  // namespace kestel
