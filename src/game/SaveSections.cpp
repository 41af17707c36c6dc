#include "game/SaveSections.h"

#include <iterator>

#include "game/LGD_SaveData.h"
#include "game/LGD_System.h"

namespace kestel {

namespace {

template <auto Member>
TCatalogObject* ObjectOf(TLcfgSaveData& save) {
  return &(save.*Member);
}

constexpr TSaveSectionRow kSections[] = {
    {ssHeader, "Header", "TLcfgSaveHeader", &TLcfgSaveHeader::kSchema, ObjectOf<&TLcfgSaveData::Header>},
    {ssSystem, "System", "TLcfgSystem", &TLcfgSystem::kSchema, ObjectOf<&TLcfgSaveData::System>},
    {ssScreen, "Screen", "TLcfgScreen", nullptr, nullptr},
    {ssPicture, "Pictures", "TLcfgPicture", nullptr, nullptr},
    {ssParty, "Party", "TLcfgParty", nullptr, nullptr},
    {ssBoat, "Boat", "TLcfgShip", nullptr, nullptr},
    {ssShip, "Ship", "TLcfgShip", nullptr, nullptr},
    {ssAirship, "Airship", "TLcfgShip", nullptr, nullptr},
    {ssActors, "Actors", "TLcfgPlayer", nullptr, nullptr},
    {ssPartyInfo, "PartyInfo", "TLcfgPartyInfo", nullptr, nullptr},
    {ssTeleport, "Teleport", "TLcfgTeleport", nullptr, nullptr},
    {ssMap, "Map", "TLcfgMap", nullptr, nullptr},
    {ssPanorama, "Panorama", "TLcfgPanorama", nullptr, nullptr},
    {ssScripter, "Scripter", "TLcfgScripter", nullptr, nullptr},
    {ssCommonEvents, "CommonEvents", "TLcfgCommonEvent", nullptr, nullptr},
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
