// TLcfFieldScene: the scene that shows the current map and runs the world. Every frame it moves
// the characters, the parallel common events, the message window, the timer, the screen effects
// and the map interpreter on, carries out a requested transfer, and draws the map with its
// characters in layer order. It also starts battles, rests at inns and notices a party that can
// no longer act.
//
// It is what the player character, the interpreter and the message window ask for the keys,
// the inn's rest, the battle a random encounter starts and the player's place on the screen.
#pragma once

#include "interpreter/ScriptContext.h"
#include "shell/LS_Base.h"
#include "world/PartyLinks.h"

namespace kestel {

class TLcfMessageWindow;

class TLcfFieldScene : public TLcfScene, public TPartyLinks, public TFieldSceneHooks {
public:
  explicit TLcfFieldScene(TGameContext& game);

  // Clears the entered mark, the pending transfer and the forced draw.
  void Reset() override;
  void Step() override { UpdateFrame(); }
  void Draw() override;

  void UpdateFrame();
  void RequestTeleport(int mapId, int x, int y) override;
  void PerformTeleport() override;
  // Starts the battle Game.SaveData.Battle describes.
  void StartBattle();
  void InnRest() override;
  void CheckAllDead() override;
  // Clears every event's updated mark, gives every common event its parallel step and updates
  // every map event once.
  void RefreshCharacters();

  // What the player character asks.
  TPlayerKeys Keys() const override;
  bool TestPlay() const override;
  bool MessageWindowExists() const override;
  bool CommonEventReady() const override;
  void StartBattle(const TBattleSetup& setup) override;
  // What the interpreter asks.
  bool VehicleInTransition() const override;
  void FieldEraseScreen(int transition) override { EraseScreen(transition); }
  void FieldShowScreen(int transition) override { ShowScreen(transition); }

  bool TeleportPending = false;
  int TargetMap = 0, TargetX = 0, TargetY = 0;

protected:
  void PlayerScreenPosition(int& x, int& y) const override;

private:
  TLcfMessageWindow& Message() const;
  bool ScreenBlack() const;
  // Updates every character on the map once; those already updated this frame are skipped.
  void UpdateCharacters();
  void DrawTimer(TVeliskBoard& board);
};

}  // namespace kestel
