// TUiContext: what windows use of the program-wide objects: the board to draw on, the window
// skin, the input, the database and the game-wide state (sounds, the current scene). The root
// fills one for the whole run; windows keep a reference instead of reaching for the root.
#pragma once

#include <memory>

#include "data/DataBaseObj.h"
#include "game/LGD_System.h"
#include "kit/MultiInput.h"
#include "kit/VeliskDraw.h"
#include "presentation/GR_System.h"

namespace kestel {

struct TUiContext {
  TVeliskDraw& Draw;
  TLcfSystemGraphic& SystemGraphic;
  TLcfgSystem& System;
  // Made by the root at FormShow; empty before.
  const std::unique_ptr<TMultiInput>& Input;
  const std::unique_ptr<TLcfGameDatabase>& Database;
};

}  // namespace kestel
