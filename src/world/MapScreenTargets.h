// The characters of the current map as the screen effects find them by character code: a battle
// animation shown on the map is drawn at its target and flashes it. The root hands one to the
// screen state.
#pragma once

#include "presentation/ScreenTarget.h"

namespace kestel {

class TLcfgCharacter;
class TLcfgMap;

// Character codes of the player and the vehicles; any other code is a map event ID.
enum TCharacterCode { ccPlayer = 10001, ccBoat = 10002, ccShip = 10003, ccAirship = 10004 };

class TMapScreenTargets : public TScreenTargets {
public:
  explicit TMapScreenTargets(TLcfgMap& map) : map_(map) {}

  // The player, a vehicle on the player's map, or an event of the map; nullptr otherwise. The
  // answer stays valid until the next call.
  TScreenTarget* FindScreenTarget(int code) override;

private:
  class TCharacterTarget : public TScreenTarget {
  public:
    int ScreenX() const override;
    int ScreenY() const override;
    void SetFlash(int red, int green, int blue, int strength, int frames) override;
    TLcfgCharacter* Character = nullptr;
  };

  TLcfgMap& map_;
  TCharacterTarget target_;
};

}  // namespace kestel
