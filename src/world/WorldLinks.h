// What the map and its characters ask of objects that live elsewhere: the map interpreter's
// state for triggers and movement, and the things that follow the view when it scrolls. The
// root wires the real objects in; a test gives small stand-ins. A missing link reads as an idle
// interpreter and nobody to tell.
#pragma once

namespace kestel {

// The map interpreter as the characters see it.
class TMapScriptState {
public:
  virtual ~TMapScriptState() = default;
  virtual bool MapInterpreterIdle() const = 0;
};

enum class TScrollAxis { Horizontal, Vertical };

// Told after the view moved, with the distance asked for (1/16 pixel, signed: right and down
// positive) even when the map edge shortened the move: the panorama, the pictures and the
// screen effects, in this order.
class TScrollFollower {
public:
  virtual ~TScrollFollower() = default;
  virtual void ViewScrolled(TScrollAxis axis, int amount) = 0;
};

}  // namespace kestel
