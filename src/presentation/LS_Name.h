// The name entry scene.
#pragma once

#include "shell/LS_Base.h"

namespace kestel {

class TLcfNameScene : public TLcfScene {
public:
  using TLcfScene::TLcfScene;
  void Reset() override;
  void Draw() override;
  void Step() override;

};

}  // namespace kestel
