// The field scene: the frame's update in its fixed order, drawing, transfers, battles and inns.
#include "world/LS_Field.h"

#include "presentation/MessageWindow.h"
#include "shell/GameContext.h"
#include "shell/Transitions.h"

namespace kestel {
namespace {

// The transition number that PerformTeleport and StartBattle compare against: when a transition
// equals it, the player's step is not reset, and PerformTeleport also skips EraseScreen;
// StartBattle still passes it to EraseScreen.
constexpr int kNoTransition = 20;
// The most frames the inn waits for its music to end.
constexpr int kInnMusicFrames = 600;

}  // namespace

TLcfFieldScene::TLcfFieldScene(TGameContext& game) : TLcfScene(game) {}

void TLcfFieldScene::Reset() {
  TLcfScene::Reset();
  Entered = false;
  TeleportPending = false;
  TargetMap = TargetX = TargetY = 0;
  MustDraw = false;
}

// Dereferences Game.MessageWindow without a check, so every caller needs the game's message window
// to be set.
TLcfMessageWindow& TLcfFieldScene::Message() const { return *Game.MessageWindow; }

// Reads an absent board as black as well. PerformTeleport uses the answer to skip both the erase
// and the show, and StartBattle uses it to skip the flash.
bool TLcfFieldScene::ScreenBlack() const {
  const TVeliskBoard* board = Game.Draw.Board();
  return !board || board->Brightness == 0;
}

void TLcfFieldScene::UpdateCharacters() {
  Game.SaveData.Map.ForEachCharacter([](TLcfgCharacter& c) { c.Update(); });
}

void TLcfFieldScene::UpdateFrame() {
  TLcfgSaveData& save = Game.SaveData;
  TLcfMessageWindow& message = Message();
  // The first frame after entering fades in over 10 frames. Entered stays true until the scene id
  // changes away from the field.
  if (!Entered) {
    FadeIn(10);
    Entered = true;
  }
  // A message started from now on opens with its animation again.
  if (message.CloseState > 0) message.SetWasOpen(false);
  // Clears every character's updated mark before the common events and the character updates run,
  // so that each character is updated at most once this frame.
  save.Map.ForEachCharacter([](TLcfgCharacter& c) { c.Updated = 0; });
  // Parallel common events step before the characters move, so whatever they change is seen by
  // this frame's character updates.
  save.CommonEvents.ParallelStepAll();
  UpdateCharacters();
  message.Update();
  // Events are refreshed only on the frames where the party timer's tick reports true.
  if (save.Party.TickTimer()) save.Map.RefreshAllEvents();
  save.Screen.UpdateScreen();
  save.Pictures.UpdatePictures();
  save.Scripter.RunMapFrame();
  save.Panorama.UpdatePanorama();
  // Runs after the map interpreter, so a transfer requested this frame is carried out in the same
  // frame.
  PerformTeleport();
  // MustDraw is set here and cleared again at the start of Draw.
  if (message.CloseState == 7) MustDraw = true;
  // Some step this frame changed the scene id. The scene fades out and clears Entered so that the
  // next entry fades in again. The F9 check is an else, so it never runs on a frame that is
  // leaving.
  if (Game.System.SceneId != sidField) {
    FadeOut(10);
    Entered = false;
  } else if (Game.Mode.TestPlayMode && Game.Input && Game.Input->KeyHeld(platform::vk::F9)) {
    Game.System.SceneId = sidDebug;
  }
}

void TLcfFieldScene::Draw() {
  // Cleared before any early return, so a frame with no board or no map still consumes the forced
  // draw.
  MustDraw = false;
  TVeliskBoard* board = Game.Draw.Board();
  if (!board) return;
  TLcfgSaveData& save = Game.SaveData;
  TLcfMessageWindow& message = Message();
  // With no map loaded, either in the save or in Game.Map, only a blank board is shown.
  if (save.Player.MapId == 0 || !Game.Map || Game.Map->ID == 0) {
    board->Clear();
    return;
  }
  TFieldDrawState state;
  state.ShakeX = save.Screen.ShakeX;
  state.ShakeY = save.Screen.ShakeY;
  state.FrameCount = static_cast<int>(Game.System.FrameCount);
  // -1 means no opaque window covers the field; otherwise DrawField receives the window's
  // position.
  state.CoveringMessage = message.IsShownOpaque() ? int{message.Position()} : -1;
  // Screen colours are applied to the chipset and panorama sheets before DrawField reads them.
  save.Screen.ApplyScreenColors(save.Map.Picture().ChipSet().Sheet());
  save.Screen.ApplyScreenColors(save.Panorama.Sheet());
  // Drawing order is the layer order: each later call paints over the earlier ones, from the field
  // up to the timer.
  save.Map.DrawField(*board, state);
  save.Screen.DrawWeather(*board);
  save.Screen.DrawMapAnimation(*board);
  save.Pictures.DrawPictures(*board);
  message.Draw();
  DrawTimer(*board);
}

void TLcfFieldScene::DrawTimer(TVeliskBoard& board) {
  const TLcfgPartyInfo& party = Game.SaveData.Party;
  if (!party.TimerVisible || !party.TimerRunning) return;
  // With a message window at the top, the timer moves down to y 220 so the window does not cover
  // it; otherwise it sits at y 4.
  const int y = Message().Exists() && Message().Position() == mpTop ? 220 : 4;
  Game.SystemGraphic.DrawTimer(board, 4, y, party.TimerFrames);
}

// Only records the target, and a second request replaces the first. PerformTeleport carries it out
// later in UpdateFrame.
void TLcfFieldScene::RequestTeleport(int mapId, int x, int y) {
  TeleportPending = true;
  TargetMap = mapId;
  TargetX = x;
  TargetY = y;
}

void TLcfFieldScene::PerformTeleport() {
  TLcfgSaveData& save = Game.SaveData;
  // While the player is leaving a vehicle the request stays pending, and it is tried again on the
  // next call.
  if (!TeleportPending || save.Player.Leaving) return;
  Message().Close();
  // Taken once, before any erase, so the later choice of whether to show the screen matches this
  // one.
  const bool black = ScreenBlack();
  if (!black) {
    const int erase = Game.System.Transition(TSystemTransition::TeleportErase);
    if (erase != kNoTransition) {
      save.Player.ResetStep();
      EraseScreen(erase);
    }
  }
  // The flag is cleared before the body runs. A RequestTeleport made while the body runs, for
  // example during RefreshCharacters, sets it again and causes one more pass.
  while (TeleportPending) {
    TeleportPending = false;
    const int oldMap = save.Player.MapId;
    save.Player.SetPosition(TargetMap, TargetX, TargetY);
    // Only a change of map clears the flash, the pictures and the map animation; a move within the
    // same map keeps them.
    if (save.Player.MapId != oldMap) {
      save.Screen.SetScreenFlash(0, 0, 0, 0, 0);
      save.Pictures.EraseAllPictures();
      save.Screen.AnimationPlaying = 0;
    }
    if (black) save.Player.ResetStep();
    RefreshCharacters();
    Game.Draw.ResetTiming();
  }
  // Whoever blacked the screen out shows it again.
  if (black) return;
  ShowScreen(Game.System.Transition(TSystemTransition::TeleportShow));
}

// Copies the setup into the save first, because the parameterless StartBattle reads
// Game.SaveData.Battle.
void TLcfFieldScene::StartBattle(const TBattleSetup& setup) {
  Game.SaveData.Battle = setup;
  StartBattle();
}

void TLcfFieldScene::StartBattle() {
  TLcfgSystem& system = Game.System;
  Message().Close();
  const int erase = system.Transition(TSystemTransition::BattleStartErase);
  if (erase != kNoTransition) Game.SaveData.Player.ResetStep();
  // Draws one more frame so the screen shows the current map before the erase and the flash.
  DrawFrame();
  // Remembers the music that was playing so it can be restored after the battle.
  system.BattleReturnMusic = system.CurrentMusic;
  Game.Audio.MelvaneStopSound();
  system.PlaySound(TSystemSound::BattleStart);
  system.PlayMusic(system.BattleMusic());
  system.FaceName.clear();
  system.RefreshFace();
  // The flash only happens on a visible screen. The battle learns through ScreenWasVisible whether
  // it happened.
  const bool visible = !ScreenBlack();
  if (visible) Flash();
  Game.SaveData.Battle.ScreenWasVisible = visible;
  EraseScreen(erase);
  system.SceneId = sidBattle;
}

void TLcfFieldScene::InnRest() {
  TLcfgSystem& system = Game.System;
  // Copied before the fade-out so the same music can be played again at the end.
  const TLcfMusic music = system.CurrentMusic;
  system.FadeOutMusic(800);
  Message().Close();
  Game.SaveData.Player.ResetStep();
  FadeOut(3);
  system.PlayMusic(system.InnMusic());
  TLcfgPartyInfo& party = Game.SaveData.Party;
  // Members that MemberAt returns as null are skipped.
  for (int i = 0; i < party.MemberCount(); ++i)
    if (TLcfgPlayerItem* member = party.MemberAt(i)) member->FullRecovery();
  // Waits while the inn music is still playing, for at most 600 frames. A looping track ends the
  // wait at once, because it would never stop by itself.
  for (int i = 0; i < kInnMusicFrames && Game.Audio.MelvaneGetMusicPlaying() &&
                  !Game.Audio.MelvaneGetMusicLooping();
       ++i)
    DrawFrame();
  system.PlayMusic(music);
  FadeIn(3);
}

void TLcfFieldScene::CheckAllDead() {
  TLcfgPartyInfo& party = Game.SaveData.Party;
  // An empty party never leads to game over.
  if (party.MemberCount() == 0) return;
  // Returns as soon as any member can act; game over only follows when none can.
  for (int i = 0; i < party.MemberCount(); ++i)
    if (const TLcfgPlayerItem* member = party.MemberAt(i); member && member->CanAct()) return;
  TLcfgSystem& system = Game.System;
  // In the field, the scene runs whole frames until the closing message window has gone, then
  // switches to game over.
  if (system.SceneId == sidField) {
    Message().Close();
    while (Message().Exists()) {
      UpdateFrame();
      DrawFrame();
    }
  }
  system.PlayMusic(system.GameOverMusic());
  system.SceneId = sidGameOver;
  FadeOut(3);
}

void TLcfFieldScene::RefreshCharacters() {
  TLcfgSaveData& save = Game.SaveData;
  TLcfgEvent& events = save.Map.Events;
  for (int i = 0; i < events.Count(); ++i) events.Items(i)->Updated = 0;
  save.CommonEvents.ParallelStepAll();
  for (int i = 0; i < events.Count(); ++i) events.Items(i)->Update();
}

// With no input object the keys are all empty: no direction, nothing pressed, nothing held.
TPlayerKeys TLcfFieldScene::Keys() const { return Game.Input ? KeysOf(*Game.Input) : TPlayerKeys{}; }

bool TLcfFieldScene::TestPlay() const { return Game.Mode.TestPlayMode; }

bool TLcfFieldScene::MessageWindowExists() const { return Message().Exists(); }

bool TLcfFieldScene::CommonEventReady() const { return Game.SaveData.CommonEvents.AnyAutoStartReady(); }

bool TLcfFieldScene::VehicleInTransition() const {
  const TLcfgParty& player = Game.SaveData.Player;
  return player.Boarding || player.Leaving || player.AirshipLifting();
}

void TLcfFieldScene::PlayerScreenPosition(int& x, int& y) const {
  const TLcfgParty& player = Game.SaveData.Player;
  x = player.ScreenX();
  // The reported y is 16 less than the player's ScreenY.
  y = player.ScreenY() - 16;
}

}  // namespace kestel
