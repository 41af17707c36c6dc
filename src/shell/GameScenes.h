// Scene IDs as stored in the game-wide SceneId byte, and their order in the scene table.
#pragma once

#include <cstdint>

namespace kestel {

enum TSceneId : uint8_t {
  sidField = 0,
  sidMenu = 1,
  sidBattle = 2,
  sidShop = 3,
  sidName = 4,
  sidSaveFile = 5,
  sidTitle = 6,
  sidGameOver = 7,
  sidDebug = 8,
};

inline constexpr int kSceneCount = 9;

}  // namespace kestel
