// The teleport and escape skills' moves through the teleport list and the field scene.
#include "shell/FieldTravel.h"

#include "data/LD_MapTree.h"
#include "game/LGD_SaveData.h"
#include "world/LS_Field.h"

namespace kestel {

std::vector<std::string> TFieldTravel::TeleportNames() const {
  const TLcfgTeleport& list = save_.Teleport;
  std::vector<std::string> names;
  // Starts at 1 because entry 0 is the escape target, so name i belongs to Teleport(i), which
  // reads entry i + 1.
  for (int i = 1; i < list.Count(); ++i) {
    const TLcfMapIndexItem* entry = mapTree_ ? mapTree_->Find(list.EntryAt(i)->MapId) : nullptr;
    // An unknown map, or no map tree yet, still adds an empty name, so each position keeps
    // matching its index.
    names.push_back(entry ? entry->Name : std::string());
  }
  return names;
}

void TFieldTravel::Teleport(int index) {
  if (index < 0) return;
  if (const TLcfgTeleportItem* entry = save_.Teleport.EntryAt(index + 1)) Go(*entry);
}

void TFieldTravel::Escape() { Go(save_.Teleport.EscapeTarget()); }

void TFieldTravel::Go(const TLcfgTeleportItem& entry) {
  TLcfgTeleport::UseTarget(entry, save_.Player);
  // The field's characters are refreshed only after UseTarget has moved the player.
  if (field_) field_->RefreshCharacters();
}

}  // namespace kestel
