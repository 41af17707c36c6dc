// TLcfScene: the base of the nine scenes. Each scene has one program-wide instance owned by the
// root; the main loop calls its Step once per frame and its Draw when the frame is drawn. The
// fades and screen transitions live here too: they are blocking loops that a scene runs inside
// its Step, each frame changing the screen board or its brightness and waiting for the next
// frame slot, so every effect takes a fixed number of frames.
#pragma once

#include "kit/VeliskSheet.h"

namespace kestel {

struct TGameContext;

class TLcfScene {
public:
  explicit TLcfScene(TGameContext& game);
  virtual ~TLcfScene() = default;
  TLcfScene(const TLcfScene&) = delete;
  TLcfScene& operator=(const TLcfScene&) = delete;

  // Back to the initial state; the base clears both boards to black.
  virtual void Reset();
  // Draws the scene onto the display driver's board.
  virtual void Draw() = 0;
  // The scene's update, called once per frame while it is current.
  virtual void Step() = 0;

  // One frame inside a scene's own blocking loop: draw and present unless late, then wait.
  void DrawFrame();

  // Brightness of the screen board towards 100 (or 0) by `step` per frame, redrawing the scene
  // each frame. Step 3 takes 34 frames, 10 takes 10, 20 takes 5.
  void FadeIn(double step);
  void FadeOut(double step);
  // 41-frame blend from BeforeBoard to AfterBoard.
  void CrossFade();
  // A white flash of 20 frames.
  void Flash();
  // Makes the scene's picture appear (or disappear to black) with a transition number; every
  // erase leaves the screen at brightness 0.
  void ShowScreen(int transition);
  void EraseScreen(int transition);
  // The engine behind the two above; leaves pending key presses to its callers.
  void RunTransition(bool showing, int transition);

  // The pictures before and after a transition.
  TVeliskBoard BeforeBoard{320, 240};
  TVeliskBoard AfterBoard{320, 240};
  // Whether the scene's entry step has run.
  bool Entered = false;
  // Set by the field in the frame in which the message window is one step before the end of
  // its closing animation, so that frame is drawn even when the loop is late; cleared by Draw.
  bool MustDraw = false;

protected:
  // The player character's screen position, the point a zoom transition closes on while the
  // field is the current scene; the screen centre until the player exists.
  // FIXME: read the player's position once the map characters exist.
  virtual void PlayerScreenPosition(int& x, int& y) const {
    x = 160;
    y = 120;
  }
  // Drops the key presses made during an effect so they do not act afterwards.
  void ClearInput();

  TGameContext& Game;
};

}  // namespace kestel
