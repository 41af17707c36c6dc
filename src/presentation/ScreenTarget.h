// The characters the screen effects ask about: a battle animation shown on the map is drawn at
// its target's screen position and flashes the target. The map runtime answers for its player,
// vehicles and events; tests hand in a double.
#pragma once

namespace kestel {

// One character on the map, as the screen effects see it.
class TScreenTarget {
public:
  virtual ~TScreenTarget() = default;
  // Screen pixels of the character's anchor: its horizontal centre and the bottom of its cell.
  virtual int ScreenX() const = 0;
  virtual int ScreenY() const = 0;
  // A sprite flash: colour 0-31, strength 0-31, lasting `frames` frames (0: this frame only).
  virtual void SetFlash(int red, int green, int blue, int strength, int frames) = 0;
};

// Character codes as event commands give them: 10001 the player, 10002-10004 the vehicles, any
// other value a map event ID.
class TScreenTargets {
public:
  virtual ~TScreenTargets() = default;
  // The character with `code` on the current map, or nullptr when there is none.
  virtual TScreenTarget* FindScreenTarget(int code) = 0;
};

}  // namespace kestel
