/*
 * Resolves a character code to the current map's player, to a vehicle standing on the player's
 * map, or to a map event. It hands back one shared target that passes screen position and flash
 * requests on to that character. Each lookup repoints the shared target, so an earlier answer then
 * refers to the new character.
 */
#include "world/MapScreenTargets.h"

#include "world/LGD_Map.h"

namespace kestel {

TScreenTarget* TMapScreenTargets::FindScreenTarget(int code) {
  TLcfgCharacter* found = nullptr;
  if (code == ccPlayer) {
    found = map_.Player;
  } else if (code >= ccBoat && code <= ccAirship) {
    // The codes 10002 to 10004 become the vehicle indices 0 to 2.
    TLcfgCharacter* vehicle = map_.Vehicles[static_cast<size_t>(code - ccBoat)];
    // A vehicle on another map, or no player at all, gives nullptr.
    if (vehicle && map_.Player && vehicle->MapId == map_.Player->MapId) found = vehicle;
  } else {
    found = map_.Events.Find(code);
  }
  target_.Character = found;
  return found ? &target_ : nullptr;
}

int TMapScreenTargets::TCharacterTarget::ScreenX() const { return Character->ScreenX(); }
int TMapScreenTargets::TCharacterTarget::ScreenY() const { return Character->ScreenY(); }

void TMapScreenTargets::TCharacterTarget::SetFlash(int red, int green, int blue, int strength,
                                                   int frames) {
  Character->SetFlash(red, green, blue, strength, frames);
}

}  // namespace kestel
