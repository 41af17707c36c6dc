// TLcfSaveFileScene (scene 5): the fifteen save slots, each a window with its header (leader,
// level, HP, up to four faces). In save mode the chosen slot is written; in load mode the chosen
// slot is read and the game goes on in the field. The main menu and the save command open it in
// save mode, the title's continue in load mode; the caller sets SavingMode and FromMenu first.
//
// A slot whose file cannot be read shows as damaged and cannot be loaded; a failed load or save
// keeps the player here with the buzzer instead of ending the game.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "data/SaveData.h"
#include "presentation/GameWindows.h"
#include "shell/LS_Base.h"

namespace kestel {

// One slot: the label and the header's leader, drawn once when the scene is entered.
class TLcfSaveFileWindow : public TLcfWindow {
public:
  static constexpr int kFaces = 4, kFaceSize = 48;

  explicit TLcfSaveFileWindow(TUiContext& game);
  // Sizes the window and writes the slot's texts; `header` is null for a slot without a save.
  // Faces are the scene's to load.
  void Build(int slot, const TLcfgSaveHeader* header, bool damaged, bool saving);
  // Frame and texts, then the faces.
  void Draw() override;

  int Slot = 0;
  // The header's SaveTime when the window was built; 0 for an empty or damaged slot.
  double SaveTime = 0;
  bool Damaged = false;
  std::array<TVeliskSheet, kFaces> Faces;
};

class TLcfSaveFileScene : public TLcfScene {
public:
  static constexpr int kSlots = 15;
  // The first slot shown is at most this one (three slots fit under the help window).
  static constexpr int kLastTopSlot = kSlots - 2;
  // Shown in place of the leader when a slot's file cannot be read.
  static constexpr const char* kDamagedText = "(damaged)";

  explicit TLcfSaveFileScene(TGameContext& game);
  void Reset() override;
  void Draw() override;
  void Step() override;

  TLcfSaveFileWindow& SlotWindow(int slot) { return *slots_.at(static_cast<size_t>(slot - 1)); }

  // Set by whoever switches to the scene: save (true) or load, and whether the main menu opened
  // it (a save then goes back to the menu).
  bool SavingMode = false;
  bool FromMenu = false;
  int TopSlot = 1;
  int CursorSlot = 1;
  // Pixels the slots are still off their place, moving toward 0 by 8 per frame.
  int ScrollOffset = 0;
  // Frames since entry; the arrows blink by it.
  int BlinkCounter = 0;
  TLcfHelpWindow Help;

private:
  void Enter();
  void Leave();
  void BuildSlot(int slot);
  void LoadFaces(TLcfSaveFileWindow& window, const TLcfgSaveHeader& header);
  void MoveCursor();
  void Save();
  void Load();

  std::vector<std::unique_ptr<TLcfSaveFileWindow>> slots_;
  // Slots whose full load failed in this run: shown as damaged until saved over.
  std::array<bool, kSlots> failed_{};
};

}  // namespace kestel
