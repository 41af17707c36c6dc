// What the player character asks of objects outside the world: the keys of this frame, whether
// the game runs as a test play, whether the message window is there, whether a common event is
// about to start by itself, and the battle a random encounter starts. The field scene wires the
// real objects in; a test gives a small stand-in. With no links the field is quiet: no keys, no
// test play, the window closed, nothing ready, and battles ignored.
#pragma once

#include <string>

#include "kit/MultiInput.h"

namespace kestel {

// The keys the player reads in one frame.
struct TPlayerKeys {
  int Direction = 0;  // keypad 2 down, 4 left, 6 right, 8 up; 0 none
  bool DecisionPressed = false;
  bool CancelPressed = false;
  bool ControlHeld = false;
  bool ShiftHeld = false;
};

inline TPlayerKeys KeysOf(const TMultiInput& input) {
  TPlayerKeys k;
  k.Direction = input.Direction();
  k.DecisionPressed = (input.Pressed() & ibDecision) != 0;
  k.CancelPressed = (input.Pressed() & ibCancel) != 0;
  k.ControlHeld = (input.Held() & ibControl) != 0;
  k.ShiftHeld = (input.Held() & ibShift) != 0;
  return k;
}

// A battle as the field hands it to the battle scene.
struct TBattleSetup {
  int TroopId = 0;
  std::string BackdropName;
  bool CanEscape = true;
  bool CanLose = false;  // a defeat returns to the map instead of ending the game
  bool PartyFirstStrike = false;
  // Set by the field as the battle starts: the screen showed the map (it flashed).
  bool ScreenWasVisible = false;
};

class TPartyLinks {
public:
  virtual ~TPartyLinks() = default;
  virtual TPlayerKeys Keys() const = 0;
  virtual bool TestPlay() const = 0;
  // The message window is there (opening, open or closing).
  virtual bool MessageWindowExists() const = 0;
  // A common event waits to start by itself: the map interpreter takes it first.
  virtual bool CommonEventReady() const = 0;
  // The field's StartBattle; it selects the battle scene unless the screen cannot leave.
  virtual void StartBattle(const TBattleSetup& setup) = 0;
};

}  // namespace kestel
