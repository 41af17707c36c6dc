// Teleport and escape targets: the list, its saved form and the move of the party.
#include "world/LGD_Teleport.h"

#include "data/LD_MapTree.h"
#include "game/LGD_System.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"

namespace kestel {
namespace {

using I = TLcfgTeleportItem;
using namespace fields;

constexpr TFieldRow kTeleportRows[] = {
    Int<&I::MapId>(1, "MapId", 0),
    Int<&I::X>(2, "X", 0),
    Int<&I::Y>(3, "Y", 0),
    Byte<&I::SetSwitch>(4, "SetSwitch", 0),
    Int<&I::SwitchId>(5, "SwitchId", 0),
};

// The map an entry leads to: an area's parent map. A damaged tree whose areas form a loop ends
// the walk after as many steps as it has entries.
int32_t DestinationMap(int32_t mapId, const TLcfMapIndex* tree) {
  if (!tree) return mapId;
  for (int steps = 0; steps <= tree->Count(); ++steps) {
    const TLcfMapIndexItem* entry = tree->Find(mapId);
    if (!entry || entry->Kind != static_cast<uint8_t>(TMapKind::Area)) return mapId;
    mapId = entry->ParentID;
  }
  return mapId;
}

}  // namespace

const TRecordSchema TLcfgTeleportItem::kSchema{"TLcfgTeleportItem", kTeleportRows};

void TLcfgTeleport::Reset() {
  Clear();
  EnsureEscapeTarget();
}

void TLcfgTeleport::EnsureEscapeTarget() {
  // IDs below the escape target's never come from our commands; dropping them keeps it first.
  while (Count() > 0 && Items(0)->ID < kEscapeId) Remove(Items(0)->ID);
  FindOrCreate(kEscapeId);
}

void TLcfgTeleport::LoadFromStream(TByteReader& stream) {
  TCatalogOf::LoadFromStream(stream);
  EnsureEscapeTarget();
}

void TLcfgTeleport::AddTarget(int32_t mapId, int32_t x, int32_t y, bool setSwitch, int32_t switchId) {
  if (mapId <= kEscapeId) return;
  TLcfgTeleportItem& entry = FindOrCreate(mapId);
  entry.MapId = mapId;
  entry.X = x;
  entry.Y = y;
  entry.SetSwitch = setSwitch ? 1 : 0;
  entry.SwitchId = switchId;
}

void TLcfgTeleport::RemoveTarget(int32_t id) {
  // Not the catalog's Delete: it moves every later entry down one ID, parting IDs from maps.
  if (id != kEscapeId) Remove(id);
}

void TLcfgTeleport::UseTarget(const TLcfgTeleportItem& entry, TLcfgParty& player) {
  TLcfgMap& map = player.Map();
  const int32_t mapId = DestinationMap(entry.MapId, map.Context().MapTree.get());
  if (mapId <= 0) return;
  player.LeaveVehicleNow();
  player.SetPosition(mapId, entry.X, entry.Y);
  player.Direction = player.Facing = dDown;
  if (entry.SetSwitch) map.System().SetSwitch(entry.SwitchId, true);
  map.RefreshAllEvents();
}

}  // namespace kestel
