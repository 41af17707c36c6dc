#include "game/LS_GameOver.h"

#include "shell/GameContext.h"

namespace kestel {

void TLcfGameOverScene::Reset() {
  TLcfScene::Reset();
  Entered = false;
  Sheet.Clear();
}

void TLcfGameOverScene::Step() {
  if (!Entered) {
    Sheet.SetSize(320, 240);
    Sheet.Clear();
    // An empty name leaves the sheet cleared: a black screen.
    const std::string& name = Game.Database->System.GameOverName;
    if (!name.empty())
      Sheet.LoadFromFile(Game.Resources.RequireResourceFile(name, "GameOver", TResourceKind::Images), true);
    Entered = true;
    FadeIn(1);  // 100 frames from black; keys pressed meanwhile are dropped when it ends
  }
  if (!(Game.Input->Pressed() & (ibDecision | ibCancel))) return;
  FadeOut(1);
  Reset();
  Game.Draw.RequestReset();
}

void TLcfGameOverScene::Draw() {
  if (!Entered) return;
  TVeliskBoard* board = Game.Draw.Board();
  if (!board) return;
  board->FillColor(board->BoundsRect(), 0);
  board->DrawSheet(0, 0, Sheet.BoundsRect(), Sheet);
}

}  // namespace kestel
