#include "game/SaveSections.h"

#include <iterator>

#include "game/LGD_SaveData.h"
#include "battlers/LGD_PartyInfo.h"
#include "battlers/LGD_Player.h"
#include "game/LGD_System.h"

namespace kestel {

namespace {

template <auto Member>
TCatalogObject* ObjectOf(TLcfgSaveData& save) {
  return &(save.*Member);
}

template <auto Member>
void ClearOf(TLcfgSaveData& save) {
  (save.*Member).Clear();
}

// The actors start from the database; the party then takes the start members.
void ResetActors(TLcfgSaveData& save) { save.Actors.Reset(); }
void ResetParty(TLcfgSaveData& save) { save.Party.ResetParty(); }

constexpr TSaveSectionRow kSections[] = {
    {ssHeader, "Header", "TLcfgSaveHeader", &TLcfgSaveHeader::kSchema, ObjectOf<&TLcfgSaveData::Header>,
     ClearOf<&TLcfgSaveData::Header>},
    {ssSystem, "System", "TLcfgSystem", &TLcfgSystem::kSchema, ObjectOf<&TLcfgSaveData::System>,
     ClearOf<&TLcfgSaveData::System>},
    {ssScreen, "Screen", "TLcfgScreen", &TLcfgScreen::kSchema, ObjectOf<&TLcfgSaveData::Screen>,
     ClearOf<&TLcfgSaveData::Screen>},
    {ssPicture, "Pictures", "TLcfgPicture", &TLcfgPictureItem::kSchema, ObjectOf<&TLcfgSaveData::Pictures>,
     ClearOf<&TLcfgSaveData::Pictures>, true},
    {ssParty, "Party", "TLcfgParty", nullptr, nullptr, nullptr},
    {ssBoat, "Boat", "TLcfgShip", nullptr, nullptr, nullptr},
    {ssShip, "Ship", "TLcfgShip", nullptr, nullptr, nullptr},
    {ssAirship, "Airship", "TLcfgShip", nullptr, nullptr, nullptr},
    {ssActors, "Actors", "TLcfgPlayer", &TLcfgPlayerItem::kSchema, ObjectOf<&TLcfgSaveData::Actors>,
     ResetActors, true},
    {ssPartyInfo, "PartyInfo", "TLcfgPartyInfo", &TLcfgPartyInfo::kSchema,
     ObjectOf<&TLcfgSaveData::Party>, ResetParty},
    {ssTeleport, "Teleport", "TLcfgTeleport", nullptr, nullptr, nullptr},
    {ssMap, "Map", "TLcfgMap", nullptr, nullptr, nullptr},
    {ssPanorama, "Panorama", "TLcfgPanorama", &TLcfgPanorama::kSchema, ObjectOf<&TLcfgSaveData::Panorama>,
     ClearOf<&TLcfgSaveData::Panorama>},
    {ssScripter, "Scripter", "TLcfgScripter", nullptr, nullptr, nullptr},
    {ssCommonEvents, "CommonEvents", "TLcfgCommonEvent", nullptr, nullptr, nullptr},
};
static_assert(std::size(kSections) == TLcfSaveFile::kSectionCount);

}  // namespace

std::span<const TSaveSectionRow> SaveSections() { return kSections; }

const TSaveSectionRow* FindSaveSection(uint32_t id) {
  for (const TSaveSectionRow& row : kSections)
    if (row.Id == id) return &row;
  return nullptr;
}

}  // namespace kestel
