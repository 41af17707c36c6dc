/*
 * Runs the title screen. On the first entry it can show three logos; it then checks the save slots
 * for a used header, loads the title picture, starts the title music and builds the three-command
 * window, greying continue when no save exists. On decision, new game fades the music and starts a
 * fresh game in the field, continue opens the save-file scene in load mode, and shut down closes
 * the program. Leave resets the scene and then clears FirstTime, so a later entry skips the logos
 * and the first fade and puts the cursor on continue; an outside Reset sets FirstTime back to
 * true.
 */
#include "game/LS_Title.h"

#include <algorithm>

#include "game/LS_SaveFile.h"
#include "game/Logos.h"
#include "kit/VeliskXyz.h"
#include "shell/GameContext.h"

namespace kestel {

namespace {

// Vocabulary indices of the three command words.
constexpr int kNewGameWord = 114, kContinueWord = 115, kShutDownWord = 117;
constexpr const char* kLogoNames[] = {"LOGO1", "LOGO2", "LOGO3"};

}  // namespace

TLcfTitleScene::TLcfTitleScene(TGameContext& game) : TLcfScene(game), CommandWindow(game) {}

void TLcfTitleScene::Reset() {
  TLcfScene::Reset();
  Entered = false;
  FirstTime = true;
  Sheet.Clear();
  sheetLoaded_ = false;
  CommandWindow.Release();
}

int TLcfTitleScene::CommandWidth() const {
  const TLcfVocabulary& words = Game.Database->Vocabulary;
  size_t longest = 0;
  for (int id : {kNewGameWord, kContinueWord, kShutDownWord}) longest = std::max(longest, words.Text(id).size());
  // The window is 6 pixels per byte of the longest word plus 16, so a longest word of 8 gives 64;
  // Enter centres it on x 160.
  return 6 * static_cast<int>(longest) + 16;
}

void TLcfTitleScene::ShowLogos() {
  for (int i = 0; i < 10; ++i) DrawFrame();
  for (const char* name : kLogoNames) {
    try {
      // A decoding error is thrown again as a FileError that names the logo.
      Sheet.LoadFromBitmap(DecodeXyz(LogoResource(name)));
    } catch (const Error& e) {
      throw FileError(name, e.Message());
    }
    sheetLoaded_ = true;
    FadeIn(10);
    Game.Draw.ResetTiming();
    for (int i = 0; i < 20; ++i) DrawFrame();
    // Holding decision cuts the hold short; the logo still fades out.
    for (int i = 0; i < 60; ++i) {
      Game.Input->UpdateInput();
      if (Game.Input->Held() & ibDecision) break;
      DrawFrame();
    }
    // Cleared so that a decision held to cut a logo short is not read afterwards by the command
    // window.
    ClearInput();
    FadeOut(10);
  }
  // Logos show once per run, even if the title is entered again after a reset.
  Game.Mode.ShowLogos = false;
}

bool TLcfTitleScene::AnySaveExists() {
  for (int slot = 1; slot <= TLcfgSaveData::kSlotCount; ++slot)
    if (Game.SaveData.LoadHeader(slot) && Game.SaveData.Header.Used()) return true;
  return false;
}

void TLcfTitleScene::LoadTitlePicture() {
  Sheet.Clear();
  sheetLoaded_ = false;
  const std::string& name = Game.Database->System.TitleName;
  // With no title name, sheetLoaded_ stays false and Draw shows only the background colour.
  if (name.empty()) return;
  Sheet.LoadFromFile(Game.Resources.RequireResourceFile(name, "Title", TResourceKind::Images), true);
  sheetLoaded_ = true;
}

void TLcfTitleScene::Enter() {
  Entered = true;
  Sheet.SetSize(320, 240);
  if (FirstTime && Game.Mode.ShowLogos) ShowLogos();
  SaveExists = AnySaveExists();
  LoadTitlePicture();
  if (Game.Mode.ShowTitle) Game.System.PlayMusic(Game.System.TitleMusic(), false);

  const int w = CommandWidth();
  // The picture fades in before the window is built.
  if (Game.Mode.ShowTitle && FirstTime) FadeIn(3);
  // Without the title picture, the window sits higher, at y 88 instead of 148.
  const int y = Game.Mode.ShowTitle ? 148 : 88;
  CommandWindow.Setup(160 - w / 2, y, w, 64, FirstTime && Game.Mode.ShowTitle);
  const TLcfVocabulary& words = Game.Database->Vocabulary;
  CommandWindow.DrawText(8, 8, true, 0, words.Text(kNewGameWord));
  CommandWindow.DrawText(8, 24, true, SaveExists ? 0 : 3, words.Text(kContinueWord));
  CommandWindow.DrawText(8, 40, true, 0, words.Text(kShutDownWord));
  CommandWindow.SetActive(true);
  if (!FirstTime) CommandWindow.SetCursor(tcContinue);
  FadeIn(20);
}

void TLcfTitleScene::Leave() {
  FadeOut(20);
  if (TVeliskBoard* board = Game.Draw.Board()) board->Clear();
  Game.Draw.Present();
  Reset();
  FirstTime = false;
}

void TLcfTitleScene::Step() {
  if (!Entered) Enter();
  CommandWindow.Update();
  // Decision is ignored until the command window reports ready.
  if (!CommandWindow.IsReady() || !(Game.Input->Pressed() & ibDecision)) return;
  TLcfgSystem& system = Game.System;
  switch (CommandWindow.CursorIndex) {
    case tcNewGame:
      system.PlaySound(TSystemSound::Decision);
      system.FadeOutMusic(800);
      Leave();
      for (int i = 0; i < 48; ++i) Game.Draw.WaitFrame();
      system.StopMusic();
      for (int i = 0; i < 16; ++i) Game.Draw.WaitFrame();
      system.SceneId = sidField;
      Game.SaveData.NewGame();
      Game.Scene(sidField)->FadeIn(3);
      break;
    case tcContinue:
      if (!SaveExists) {
        system.PlaySound(TSystemSound::Buzzer);
        break;
      }
      system.PlaySound(TSystemSound::Decision);
      Leave();
      // Tests may stand another scene in the slot.
      if (auto* load = dynamic_cast<TLcfSaveFileScene*>(Game.Scene(sidSaveFile))) {
        load->SavingMode = false;
        load->FromMenu = false;
      }
      system.SceneId = sidSaveFile;
      break;
    case tcShutDown:
      system.PlaySound(TSystemSound::Decision);
      system.FadeOutMusic(400);
      FadeOut(4);
      Game.Close();
      break;
  }
}

void TLcfTitleScene::Draw() {
  if (!Entered) return;
  TVeliskBoard* board = Game.Draw.Board();
  if (!board) return;
  board->FillColor(board->BoundsRect(), Game.SystemGraphic.BackgroundColor());
  // The picture is drawn only once a sheet has loaded, and only while logos or the title are
  // enabled.
  if ((Game.Mode.ShowLogos || Game.Mode.ShowTitle) && sheetLoaded_) board->DrawSheet(0, 0, Sheet.BoundsRect(), Sheet);
  CommandWindow.Draw();
}

}  // namespace kestel
