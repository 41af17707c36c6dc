// TLcfPlaceholderScene: stands in the scene table for a scene whose screens are not built yet.
// It hands control straight back to the field (with the map's music again, as a battle would
// leave it), so a player is never left on a black screen; a battle test ends at once.
#pragma once

#include "shell/GameContext.h"
#include "shell/LS_Base.h"

namespace kestel {

class TLcfPlaceholderScene : public TLcfScene {
public:
  using TLcfScene::TLcfScene;
  void Draw() override {}
  void Step() override {
    if (Game.System.SceneId == sidBattle) Game.System.PlayMusic(Game.System.BattleReturnMusic);
    Game.System.SceneId = sidField;
  }
};

}  // namespace kestel
