// TLcfScene: the base of the nine scenes. Each scene has one program-wide instance owned by the
// root; the main loop calls its Step once per frame and its Draw when the frame is drawn.
#pragma once

#include "kit/VeliskSheet.h"

namespace kestel {

class TFormLcfGameMain;

class TLcfScene {
public:
  explicit TLcfScene(TFormLcfGameMain& game);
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

  // The pictures before and after a transition.
  TVeliskBoard BeforeBoard{320, 240};
  TVeliskBoard AfterBoard{320, 240};
  // Whether the scene's entry step has run.
  bool Entered = false;

protected:
  TFormLcfGameMain& Game;
};

}  // namespace kestel
