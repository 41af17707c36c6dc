// TLcfPlaceholderScene: stands in the scene table for every scene whose screens are not built
// yet. It draws nothing and stays current, so the loop keeps its pace and the soft reset still
// reaches the title.
#pragma once

#include "shell/LS_Base.h"

namespace kestel {

class TLcfPlaceholderScene : public TLcfScene {
public:
  using TLcfScene::TLcfScene;
  void Draw() override {}
  void Step() override {}
};

}  // namespace kestel
