// The field scene: runs and draws the current map, its characters and events.
#pragma once

#include "shell/LS_Base.h"

namespace kestel {

class TLcfFieldScene : public TLcfScene {
public:
  using TLcfScene::TLcfScene;
  void Reset() override;
  void Draw() override;
  void Step() override;

  // Set in the frame in which the message window is one step before the end of its closing
  // animation, so that frame is drawn even when the loop is late; cleared by Draw.
  bool MustDraw = false;
};

}  // namespace kestel
