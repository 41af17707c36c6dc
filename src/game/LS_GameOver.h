// TLcfGameOverScene (scene 7): the game-over picture after a defeat or an event that ended the
// game. It waits for decision or cancel and then restarts the program at the title through the
// soft reset. Whoever switches here has already played the game-over music and faded out.
#pragma once

#include "kit/VeliskSheet.h"
#include "shell/LS_Base.h"

namespace kestel {

class TLcfGameOverScene : public TLcfScene {
public:
  using TLcfScene::TLcfScene;
  void Reset() override;
  void Draw() override;
  void Step() override;

  TVeliskSheet Sheet;
};

}  // namespace kestel
