/*
 * Implements the scene base's blocking effects. Each loops a fixed number of frames, then draws
 * and presents a final frame and flushes input. ShowScreen and EraseScreen capture the old and new
 * pictures into BeforeBoard and AfterBoard. RunTransition then makes an instant copy, a fade, a
 * cross-fade, or a TTransition run over kTransitionFrames frames.
 */
#include "shell/LS_Base.h"

#include <algorithm>
#include <cmath>

#include "shell/GameContext.h"
#include "shell/Transitions.h"

namespace kestel {

namespace {

// Truncates a brightness that may have run far past its limit (a huge fade step).
int TruncBrightness(double r, int low, int high) {
  // Clamping in double before the cast keeps a value beyond int range from overflowing.
  return static_cast<int>(std::clamp(std::trunc(r), double(low), double(high)));
}

}  // namespace

TLcfScene::TLcfScene(TGameContext& game) : Game(game) {}

void TLcfScene::Reset() {
  BeforeBoard.Clear();
  AfterBoard.Clear();
}

void TLcfScene::DrawFrame() {
  TVeliskDraw& draw = Game.Draw;
  // A late frame skips drawing but still waits, so every effect keeps its frame count.
  if (draw.DrawDue()) {
    Draw();
    draw.Present();
  }
  draw.WaitFrame();
}

void TLcfScene::ClearInput() {
  if (Game.Input) Game.Input->FlushInput();
}

void TLcfScene::FadeIn(double step) {
  if (TVeliskBoard* screen = Game.Draw.Board()) {
    double r = screen->Brightness;
    // A step that is not positive would never arrive: such a fade ends at once.
    if (!(step > 0)) screen->Brightness = std::max(screen->Brightness, 100);
    while (screen->Brightness < 100) {
      // r stays a double so fractional steps add up. From 0 with step 3, r reaches 102 on the 34th
      // frame, which clamps to 100 and ends the loop.
      r += step;
      screen->Brightness = TruncBrightness(r, 0, 100);
      DrawFrame();
    }
  }
  Draw();
  Game.Draw.Present();
  ClearInput();
}

void TLcfScene::FadeOut(double step) {
  if (TVeliskBoard* screen = Game.Draw.Board()) {
    double r = screen->Brightness;
    if (!(step > 0)) screen->Brightness = std::min(screen->Brightness, 0);
    while (screen->Brightness > 0) {
      r -= step;
      // From 100 with step 10 the brightness goes 90, 80 and so on down to 0, taking 10 frames.
      screen->Brightness = TruncBrightness(r, 0, screen->Brightness);
      DrawFrame();
    }
  }
  Draw();
  Game.Draw.Present();
  ClearInput();
}

void TLcfScene::CrossFade() {
  TVeliskDraw& draw = Game.Draw;
  for (int i = 0; i < kTransitionFrames; ++i) {
    if (draw.DrawDue()) {
      if (TVeliskBoard* screen = draw.Board()) CrossFadeBoards(*screen, BeforeBoard, AfterBoard, i);
      draw.Present();
    }
    draw.WaitFrame();
  }
  ClearInput();
}

void TLcfScene::Flash() {
  TVeliskBoard* screen = Game.Draw.Board();
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 10; ++i) {
      // Each pass ramps brightness from 200 down to 110 over 10 frames; two passes make the 20
      // frames.
      if (screen) screen->Brightness = 200 - 10 * i;
      DrawFrame();
    }
  }
  if (screen) screen->Brightness = 100;
  Draw();
  Game.Draw.Present();
  ClearInput();
}

void TLcfScene::ShowScreen(int transition) {
  TVeliskBoard* screen = Game.Draw.Board();
  if (screen) {
    // A fade keeps the current brightness so RunTransition can fade in from it.
    if (transition != ttFade) screen->Brightness = 100;
    BeforeBoard.CopyBoard(0, 0, BeforeBoard.BoundsRect(), *screen);
  }
  Draw();
  // BeforeBoard already holds the old picture and Draw has painted the new one. AfterBoard takes
  // the new picture and the screen gets the old one back, so the transition starts from what was
  // shown.
  if (screen) {
    AfterBoard.CopyBoard(0, 0, AfterBoard.BoundsRect(), *screen);
    screen->CopyBoard(0, 0, screen->BoundsRect(), BeforeBoard);
  }
  RunTransition(true, transition);
  ClearInput();
}

void TLcfScene::EraseScreen(int transition) {
  Draw();
  if (TVeliskBoard* screen = Game.Draw.Board())
    BeforeBoard.CopyBoard(0, 0, BeforeBoard.BoundsRect(), *screen);
  AfterBoard.Clear();
  RunTransition(false, transition);
  // Brightness 0 after every erase lets a later fade ShowScreen fade in rather than cross-fade.
  if (TVeliskBoard* screen = Game.Draw.Board()) screen->Brightness = 0;
  Draw();
  ClearInput();
}

void TLcfScene::RunTransition(bool showing, int transition) {
  TVeliskDraw& draw = Game.Draw;
  if (transition == ttInstant) {
    if (TVeliskBoard* screen = draw.Board())
      screen->CopyBoard(0, 0, AfterBoard.BoundsRect(), AfterBoard);
    draw.Present();
    return;
  }
  if (transition == ttFade) {
    if (!showing) FadeOut(3);
    else if (draw.Board() && draw.Board()->Brightness < 100) FadeIn(3);
    else CrossFade();
    return;
  }
  int focusX = 160, focusY = 120;
  // Only a zoom while the field is current closes on the player; otherwise it closes on the screen
  // centre.
  if (transition == ttZoom && Game.System.SceneId == sidField) PlayerScreenPosition(focusX, focusY);
  TTransition run(transition, showing, Game.Rng, focusX, focusY);
  for (int i = 0; i < kTransitionFrames; ++i) {
    TVeliskBoard* screen = draw.Board();
    // Advance runs on every frame, even ones not drawn, so the transition's progress does not
    // depend on which frames are drawn.
    if (screen) run.Advance(i, *screen, BeforeBoard, AfterBoard);
    if (draw.DrawDue()) {
      if (screen) run.Render(i, *screen, BeforeBoard, AfterBoard);
      draw.Present();
    }
    draw.WaitFrame();
  }
}

}  // namespace kestel
