// What the battle's rules need from the scene that shows them: its waits, which run whole
// frames (input, update, drawing), and the four lines of the battle message window. The battle
// scene answers it; the rules' tests answer it with a log of lines and no frames.
#pragma once

#include <string>

#include "battlers/LGD_Unit.h"

namespace kestel {

class TLcfgMonster;
class TLcfgPartyInfo;
class TLcfgPlayer;
class TLcfgScreen;
class TLcfgSystem;

class TBattleStage {
public:
  static constexpr int kLines = 4;

  virtual ~TBattleStage() = default;
  // Up to `max` frames; from frame `min` on the decision key or Shift ends it early.
  virtual void Wait(int min, int max) = 0;
  // Frames until the monster list's animation has stopped.
  virtual void WaitAnimation() = 0;
  // Clears lines `from`..3 of the battle message window.
  virtual void ClearLines(int from) = 0;
  virtual void SetLine(int line, const std::string& text) = 0;
};

// The game objects a battle works on.
struct TBattleParts {
  TLcfgSystem& System;
  TLcfgPartyInfo& Party;
  TLcfgPlayer& Actors;
  TLcfgMonster& Monsters;
  TLcfgScreen& Screen;
  // The database and the random stream, as the battlers read them.
  TLcfgBattlerWorld& World;
};

}  // namespace kestel
