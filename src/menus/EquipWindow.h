// The equipment screen of the main menu: one actor's five slots, the four parameters with a
// preview of what a candidate would make of them, and the carried items that fit the chosen
// slot. The preview puts the candidate on the actor itself, without the inventory, and puts
// back every slot exactly as it was when the list is left (also a hand the two-handed rule
// emptied in the preview). Left and right go through the party.
#pragma once

#include <array>
#include <cstdint>

#include "battlers/LGD_PartyInfo.h"
#include "presentation/GameWindows.h"

namespace kestel {

class TLcfScene;

// Attack, defense, intelligence and agility, with the preview column.
class TLcfEquipSubWindow1 : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  // Name, words and the actor's values, which become the old values.
  void DrawAll(const TLcfgPlayerItem& actor);
  // The preview column: the actor's current values, coloured against the old ones; empty when
  // `shown` is not set.
  void DrawPreview(const TLcfgPlayerItem& actor, bool shown);

  int OldAttack = 0, OldDefense = 0, OldIntelligence = 0, OldAgility = 0;
};

// The five slots with what is worn; its cursor is the slot.
class TLcfEquipSubWindow2 : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void DrawAll(const TLcfgPlayerItem& actor);
};

class TLcfEquipWindow : public TLcfWindow {
public:
  // `scene` fades the screen when the actor changes.
  TLcfEquipWindow(TUiContext& game, TLcfgPartyInfo& party, TLcfgPlayer& actors, TLcfScene& scene);

  // Opens the screen for the actor with the slot window holding the cursor.
  void Open(int actorId);
  // Once per frame: the windows' own cursors, then the keys (see the class comment).
  void Update() override;
  void Draw() override;
  void Release() override;
  void DrawItem(int x, int y, int index) override;
  // The item of candidate row `index`; 0 for the empty row.
  int Candidate(int index) const;
  // Cancel on the slot window: the menu goes back to its commands.
  bool Done() const { return done_; }

  int ActorId = 0;
  int Slot = 0;
  std::array<uint16_t, TLcfgPlayerItem::kSlots> SavedEquipment{};
  int PreviewIndex = -1;

  TLcfHelpWindow Help;
  TLcfEquipSubWindow1 Parameters;
  TLcfEquipSubWindow2 Slots;

private:
  TLcfgPlayerItem& Actor() const { return actors_.Get(ActorId); }
  void DrawList();
  void UpdateHelp();
  void StepSlots();
  void StepList();
  // The slot window takes the cursor back and every slot is as it was.
  void BackToSlots();

  TLcfgPartyInfo& party_;
  TLcfgPlayer& actors_;
  TLcfScene& scene_;
  bool done_ = false;
};

}  // namespace kestel
