/*
 * Builds the save-section table that the header declares. Each row pairs a section id with its
 * key, class name and field table, an accessor that hands out the container's member as a catalog
 * object, and a function that puts that member back to its starting state. The accessors and most
 * resetters are stamped out from member pointers, so a row names its member once. A static_assert
 * ties the row count to the file format's section count, and FindSaveSection searches the rows one
 * by one.
 */
#include "game/SaveSections.h"

#include <iterator>

#include "game/LGD_SaveData.h"
#include "battlers/LGD_PartyInfo.h"
#include "battlers/LGD_Player.h"
#include "game/LGD_System.h"

namespace kestel {

namespace {

// Returns the addressed member of the save container as a catalog object, so each member a row
// names must convert to TCatalogObject*.
template <auto Member>
TCatalogObject* ObjectOf(TLcfgSaveData& save) {
  return &(save.*Member);
}

// The default reset: the member's own Clear.
template <auto Member>
void ClearOf(TLcfgSaveData& save) {
  (save.*Member).Clear();
}

// The actors start from the database; the party then takes the start members.
void ResetActors(TLcfgSaveData& save) { save.Actors.Reset(); }
void ResetParty(TLcfgSaveData& save) { save.Party.ResetParty(); }
// One state per common event of the database.
void ResetCommonEvents(TLcfgSaveData& save) { save.CommonEvents.Rebuild(); }
// The vehicles wait at their start positions; the player is on no map until the game places it.
template <auto Member>
void ResetVehicle(TLcfgSaveData& save) {
  (save.*Member).Reset();
}
void ResetTeleport(TLcfgSaveData& save) { save.Teleport.Reset(); }
// No map is loaded: its events go with the view and the overrides.
void ResetMap(TLcfgSaveData& save) {
  save.Map.Reset();
  save.Map.Events.Clear();
  save.Map.SavedMapEditCount.reset();
}

// Rows run in file order. The Party section binds the Player member and PartyInfo binds the Party
// member. A trailing true marks the four rows whose field table belongs to the item type (for
// example TLcfgPictureItem) rather than to the class the row names.
constexpr TSaveSectionRow kSections[] = {
    {ssHeader, "Header", "TLcfgSaveHeader", &TLcfgSaveHeader::kSchema, ObjectOf<&TLcfgSaveData::Header>,
     ClearOf<&TLcfgSaveData::Header>},
    {ssSystem, "System", "TLcfgSystem", &TLcfgSystem::kSchema, ObjectOf<&TLcfgSaveData::System>,
     ClearOf<&TLcfgSaveData::System>},
    {ssScreen, "Screen", "TLcfgScreen", &TLcfgScreen::kSchema, ObjectOf<&TLcfgSaveData::Screen>,
     ClearOf<&TLcfgSaveData::Screen>},
    {ssPicture, "Pictures", "TLcfgPicture", &TLcfgPictureItem::kSchema, ObjectOf<&TLcfgSaveData::Pictures>,
     ClearOf<&TLcfgSaveData::Pictures>, true},
    {ssParty, "Party", "TLcfgParty", &TLcfgParty::kSchema, ObjectOf<&TLcfgSaveData::Player>,
     ClearOf<&TLcfgSaveData::Player>},
    {ssBoat, "Boat", "TLcfgShip", &TLcfgShip::kSchema, ObjectOf<&TLcfgSaveData::Boat>,
     ResetVehicle<&TLcfgSaveData::Boat>},
    {ssShip, "Ship", "TLcfgShip", &TLcfgShip::kSchema, ObjectOf<&TLcfgSaveData::Ship>,
     ResetVehicle<&TLcfgSaveData::Ship>},
    {ssAirship, "Airship", "TLcfgShip", &TLcfgShip::kSchema, ObjectOf<&TLcfgSaveData::Airship>,
     ResetVehicle<&TLcfgSaveData::Airship>},
    {ssActors, "Actors", "TLcfgPlayer", &TLcfgPlayerItem::kSchema, ObjectOf<&TLcfgSaveData::Actors>,
     ResetActors, true},
    {ssPartyInfo, "PartyInfo", "TLcfgPartyInfo", &TLcfgPartyInfo::kSchema,
     ObjectOf<&TLcfgSaveData::Party>, ResetParty},
    {ssTeleport, "Teleport", "TLcfgTeleport", &TLcfgTeleportItem::kSchema, ObjectOf<&TLcfgSaveData::Teleport>,
     ResetTeleport, true},
    {ssMap, "Map", "TLcfgMap", &TLcfgMap::kSchema, ObjectOf<&TLcfgSaveData::Map>, ResetMap},
    {ssPanorama, "Panorama", "TLcfgPanorama", &TLcfgPanorama::kSchema, ObjectOf<&TLcfgSaveData::Panorama>,
     ClearOf<&TLcfgSaveData::Panorama>},
    {ssScripter, "Scripter", "TLcfgScripter", &TLcfgBaseScripter::kSchema, ObjectOf<&TLcfgSaveData::Scripter>,
     ClearOf<&TLcfgSaveData::Scripter>},
    {ssCommonEvents, "CommonEvents", "TLcfgCommonEvent", &TLcfgCommonEventItem::kSchema,
     ObjectOf<&TLcfgSaveData::CommonEvents>, ResetCommonEvents, true},
};
// Adding or dropping a section without changing the file format's count fails here at compile
// time.
static_assert(std::size(kSections) == TLcfSaveFile::kSectionCount);

}  // namespace

std::span<const TSaveSectionRow> SaveSections() { return kSections; }

// A linear search over the fifteen rows, comparing the raw id with each row's enum id.
const TSaveSectionRow* FindSaveSection(uint32_t id) {
  for (const TSaveSectionRow& row : kSections)
    if (row.Id == id) return &row;
  // Any id that no row carries, including one read from a damaged file, gives null.
  return nullptr;
}

}  // namespace kestel
