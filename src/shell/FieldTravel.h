// TFieldTravel: the menu's teleport and escape skills as the world carries them out. The menu
// asks it for the teleport list's names and to move the party; the move goes through the
// teleport list, then the field scene brings the map's events up to date. The root makes one
// and hands it to the scenes as TGameContext::Travel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/GameContext.h"

namespace kestel {

class TLcfFieldScene;
class TLcfMapIndex;
class TLcfgSaveData;
class TLcfgTeleportItem;

class TFieldTravel : public TLcfTravelTargets {
public:
  // `field` may be null (a root without one): the events are then not updated after the move.
  TFieldTravel(TLcfgSaveData& save, const std::unique_ptr<TLcfMapIndex>& mapTree, TLcfFieldScene* field)
      : save_(save), mapTree_(mapTree), field_(field) {}

  std::vector<std::string> TeleportNames() const override;
  // Nothing for an index without a target.
  void Teleport(int index) override;
  void Escape() override;

private:
  void Go(const TLcfgTeleportItem& entry);

  TLcfgSaveData& save_;
  const std::unique_ptr<TLcfMapIndex>& mapTree_;
  TLcfFieldScene* field_;
};

}  // namespace kestel
