// TGameContext: what scenes use of the program-wide objects. The root owns those objects and
// hands each scene this context, so scenes depend on the state and rendering units they drive
// and never on the root itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Random.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "game/LGD_SaveData.h"
#include "kit/Melvane.h"
#include "presentation/MessagePool.h"
#include "presentation/MessageWindow.h"
#include "presentation/UiContext.h"
#include "shell/HelperUtils.h"
#include "shell/StartupFlags.h"

namespace kestel {

class TLcfScene;

// What the menu's teleport and escape skills ask of the world: the teleport list and moving the
// party. The world's teleport list answers it once it exists; until then the root leaves it
// out, and the battlers' rules keep those skills unusable.
class TLcfTravelTargets {
public:
  virtual ~TLcfTravelTargets() = default;
  // The map names of the teleport targets after the escape target, in list order.
  virtual std::vector<std::string> TeleportNames() const = 0;
  // Moves the party to teleport target `index` (0 = the first after the escape target) or to the
  // escape target; the field then rebuilds the map.
  virtual void Teleport(int index) = 0;
  virtual void Escape() = 0;
};

struct TGameContext : TUiContext {
  TMelvane& Audio;
  Random& Rng;
  const TResourceFinder& Resources;
  TStartupFlags& Mode;
  TLcfgSaveData& SaveData;
  const std::unique_ptr<TLcfMapIndex>& MapTree;
  const std::unique_ptr<TLcfMap>& Map;
  const std::unique_ptr<TLcfMessagePool>& MessagePool;
  // The one message window; the field and the battle update and draw it.
  const std::unique_ptr<TLcfMessageWindow>& MessageWindow;
  // The scene with this number, or null (see TSceneId).
  std::function<TLcfScene*(int)> Scene;
  // Closes the main window: the game loop ends.
  std::function<void()> Close;
  // The map's events choose their pages again (a switch, an item or the party changed). Empty
  // until the map runtime is wired in.
  std::function<void()> RefreshMapEvents = {};
  // Null until the world's teleport list is wired in.
  TLcfTravelTargets* Travel = nullptr;
};

}  // namespace kestel
