#include "shell/LS_Base.h"

#include "shell/GameMain.h"

namespace kestel {

TLcfScene::TLcfScene(TFormLcfGameMain& game) : Game(game) {}

void TLcfScene::Reset() {
  BeforeBoard.Clear();
  AfterBoard.Clear();
}

void TLcfScene::DrawFrame() {
  TVeliskDraw& draw = Game.Draw;
  if (draw.Lag() < draw.MaxLag() / 2) {
    Draw();
    draw.Present();
  }
  draw.WaitFrame();
}

}  // namespace kestel
