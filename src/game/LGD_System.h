// TLcfgSystem: the game-wide state of a game in progress (scene number, frame counter, and the
// rest of the game state that grows with the game-state work). Reset in place on a new game.
#pragma once

#include <cstdint>

namespace kestel {

class TLcfgSystem {
public:
  void Reset() {
    SceneId = 0;
    FrameCount = 0;
  }

  // Current scene (see TSceneId); other values select no scene.
  uint8_t SceneId = 0;
  // Incremented once per main-loop iteration; the clock of animations.
  int32_t FrameCount = 0;
};

}  // namespace kestel
