// The game-over scene.
#pragma once

#include "shell/LS_Base.h"

namespace kestel {

class TLcfGameOverScene : public TLcfScene {
public:
  using TLcfScene::TLcfScene;
  void Reset() override;
  void Draw() override;
  void Step() override;

};

}  // namespace kestel
