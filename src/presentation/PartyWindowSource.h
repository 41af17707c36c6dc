// TLcfPartyWindowSource: what the gold, item and skill windows show, answered from the real
// party and actors. The windows read the party through TLcfPartySource so their own tests can
// hand them a stand-in; the game hands them this.
#pragma once

#include "battlers/LGD_PartyInfo.h"
#include "battlers/LGD_Player.h"
#include "presentation/GameWindows.h"

namespace kestel {

class TLcfPartyWindowSource : public TLcfPartySource {
public:
  TLcfPartyWindowSource(const TLcfgPartyInfo& party, const TLcfgPlayer& actors)
      : party_(party), actors_(actors) {}

  int32_t Gold() const override { return party_.Gold; }
  std::vector<std::pair<int, int>> HeldItems() const override;
  bool CanUseItem(int itemId, int actorId) const override;
  TLcfActorStatus ActorStatus(int actorId) const override;
  std::vector<int> Skills(int actorId) const override;
  bool CanUseSkill(int actorId, int skillId) const override;

private:
  const TLcfgPartyInfo& party_;
  const TLcfgPlayer& actors_;
};

}  // namespace kestel
