/*
 * Builds and runs the save and load screen. Enter writes the help text, builds each of the fifteen
 * slot windows from its file's header, and puts the cursor on the last slot saved (save mode) or
 * on the newest save (load mode). Step reads cursor keys only once a scroll has settled; decision
 * calls Save or Load, and each of these leaves the scene by setting SceneId. Draw places every
 * window from TopSlot and ScrollOffset, so the windows slide 8 pixels a frame. Reset does not
 * touch failed_, so a slot whose load threw stays marked damaged until a save to it succeeds.
 */
#include "game/LS_SaveFile.h"

#include <algorithm>
#include <cstdio>

#include "common/FileUtils.h"
#include "platform/Warning.h"
#include "shell/GameContext.h"

namespace kestel {

namespace {

// Indices into the database vocabulary, passed to Text.
enum TSaveWord {
  swSaveHelp = 146, swLoadHelp = 147, swSlot = 148, swLevelShort = 128, swHpShort = 129,
};

// A slot window is 64 pixels tall, and the first one shown starts at y 40: below the 32-pixel help
// window and an 8-pixel band that Draw fills.
constexpr int kWindowHeight = 64, kScrollStep = 8, kFirstY = 40;

// snprintf cuts anything longer than the 32-byte buffer; for example, Format("%2d", 7) gives " 7".
std::string Format(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

// Slot window -----------------------------------------------------------------------------------

TLcfSaveFileWindow::TLcfSaveFileWindow(TUiContext& game) : TLcfWindow(game) {
  // The faces are sized only here; Build only clears them and LoadFaces only reads into them, so
  // they keep 48 by 48.
  for (TVeliskSheet& face : Faces) {
    face.SetSize(kFaceSize, kFaceSize);
    face.Transparent = true;
  }
}

void TLcfSaveFileWindow::Build(int slot, const TLcfgSaveHeader* header, bool damaged, bool saving) {
  const TLcfVocabulary& words = Game.Database->Vocabulary;
  Setup(0, 0, 320, kWindowHeight, false);
  ItemCount = 1;
  // The item is as wide as the slot label: 6 pixels per byte plus 15, so a 4-byte label gives 39.
  ItemWidth = 6 * static_cast<int>(words.Text(swSlot).size()) + 15;
  Slot = slot;
  Damaged = damaged;
  // An absent or damaged header records time 0, which Load and Enter's search for the newest save
  // both treat as an unused slot.
  SaveTime = header && !damaged ? header->SaveTime : 0;
  for (TVeliskSheet& face : Faces) face.Clear();

  const bool used = SaveTime > 0;
  // Colour 3 is used only for an empty slot in load mode; when saving, every slot is a valid
  // target.
  DrawText(8, 8, true, used || saving ? 0 : 3, words.Text(swSlot) + "\x01" + Format("%2d", slot));
  if (damaged) {
    DrawText(8, 24, true, 3, TLcfSaveFileScene::kDamagedText);
    return;
  }
  if (!used) return;
  DrawText(8, 24, true, 0, header->LeaderName);
  DrawText(8, 40, true, 1, words.Text(swLevelShort));
  DrawText(20, 40, true, 0, Format("%2d", header->LeaderLevel));
  DrawText(50, 40, true, 1, words.Text(swHpShort));
  DrawText(62, 40, true, 0, Format("%3d", header->LeaderHp));
}

void TLcfSaveFileWindow::Draw() {
  TLcfWindow::Draw();
  TVeliskBoard* board = Game.Draw.Board();
  if (!board || !IsReady()) return;
  // The faces sit in a row from x + 96, 56 apart (48 wide plus an 8-pixel gap), and are drawn only
  // once the window is ready.
  for (int k = 0; k < kFaces; ++k) board->DrawSheet(X + 96 + 56 * k, Y + 8, Faces[k].BoundsRect(), Faces[k]);
}

// Scene -----------------------------------------------------------------------------------------

TLcfSaveFileScene::TLcfSaveFileScene(TGameContext& game) : TLcfScene(game), Help(game) {
  // SlotWindow(n) reads element n - 1 through at(), so a slot outside 1 to 15 throws.
  for (int i = 0; i < kSlots; ++i) slots_.push_back(std::make_unique<TLcfSaveFileWindow>(game));
}

void TLcfSaveFileScene::Reset() {
  TLcfScene::Reset();
  Entered = false;
  Help.Release();
  SavingMode = false;
  FromMenu = false;
  TopSlot = 1;
  CursorSlot = 1;
  BlinkCounter = 0;
  ScrollOffset = 0;
}

void TLcfSaveFileScene::LoadFaces(TLcfSaveFileWindow& window, const TLcfgSaveHeader& header) {
  for (int k = 0; k < TLcfSaveFileWindow::kFaces; ++k) {
    const TLcfgSaveHeader::TFace face = header.Face(k);
    if (face.Name.empty()) continue;
    // A negative index counts as 0. The face set is a grid four faces wide, so index 5 is read
    // from x 48, y 48.
    const int index = std::max(0, face.Index);
    const std::string path = Game.Resources.FindResourceFile(face.Name, "FaceSet", TResourceKind::Images);
    // A face that cannot be read stays blank: the slot is still worth loading.
    window.Faces[k].LoadFromFile(path, index % 4 * TLcfSaveFileWindow::kFaceSize,
                                 index / 4 * TLcfSaveFileWindow::kFaceSize, false);
  }
}

void TLcfSaveFileScene::BuildSlot(int slot) {
  TLcfgSaveData& save = Game.SaveData;
  TLcfSaveFileWindow& window = SlotWindow(slot);
  const bool read = save.LoadHeader(slot);
  // LoadHeader says false both for no file and for one it cannot read; only the second is
  // damage.
  const bool damaged = failed_[slot - 1] || (!read && FileExists(save.SlotPath(slot)));
  window.Build(slot, read ? &save.Header : nullptr, damaged, SavingMode);
  // SaveTime is 0 for an empty or damaged slot, so faces are loaded only for a usable save.
  if (window.SaveTime > 0) LoadFaces(window, save.Header);
}

void TLcfSaveFileScene::Enter() {
  Entered = true;
  if (TVeliskBoard* board = Game.Draw.Board()) board->Clear();
  Game.Draw.Present();

  Help.Setup(0, 0, 320, 32, false);
  Help.SetText(Game.Database->Vocabulary.Text(SavingMode ? swSaveHelp : swLoadHelp));
  Help.Refresh();
  // Every slot is rebuilt on each entry, so headers written since the last visit show.
  for (int slot = 1; slot <= kSlots; ++slot) BuildSlot(slot);

  if (SavingMode) {
    // LastSaveSlot comes from the game state, so it is clamped into 1 to 15.
    CursorSlot = std::clamp<int>(Game.System.LastSaveSlot, 1, kSlots);
  } else {
    // The latest save; an equal time does not move the cursor to a later slot.
    CursorSlot = 1;
    double latest = 0;
    for (int slot = 1; slot <= kSlots; ++slot)
      if (SlotWindow(slot).SaveTime > latest) latest = SlotWindow(slot).SaveTime, CursorSlot = slot;
  }
  // The cursor goes in the third row shown when it can: cursor 9 shows slots 7 to 9, while cursor
  // 1 or 2 shows from slot 1. Cursor 15 gives 13, which is kLastTopSlot.
  TopSlot = std::max(1, CursorSlot - 2);
  SlotWindow(CursorSlot).SetActive(true);
  BlinkCounter = 0;
  FadeIn(20);
}

void TLcfSaveFileScene::Leave() {
  FadeOut(20);
  if (TVeliskBoard* board = Game.Draw.Board()) board->Clear();
  Game.Draw.Present();
  Entered = false;
  Help.Release();
  BlinkCounter = 0;
  ScrollOffset = 0;
}

void TLcfSaveFileScene::MoveCursor() {
  const uint16_t trigger = Game.Input->Trigger();
  int step = 0;
  // Down wins when both keys trigger; at slot 15 or slot 1 the key does nothing and plays no
  // sound.
  if ((trigger & ibDown) && CursorSlot < kSlots) step = 1;
  else if ((trigger & ibUp) && CursorSlot > 1) step = -1;
  if (step == 0) return;
  Game.System.PlaySound(TSystemSound::Cursor);
  SlotWindow(CursorSlot).SetCursorVisible(false);
  CursorSlot += step;
  SlotWindow(CursorSlot).SetActive(true);
  // From TopSlot 1, moving to slot 4 gives 4 - 3 >= 1, so TopSlot becomes 2. The offset of -64
  // draws the windows where they were, and Step slides them up over eight frames.
  if (step > 0 && CursorSlot - 3 >= TopSlot) {
    ++TopSlot;
    ScrollOffset = -kWindowHeight;
  } else if (step < 0 && CursorSlot < TopSlot) {
    --TopSlot;
    ScrollOffset = kWindowHeight;
  }
}

void TLcfSaveFileScene::Save() {
  TLcfgSystem& system = Game.System;
  system.PlaySound(TSystemSound::Decision);
  // The old slot is kept so it can be restored if the write throws.
  const int lastSlot = system.LastSaveSlot;
  system.LastSaveSlot = CursorSlot;
  // Counted before writing, so the file holds the new count.
  ++system.SaveCount;
  try {
    Game.SaveData.SaveSlot(CursorSlot);
  } catch (const std::exception& e) {
    // A full disk or a vanished folder loses nothing: the old file stays, and so does the game.
    system.LastSaveSlot = lastSlot;
    --system.SaveCount;
    platform::Warn(std::string("cannot save: ") + e.what());
    system.PlaySound(TSystemSound::Buzzer);
    return;
  }
  // A successful write lifts a damage mark left by an earlier failed load of this slot.
  failed_[CursorSlot - 1] = false;
  Leave();
  system.SceneId = FromMenu ? sidMenu : sidField;
}

void TLcfSaveFileScene::Load() {
  TLcfgSystem& system = Game.System;
  const TLcfSaveFileWindow& window = SlotWindow(CursorSlot);
  if (window.SaveTime <= 0 || window.Damaged) {
    system.PlaySound(TSystemSound::Buzzer);
    return;
  }
  system.PlaySound(TSystemSound::Decision);
  system.FadeOutMusic(800);
  Leave();
  // The music fades over 800 ms while 48 frames pass; it is then stopped and 16 more frames pass
  // before the file is read.
  for (int i = 0; i < 48; ++i) Game.Draw.WaitFrame();
  system.StopMusic();
  for (int i = 0; i < 16; ++i) Game.Draw.WaitFrame();
  try {
    Game.SaveData.LoadSlot(CursorSlot);
  } catch (const std::exception& e) {
    // What the broken file left half loaded goes; the screen comes back with the slot marked.
    platform::Warn(std::string("cannot load: ") + e.what());
    failed_[CursorSlot - 1] = true;
    // Leave has already cleared Entered, so setting the scene back here makes the next Step
    // re-enter and rebuild every slot, with this one now shown as damaged.
    Game.SaveData.ResetGame();
    system.SceneId = sidSaveFile;
    system.PlaySound(TSystemSound::Buzzer);
    return;
  }
  system.SceneId = sidField;
  // The saved current music restarts without its fade-in, forced through PlayMusic.
  system.CurrentMusic.FadeIn = 0;
  system.PlayMusic(system.CurrentMusic, true);
  if (Game.RefreshMapEvents) Game.RefreshMapEvents();
  if (TLcfScene* field = Game.Scene(sidField)) field->FadeIn(3);
}

void TLcfSaveFileScene::Step() {
  if (!Entered) Enter();
  Help.Update();
  for (auto& window : slots_) window->Update();
  ++BlinkCounter;
  // The offset starts at ±64 and moves 8 toward 0 per frame, so it lands exactly on 0; decision
  // and cancel are still read during the slide.
  if (ScrollOffset != 0) ScrollOffset += ScrollOffset > 0 ? -kScrollStep : kScrollStep;
  if (ScrollOffset == 0) MoveCursor();

  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibDecision) {
    if (SavingMode) Save();
    else Load();
  } else if (pressed & ibCancel) {
    Game.System.PlaySound(TSystemSound::Cancel);
    Leave();
    // In save mode, cancel returns to where the save came from; in load mode it goes back to the
    // title.
    Game.System.SceneId = SavingMode ? (FromMenu ? sidMenu : sidField) : sidTitle;
  }
}

void TLcfSaveFileScene::Draw() {
  if (!Entered) return;
  TVeliskBoard* board = Game.Draw.Board();
  if (!board) return;
  for (int slot = 1; slot <= kSlots; ++slot) {
    TLcfSaveFileWindow& window = SlotWindow(slot);
    // Slot TopSlot is drawn at y 40 and each later slot 64 lower, shifted by the scroll still
    // left. Windows wholly off the board are skipped.
    window.Y = kWindowHeight * (slot - TopSlot) + kFirstY - ScrollOffset;
    if (window.Y + kWindowHeight > 0 && window.Y < board->Height()) window.Draw();
  }
  Help.Draw();
  // The slots scroll under the help window and off the bottom.
  const uint32_t background = Game.SystemGraphic.BackgroundColor();
  // These bands cover y 32 to 40 and 232 to 240; they are filled after the windows so that they
  // hide them there.
  board->FillColor(Bounds(0, 32, 320, 8), background);
  board->FillColor(Bounds(0, 232, 320, 8), background);
  // The arrows show for 20 frames and hide for 20. Up shows when slots lie above TopSlot; down
  // shows while TopSlot is below 13.
  if (BlinkCounter / 20 % 2 == 0) {
    if (TopSlot > 1) Game.SystemGraphic.DrawUpArrow(*board, 152, 32);
    if (TopSlot < kLastTopSlot) Game.SystemGraphic.DrawDownArrow(*board, 152, 232);
  }
}

}  // namespace kestel
