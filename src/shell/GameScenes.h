// The scene table: one row per scene number, saying how the root makes that scene. Adding a
// scene means one row here; numbers without a built scene get the placeholder.
#pragma once

#include <memory>
#include <span>

#include "game/LGD_System.h"

namespace kestel {

class TLcfScene;
struct TGameContext;

struct TSceneRow {
  TSceneId Id;
  std::unique_ptr<TLcfScene> (*Make)(TGameContext& game);
  // The soft reset leaves this scene as it is (the debug scene keeps its place).
  bool KeptOnReset = false;
};

// Rows in scene-number order, one for each of the kSceneCount numbers.
std::span<const TSceneRow> SceneRows();

}  // namespace kestel
