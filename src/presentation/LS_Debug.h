// The debug scene of test play: switches and variables.
#pragma once

#include "shell/LS_Base.h"

namespace kestel {

class TLcfDebugScene : public TLcfScene {
public:
  using TLcfScene::TLcfScene;
  void Reset() override;
  void Draw() override;
  void Step() override;

};

}  // namespace kestel
