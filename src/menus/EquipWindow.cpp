/*
 * Drives the equipment screen, made of a help line, a parameter window, a slot window and the
 * candidate list itself. Open sets them up. Update then runs either slot mode or list mode,
 * depending on which window is active. In list mode, each cursor move writes the highlighted
 * candidate into the actor's equipment raw, after restoring SavedEquipment, so the parameter
 * window can preview the changed values. Confirming or cancelling restores the snapshot first;
 * only confirming then calls Equip for real. Left and right switch to the neighbouring party
 * member between a fade-out and a fade-in.
 */
#include "menus/EquipWindow.h"

#include <cstdio>

#include "presentation/UiContext.h"
#include "shell/LS_Base.h"

namespace kestel {

namespace {

enum TEquipWord {
  ewAttack = 132, ewDefense = 133, ewIntelligence = 134, ewAgility = 135,
  ewWeapon = 136, ewShield = 137, ewArmour = 138, ewHelmet = 139, ewAccessory = 140,
};

// The output is cut to 31 characters. "%3d" pads to three columns, so 7 gives "  7".
std::string Format(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The four values in window order.
std::array<int, 4> Values(const TLcfgPlayerItem& actor) {
  return {actor.Attack(), actor.Defense(), actor.Intelligence(), actor.Agility()};
}

constexpr TRect kPreviewColumn = {98, 24, 116, 88};

}  // namespace

// Parameters ------------------------------------------------------------------------------------

void TLcfEquipSubWindow1::DrawAll(const TLcfgPlayerItem& actor) {
  Refresh();
  const TLcfVocabulary& words = Game.Database->Vocabulary;
  DrawText(8, 8, true, 0, actor.GetName());
  const std::array<int, 4> values = Values(actor);
  const int labels[] = {ewAttack, ewDefense, ewIntelligence, ewAgility};
  for (int i = 0; i < 4; ++i) {
    const int y = 24 + 16 * i;
    DrawText(8, y, true, 1, words.Text(labels[i]));
    DrawText(68, y, true, 0, Format("%3d", values[i]));
    DrawText(86, y, true, 1, "->");
  }
  // These drawn values are the baseline DrawPreview compares against, so DrawAll must run again
  // after an actor or equipment change.
  OldAttack = values[0], OldDefense = values[1], OldIntelligence = values[2], OldAgility = values[3];
}

void TLcfEquipSubWindow1::DrawPreview(const TLcfgPlayerItem& actor, bool shown) {
  if (!Exists()) return;
  // The old preview numbers are erased before any redraw, and also when the preview is hidden.
  Contents.FillIndex(kPreviewColumn, 0);
  Image.CopySheet(kPreviewColumn.Left, kPreviewColumn.Top, kPreviewColumn, Blank);
  if (!shown) return;
  const std::array<int, 4> now = Values(actor);
  const int old[] = {OldAttack, OldDefense, OldIntelligence, OldAgility};
  for (int i = 0; i < 4; ++i) {
    // Colour 2 marks a rise, 3 a fall and 0 no change. For example, attack going from 12 to 15
    // draws in colour 2.
    const int color = now[i] > old[i] ? 2 : now[i] < old[i] ? 3 : 0;
    DrawText(98, 24 + 16 * i, true, color, Format("%3d", now[i]));
  }
}

// Slots -----------------------------------------------------------------------------------------

void TLcfEquipSubWindow2::DrawAll(const TLcfgPlayerItem& actor) {
  Refresh();
  const TLcfVocabulary& words = Game.Database->Vocabulary;
  // An actor with two weapons shows the weapon word for the second slot too.
  const int labels[] = {ewWeapon, actor.HasTwoWeapons() ? ewWeapon : ewShield, ewArmour, ewHelmet, ewAccessory};
  for (int slot = 0; slot < TLcfgPlayerItem::kSlots; ++slot) {
    const int y = 8 + 16 * slot;
    DrawText(8, y, true, 1, words.Text(labels[slot]));
    if (const TLcfItemItem* item = Game.Database->Items.Find(actor.EquipmentAt(slot)))
      DrawText(68, y, true, 0, item->Name);
  }
  // Refresh erased the contents, so the cursor is drawn again.
  if (CursorVisible) DrawItemArea(CursorIndex, true);
}

// Candidates ------------------------------------------------------------------------------------

TLcfEquipWindow::TLcfEquipWindow(TUiContext& game, TLcfgPartyInfo& party, TLcfgPlayer& actors,
                                 TLcfScene& scene)
    : TLcfWindow(game), Help(game), Parameters(game), Slots(game), party_(party), actors_(actors),
      scene_(scene) {
  Columns = 2;
}

void TLcfEquipWindow::Open(int actorId) {
  ActorId = actorId;
  Slot = 0;
  // -1 matches no cursor row, so the first list-mode Update always draws a preview.
  PreviewIndex = -1;
  done_ = false;
  Help.Setup(0, 0, 320, 32, false);
  Parameters.Setup(0, 32, 124, 96, false);
  Slots.Setup(124, 32, 196, 96, false);
  Slots.ItemCount = TLcfgPlayerItem::kSlots;
  Setup(0, 128, 320, 112, false);
  const TLcfgPlayerItem& actor = Actor();
  Parameters.DrawAll(actor);
  Slots.DrawAll(actor);
  Slots.SetCursor(0);
  Slots.SetActive(true);
  DrawList();
}

int TLcfEquipWindow::Candidate(int index) const {
  // The last row, and any index outside the list, is the empty row with id 0.
  if (index < 0 || index >= ItemCount - 1) return 0;
  return Actor().EquipCandidate(Slot, index);
}

void TLcfEquipWindow::DrawItem(int x, int y, int index) {
  const TLcfItemItem* item = Game.Database->Items.Find(Candidate(index));
  if (!item) return;  // the empty row
  DrawText(x, y, false, 0, item->Name);
  DrawText(x + 120, y, false, 0, Format(": %2d", party_.ItemCount(item->ID)));
}

void TLcfEquipWindow::DrawList() {
  const TLcfgPlayerItem& actor = Actor();
  // Fixed equipment leaves the list empty.
  ItemCount = actor.HasFixedEquipment() ? 0 : actor.EquipCandidateCount(Slot);
  CursorIndex = 0;
  TopRow = 0;
  Refresh();
  UpdateHelp();
}

void TLcfEquipWindow::UpdateHelp() {
  // The help line describes the highlighted candidate in list mode, and the item in the current
  // slot otherwise.
  const int itemId = Active ? Candidate(CursorIndex) : Actor().EquipmentAt(Slot);
  const TLcfItemItem* item = Game.Database->Items.Find(itemId);
  Help.SetText(item ? item->Description : std::string());
}

void TLcfEquipWindow::BackToSlots() {
  SetCursorVisible(false);
  Slots.SetActive(true);
  // This undoes any preview writes made while the list was active.
  Actor().Equipment = SavedEquipment;
}

void TLcfEquipWindow::StepSlots() {
  TLcfgSystem& system = Game.System;
  TLcfgPlayerItem& actor = Actor();
  // Moving the slot cursor rebuilds the list for the new slot.
  if (Slots.CursorIndex != Slot) {
    Slot = Slots.CursorIndex;
    DrawList();
  }
  const uint16_t pressed = Game.Input->Pressed(), trigger = Game.Input->Trigger();
  if (pressed & ibDecision) {
    if (actor.HasFixedEquipment()) {
      system.PlaySound(TSystemSound::Buzzer);
      return;
    }
    system.PlaySound(TSystemSound::Decision);
    // The snapshot taken here is what every preview and every return to the slots restores.
    SavedEquipment = actor.Equipment;
    Slots.SetActive(false);
    SetActive(true);
    PreviewIndex = -1;
  } else if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    done_ = true;
  } else if ((trigger & (ibLeft | ibRight)) && party_.MemberCount() >= 2) {
    system.PlaySound(TSystemSound::Cursor);
    scene_.FadeOut(20);
    const int count = party_.MemberCount(), position = party_.PositionOf(ActorId);
    // The index wraps around the party. With 3 members, left from position 0 gives (0+2)%3 = 2,
    // and right from 2 gives 0.
    ActorId = party_.MemberId((position + (trigger & ibRight ? 1 : count - 1)) % count);
    Parameters.DrawAll(Actor());
    Slots.DrawAll(Actor());
    DrawList();
    scene_.FadeIn(20);
  }
}

void TLcfEquipWindow::StepList() {
  TLcfgSystem& system = Game.System;
  TLcfgPlayerItem& actor = Actor();
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibDecision) {
    system.PlaySound(TSystemSound::Decision);
    const int candidate = Candidate(CursorIndex);
    // The snapshot is restored before Equip, so Equip acts on the real equipment and not on the
    // preview.
    BackToSlots();
    actor.Equip(Slot, candidate);
    DrawList();
    Parameters.DrawAll(actor);
    Slots.DrawAll(actor);
  } else if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    BackToSlots();
    DrawList();
    // Cancelling hides the preview column.
    Parameters.DrawPreview(actor, false);
  }
}

void TLcfEquipWindow::Update() {
  TLcfWindow::Update();
  Help.Update();
  Parameters.Update();
  Slots.Update();
  // The sub-windows still update; input waits until the window is ready and not finished.
  if (!IsReady() || done_ || !Game.Input) return;
  TLcfgPlayerItem& actor = Actor();
  // A preview is written only when the cursor has moved since the last one.
  if (Active && CursorIndex != PreviewIndex) {
    PreviewIndex = CursorIndex;
    actor.Equipment = SavedEquipment;
    actor.SetEquipmentRaw(Slot, Candidate(CursorIndex));
    Parameters.DrawPreview(actor, true);
  }
  if (Slots.Active) StepSlots();
  else if (Active) StepList();
  UpdateHelp();
}

void TLcfEquipWindow::Draw() {
  Help.Draw();
  Parameters.Draw();
  Slots.Draw();
  TLcfWindow::Draw();
}

void TLcfEquipWindow::Release() {
  TLcfWindow::Release();
  Help.Release();
  Parameters.Release();
  Slots.Release();
}

}  // namespace kestel
