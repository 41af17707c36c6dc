// The title scene: logos, title picture and the new game / continue / shut down commands.
#pragma once

#include "shell/LS_Base.h"

namespace kestel {

class TLcfTitleScene : public TLcfScene {
public:
  using TLcfScene::TLcfScene;
  void Reset() override;
  void Draw() override;
  void Step() override;

};

}  // namespace kestel
