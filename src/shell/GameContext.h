// TGameContext: what scenes use of the program-wide objects. The root owns those objects and
// hands each scene this context, so scenes depend on the state and rendering units they drive
// and never on the root itself.
#pragma once

#include <functional>
#include <memory>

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
};

}  // namespace kestel
