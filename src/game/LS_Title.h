// TLcfTitleScene (scene 6): where every run and every soft reset starts. On the first entry of a
// run it shows the program's three logos, then the game's title picture with the title music and
// a window of three commands: new game, continue (offered only when a save exists), shut down.
// The load screen's cancel comes back here directly, without the first-entry fade.
#pragma once

#include "kit/VeliskSheet.h"
#include "presentation/GameWindows.h"
#include "shell/LS_Base.h"

namespace kestel {

class TLcfTitleScene : public TLcfScene {
public:
  // Commands of the window, in its order.
  enum TCommand { tcNewGame = 0, tcContinue = 1, tcShutDown = 2 };

  explicit TLcfTitleScene(TGameContext& game);
  void Reset() override;
  void Draw() override;
  void Step() override;

  // The command window's width: room for the longest of the three vocabulary words.
  int CommandWidth() const;

  // True after construction or Reset, false once the scene has been left normally.
  bool FirstTime = true;
  // Whether a slot holds a save; continue is greyed and refused otherwise.
  bool SaveExists = false;
  // The logo on show, then the title picture.
  TVeliskSheet Sheet;
  TLcfWindow CommandWindow;

private:
  void Enter();
  void ShowLogos();
  void Leave();
  bool AnySaveExists();
  void LoadTitlePicture();

  // The sheet holds a picture to draw (it stays empty for an empty title name).
  bool sheetLoaded_ = false;
};

}  // namespace kestel
