// TLcfgTeleport: where the menu's teleport skills may send the party, and the one place its
// escape skill sends it to. Event commands fill the list; the menu lists it and moves the party
// with UseTarget.
//
// The entry with ID 0 is the escape target and always exists, so it stays at index 0; every
// other entry is a teleport target whose ID is its destination map. One instance lives with the
// game state, saved as section 110.
#pragma once

#include <cstdint>

#include "data/Catalog.h"

namespace kestel {

class TLcfgParty;

class TLcfgTeleportItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  int32_t MapId = 0;  // may name an area of the map tree
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t SetSwitch = 0;  // turn SwitchId on on arrival
  int32_t SwitchId = 0;
};

class TLcfgTeleport : public TCatalogOf<TLcfgTeleportItem> {
public:
  static constexpr int32_t kEscapeId = 0;

  TLcfgTeleport() : TCatalogOf("Invalid Teleport") { Reset(); }

  // The reset slot: only the (empty) escape target.
  void Reset();
  // Reads the saved list; the escape target is made again when the save has none.
  void LoadFromStream(TByteReader& stream) override;

  TLcfgTeleportItem& EscapeTarget() const { return ItemAt(0); }
  TLcfgTeleportItem* EntryAt(int index) const { return Items(index); }
  TLcfgTeleportItem* EntryById(int32_t id) const { return Find(id); }
  // Teleport targets after the escape target.
  int TargetCount() const { return Count() - 1; }

  // Adds the target for `mapId` or replaces its cell and switch. Map IDs below 1 name no map and
  // are ignored (0 would overwrite the escape target).
  void AddTarget(int32_t mapId, int32_t x, int32_t y, bool setSwitch, int32_t switchId);
  // Removes the target with that ID; the others keep their IDs, so each still equals its map
  // and a later add or remove for a map finds its own entry. The escape target stays.
  void RemoveTarget(int32_t id);

  // Moves the party to `entry`: off any vehicle, onto the entry's map (an area's parent map),
  // facing down, with the entry's switch turned on and the event pages refreshed. An entry on no
  // map does nothing.
  static void UseTarget(const TLcfgTeleportItem& entry, TLcfgParty& player);

private:
  void EnsureEscapeTarget();
};

}  // namespace kestel
