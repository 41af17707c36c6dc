/*
 * Drives the map menu one frame at a time. Step runs SetUp on the first frame, then dispatches on
 * Screen to one StepX handler. Each handler changes screen through ChangeScreen, which releases
 * every window and builds only the new screen's windows. Item and skill use share SourceItemId,
 * SkillId and MemberIndex: StepItems or StepSkills set them, PerformSkillKind either acts at once
 * or opens the target or teleport screen, and PayCost and SkillUser later read them to decide who
 * uses the skill and what is spent. CloseMenu resets all of this state, so any step that still
 * needs it must run before CloseMenu.
 */
#include "menus/LS_Menu.h"

#include <algorithm>
#include <vector>

#include "game/LS_SaveFile.h"
#include "menus/ItemUse.h"
#include "shell/GameContext.h"

namespace kestel {

namespace {

// Vocabulary indices for the command names and the two labels of the target window.
enum TMenuWord {
  mwItems = 106, mwSkills = 107, mwEquipment = 108, mwSave = 110, mwEndGame = 112,
  mwHeld = 92, mwMpCost = 131,
};

// Indexed by command row, so its order must match mcItems through mcEndGame.
constexpr int kCommandWords[] = {mwItems, mwSkills, mwEquipment, mwSave, mwEndGame};

}  // namespace

TLcfMenuScene::TLcfMenuScene(TGameContext& game)
    : TLcfScene(game),
      source_(game.SaveData.Party, game.SaveData.Actors),
      CommandWindow(game),
      GoldWindow(game, source_),
      StatusWindow(game, game.SaveData.Party),
      TargetWindow(game, game.SaveData.Party),
      ItemWindow(game, source_, 0),
      TeleportWindow(game),
      EquipWindow(game, game.SaveData.Party, game.SaveData.Actors, *this),
      EndWindow(game) {}

void TLcfMenuScene::ReleaseWindows() {
  CommandWindow.Release();
  GoldWindow.Release();
  StatusWindow.Release();
  TargetWindow.Release();
  ItemWindow.Release();
  // Destroys the skill window; BuildScreen makes a new one for the chosen member each time the
  // skill list opens.
  SkillWindow.reset();
  TeleportWindow.Release();
  EquipWindow.Release();
  EndWindow.Release();
}

void TLcfMenuScene::Reset() {
  TLcfScene::Reset();
  // Started false makes the next Step run SetUp again. The cleared list positions make the next
  // opening of the menu start at the top.
  ReleaseWindows();
  Screen = msCommands;
  Started = false;
  ItemTopRow = ItemCursor = SkillTopRow = SkillCursor = 0;
  SourceItemId = SkillId = 0;
  MemberIndex = 0;
  command_ = mcItems;
  choosingMember_ = false;
}

bool TLcfMenuScene::PartyEmpty() const { return Game.SaveData.Party.MemberCount() == 0; }

TLcfgPlayerItem* TLcfMenuScene::Member(int position) const { return Game.SaveData.Party.MemberAt(position); }

// Setting up and changing screens ---------------------------------------------------------------

void TLcfMenuScene::SetUp() {
  Started = true;
  ReleaseWindows();
  // The scene that ran before the menu may have left its picture on the board.
  if (TVeliskBoard* board = Game.Draw.Board()) board->Clear();
  Screen = msCommands;
  command_ = mcItems;
  // Back from a save made here: the cursor waits on the save row.
  if (auto* save = dynamic_cast<TLcfSaveFileScene*>(Game.Scene(sidSaveFile)); save && save->FromMenu) {
    command_ = mcSave;
    save->FromMenu = false;
  }
  BuildCommands();
  FadeIn(20);
}

void TLcfMenuScene::BuildCommands() {
  const TLcfVocabulary& words = Game.Database->Vocabulary;
  CommandWindow.Setup(0, 0, 88, 96, false);
  // Rows are 16 pixels apart, so the save row (3) is drawn at y 56. Disabled rows are only drawn
  // in colour 3; they stay selectable, and StepCommands buzzes on them.
  for (int row = 0; row < 5; ++row) {
    const bool needsParty = row == mcItems || row == mcSkills || row == mcEquipment;
    const bool disabled = (needsParty && PartyEmpty()) || (row == mcSave && !Game.System.SaveAllowed);
    CommandWindow.DrawText(8, 8 + 16 * row, true, disabled ? 3 : 0, words.Text(kCommandWords[row]));
  }
  CommandWindow.SetCursor(command_);
  CommandWindow.SetActive(true);
  GoldWindow.Open(0, 208, 88, 32, false);
  StatusWindow.Open();
  // Any member choice left over from before is dropped, so the command window holds the keys.
  choosingMember_ = false;
}

void TLcfMenuScene::ChangeScreen(int screen) {
  // The old screen's windows are released only after the fade-out, and the new ones are built
  // before the fade-in.
  FadeOut(20);
  ReleaseWindows();
  Screen = screen;
  BuildScreen();
  FadeIn(20);
}

void TLcfMenuScene::BuildScreen() {
  switch (Screen) {
    case msCommands: BuildCommands(); break;
    case msItems:
      ItemWindow.OpenList(false);
      // Restores where the list was when it was last left by cancel or by choosing an item.
      ItemWindow.SetTopRow(ItemTopRow);
      ItemWindow.SetCursor(ItemCursor);
      break;
    case msItemTarget:
    case msSkillTarget: OpenTargets(); break;
    case msSkills:
      // The window is built for the member's id, so it lists that member's skills.
      SkillWindow = std::make_unique<TLcfSkillWindow>(Game, source_, Game.SaveData.Party.MemberId(MemberIndex));
      SkillWindow->OpenList(false);
      SkillWindow->SetTopRow(SkillTopRow);
      SkillWindow->SetCursor(SkillCursor);
      break;
    case msTeleport:
      // Without a travel service the list opens empty, and StepTeleport buzzes on it.
      TeleportWindow.Open(Game.Travel ? Game.Travel->TeleportNames() : std::vector<std::string>{});
      break;
    case msEquipment: EquipWindow.Open(Game.SaveData.Party.MemberId(MemberIndex)); break;
    case msEndGame: EndWindow.Open(); break;
  }
}

TMenuTarget TLcfMenuScene::TargetOfScope(const TLcfSkillItem& skill) const {
  switch (skill.Scope) {
    case TSkillScope::User: return TMenuTarget::User;
    case TSkillScope::AllAllies: return TMenuTarget::All;
    // Any scope other than the user or all allies is treated as a single chosen member.
    default: return TMenuTarget::One;
  }
}

void TLcfMenuScene::OpenTargets(int position) {
  const TLcfGameDatabase& db = *Game.Database;
  const TLcfVocabulary& words = db.Vocabulary;
  TLcfgPartyInfo& party = Game.SaveData.Party;
  if (Screen == msItemTarget) {
    const TLcfItemItem& item = db.Items.Get(SourceItemId);
    TMenuTarget target = TMenuTarget::One;
    // Medicine reaches the whole party only when WholeParty is exactly 1. Skill books and seeds
    // always pick one member.
    if (item.ItemType == TItemType::Medicine && item.WholeParty == 1) target = TMenuTarget::All;
    if (item.ItemType == TItemType::SkillItem) target = TargetOfScope(db.Skills.Get(item.SkillID));
    // A skill that only reaches its user shows the member who will use it.
    const TLcfgPlayerItem* user = target == TMenuTarget::User ? SkillUser() : nullptr;
    // When nobody can use the skill, the cursor stays at `position`.
    if (user) position = party.PositionOf(user->ID);
    // Clamping to 0 keeps a negative position from becoming the cursor.
    TargetWindow.Open(target, std::max(0, position));
    // Shows the item's name and how many are held, so the count drops after each use without
    // leaving the screen.
    TargetWindow.ShowUse(item.Name, words.Text(mwHeld), "%2d", party.ItemCount(SourceItemId), 116);
  } else {
    const TLcfSkillItem& skill = db.Skills.Get(SkillId);
    const TMenuTarget target = TargetOfScope(skill);
    TargetWindow.Open(target, target == TMenuTarget::User ? MemberIndex : std::max(0, position));
    const TLcfgPlayerItem* caster = Member(MemberIndex);
    // Shows the caster's MP cost; 0 when no member stands at MemberIndex.
    TargetWindow.ShowUse(skill.Name, words.Text(mwMpCost), "%3d", caster ? caster->SkillMpCost(skill) : 0, 110);
  }
}

void TLcfMenuScene::CloseMenu(int step, int next) {
  FadeOut(step);
  if (TVeliskBoard* board = Game.Draw.Board()) board->Clear();
  // Reset runs before the scene id changes, so the next opening of the menu starts again with
  // SetUp.
  Reset();
  Game.System.SceneId = static_cast<uint8_t>(next);
}

// Screen 0 --------------------------------------------------------------------------------------

void TLcfMenuScene::StepCommands() {
  // The windows are updated first so that their cursors move before the keys are read below.
  CommandWindow.Update();
  GoldWindow.Update();
  StatusWindow.Update();
  if (choosingMember_) {
    StepMemberChoice();
    return;
  }
  TLcfgSystem& system = Game.System;
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    CloseMenu(20, sidField);
    return;
  }
  if (!(pressed & ibDecision)) return;
  command_ = CommandWindow.CursorIndex;
  switch (command_) {
    case mcItems:
    case mcSkills:
    case mcEquipment:
      if (PartyEmpty()) {
        system.PlaySound(TSystemSound::Buzzer);
        return;
      }
      system.PlaySound(TSystemSound::Decision);
      // Items open their list at once. Skills and equipment first need a member, chosen on the
      // status window while the command window is inactive.
      if (command_ == mcItems) {
        ChangeScreen(msItems);
        return;
      }
      CommandWindow.SetActive(false);
      StatusWindow.SetCursor(0);
      StatusWindow.SetActive(true);
      choosingMember_ = true;
      return;
    case mcSave:
      if (!system.SaveAllowed) {
        system.PlaySound(TSystemSound::Buzzer);
        return;
      }
      system.PlaySound(TSystemSound::Decision);
      // These flags make the save scene save, and make SetUp put the cursor back on the save row
      // when the menu opens again.
      if (auto* save = dynamic_cast<TLcfSaveFileScene*>(Game.Scene(sidSaveFile))) {
        save->SavingMode = true;
        save->FromMenu = true;
      }
      CloseMenu(20, sidSaveFile);
      return;
    case mcEndGame:
      system.PlaySound(TSystemSound::Decision);
      ChangeScreen(msEndGame);
      return;
  }
}

void TLcfMenuScene::StepMemberChoice() {
  TLcfgSystem& system = Game.System;
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibDecision) {
    const TLcfgPlayerItem* member = Member(StatusWindow.CursorIndex);
    // Skills need a member who can act. Equipment takes any member.
    if (member && !(command_ == mcSkills && !member->CanAct())) {
      system.PlaySound(TSystemSound::Decision);
      // Another member's skills are another list: it opens at its top.
      if (StatusWindow.CursorIndex != MemberIndex) SkillTopRow = SkillCursor = 0;
      MemberIndex = StatusWindow.CursorIndex;
      ChangeScreen(command_ == mcSkills ? msSkills : msEquipment);
      return;
    }
    system.PlaySound(TSystemSound::Buzzer);
  } else if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
  } else {
    return;
  }
  // A buzz or a cancel both end the member choice and give the keys back to the command window.
  CommandWindow.SetActive(true);
  StatusWindow.SetCursorVisible(false);
  choosingMember_ = false;
}

// Items -----------------------------------------------------------------------------------------

void TLcfMenuScene::RememberItemPosition() {
  ItemTopRow = ItemWindow.TopRow;
  ItemCursor = ItemWindow.CursorIndex;
}

void TLcfMenuScene::StepItems() {
  ItemWindow.Update();
  TLcfgSystem& system = Game.System;
  TLcfgPartyInfo& party = Game.SaveData.Party;
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    RememberItemPosition();
    ChangeScreen(msCommands);
    return;
  }
  if (!(pressed & ibDecision)) return;
  const int id = ItemWindow.SelectedItem();
  // Id 0 is the empty row. An item the party may not use here also buzzes.
  if (id == 0 || !party.CanUseItem(id)) {
    system.PlaySound(TSystemSound::Buzzer);
    return;
  }
  system.PlaySound(TSystemSound::Decision);
  const TLcfItemItem& item = Game.Database->Items.Get(id);
  SourceItemId = id;
  // Medicine, books, seeds and ordinary skill items need a target first. Other skill kinds act at
  // once, and SourceItemId stays set so PayCost spends the item instead of MP.
  switch (item.ItemType) {
    case TItemType::Medicine:
    case TItemType::SkillBook:
    case TItemType::Seed:
      RememberItemPosition();
      ChangeScreen(msItemTarget);
      break;
    case TItemType::SkillItem:
      SkillId = item.SkillID;
      if (Game.Database->Skills.Get(SkillId).SkillKind == TSkillKind::Ordinary) {
        RememberItemPosition();
        ChangeScreen(msItemTarget);
      } else {
        PerformSkillKind();
      }
      break;
    case TItemType::SwitchItem:
      // A switch item is spent at once, with no change check, and the menu closes so the map
      // events see the new switch.
      party.SpendItem(id);
      system.SetSwitch(item.SwitchID, true);
      if (Game.RefreshMapEvents) Game.RefreshMapEvents();
      CloseMenu(20, sidField);
      break;
    default: break;
  }
}

void TLcfMenuScene::StepItemTarget() {
  TargetWindow.Update();
  TLcfgSystem& system = Game.System;
  TLcfgPartyInfo& party = Game.SaveData.Party;
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    ChangeScreen(msItems);
    return;
  }
  if (!(pressed & ibDecision)) return;
  // The target screen stays open after each use, so the last item may already be gone.
  if (party.ItemCount(SourceItemId) <= 0) {
    system.PlaySound(TSystemSound::Buzzer);
    return;
  }
  const TLcfItemItem& item = Game.Database->Items.Get(SourceItemId);
  if (item.ItemType == TItemType::SkillItem) {
    ApplySkillToTargets();
    return;
  }
  std::vector<TLcfgPlayerItem*> targets;
  if (TargetWindow.Target == TMenuTarget::All) {
    for (int p = 0; p < party.MemberCount(); ++p) targets.push_back(Member(p));
  } else if (TLcfgPlayerItem* member = Member(TargetWindow.CursorIndex)) {
    targets.push_back(member);
  }
  bool changed = false;
  // Apply runs before `|| changed`, so it is called for every target even after an earlier one
  // already changed.
  for (TLcfgPlayerItem* target : targets) {
    switch (item.ItemType) {
      case TItemType::Medicine: changed = ApplyMedicine(*target, item) || changed; break;
      case TItemType::SkillBook: changed = ApplySkillBook(*target, item) || changed; break;
      case TItemType::Seed: changed = ApplySeed(*target, item) || changed; break;
      default: break;
    }
  }
  if (!changed) {
    system.PlaySound(TSystemSound::Buzzer);
    return;
  }
  system.PlaySound(TSystemSound::Item);
  // Only one item is spent, however many members it reached.
  party.SpendItem(SourceItemId);
  // Rebuilding the target window redraws the members and the new count, with the cursor left where
  // it was.
  OpenTargets(TargetWindow.CursorIndex);
}

// Skills ----------------------------------------------------------------------------------------

void TLcfMenuScene::StepSkills() {
  SkillWindow->Update();
  TLcfgSystem& system = Game.System;
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    SkillTopRow = SkillWindow->TopRow;
    SkillCursor = SkillWindow->CursorIndex;
    ChangeScreen(msCommands);
    return;
  }
  if (!(pressed & ibDecision)) return;
  const int id = SkillWindow->SelectedSkill();
  const TLcfgPlayerItem* member = Member(MemberIndex);
  if (id == 0 || !member || !member->CanUseSkill(id)) {
    system.PlaySound(TSystemSound::Buzzer);
    return;
  }
  // 0 marks a skill from the list, so PayCost takes MP and SkillUser takes the chosen member.
  SourceItemId = 0;
  SkillId = id;
  system.PlaySound(TSystemSound::Decision);
  // Kept here because PerformSkillKind may change screen, and the target screen's cancel rebuilds
  // the list from these values.
  SkillTopRow = SkillWindow->TopRow;
  SkillCursor = SkillWindow->CursorIndex;
  PerformSkillKind();
}

void TLcfMenuScene::PayCost() {
  if (SourceItemId != 0) {
    Game.SaveData.Party.SpendItem(SourceItemId);
  } else if (TLcfgPlayerItem* caster = Member(MemberIndex)) {
    caster->LoseMp(caster->SkillMpCost(Game.Database->Skills.Get(SkillId)));
  }
}

void TLcfMenuScene::PerformSkillKind() {
  const TLcfSkillItem& skill = Game.Database->Skills.Get(SkillId);
  switch (skill.SkillKind) {
    case TSkillKind::Ordinary: ChangeScreen(msSkillTarget); break;
    case TSkillKind::Teleport: ChangeScreen(msTeleport); break;
    case TSkillKind::Escape:
      // The cost is paid before CloseMenu, because Reset inside it sets SourceItemId, SkillId and
      // MemberIndex back to 0.
      PayCost();
      CloseMenu(4, sidField);
      if (Game.Travel) Game.Travel->Escape();
      // The field is faded in quickly after the move, since the menu itself faded out with step 4.
      if (TLcfScene* field = Game.Scene(sidField)) field->FadeIn(2);
      break;
    case TSkillKind::Switch:
      PayCost();
      // The switch is set before CloseMenu while `skill` is still the database record; the map
      // events are then refreshed to see it.
      Game.System.SetSwitch(skill.SwitchID, true);
      if (Game.RefreshMapEvents) Game.RefreshMapEvents();
      CloseMenu(20, sidField);
      break;
  }
}

TLcfgPlayerItem* TLcfMenuScene::SkillUser() const {
  if (SourceItemId == 0) {
    TLcfgPlayerItem* member = Member(MemberIndex);
    // A member who cannot use the skill, for example for lack of MP, gives null and makes the
    // caller buzz.
    return member && member->CanUseSkill(SkillId) ? member : nullptr;
  }
  TLcfgPlayerItem* best = nullptr;
  for (int p = 0; p < Game.SaveData.Party.MemberCount(); ++p) {
    TLcfgPlayerItem* m = Member(p);
    // Ties keep the earlier member, because only a strictly higher level replaces `best`.
    if (m->MayUseItem(SourceItemId) && m->CanAct() && (!best || m->Level > best->Level)) best = m;
  }
  return best;
}

void TLcfMenuScene::PlaySkillAnimationSound(const TLcfSkillItem& skill) {
  const TLcfAnimationItem* animation = Game.Database->Animations.Find(skill.AnimationID);
  if (!animation) return;
  // Only the first timing whose sound is not switched off is played.
  for (int i = 0; i < animation->Timings.Count(); ++i) {
    const TLcfSound& sound = animation->Timings.Items(i)->Sound;
    if (sound.Name != "(OFF)") {
      Game.System.PlaySound(sound);
      return;
    }
  }
}

void TLcfMenuScene::ApplySkillToTargets() {
  TLcfgSystem& system = Game.System;
  TLcfgPartyInfo& party = Game.SaveData.Party;
  TLcfgPlayerItem* user = SkillUser();
  if (!user) {
    system.PlaySound(TSystemSound::Buzzer);
    return;
  }
  const TLcfSkillItem& skill = Game.Database->Skills.Get(SkillId);
  std::vector<TLcfgPlayerItem*> targets;
  switch (TargetOfScope(skill)) {
    // A user-only skill always lands on the user found above, not on the cursor.
    case TMenuTarget::User: targets.push_back(user); break;
    case TMenuTarget::All:
      for (int p = 0; p < party.MemberCount(); ++p) targets.push_back(Member(p));
      break;
    case TMenuTarget::One:
      if (TLcfgPlayerItem* member = Member(TargetWindow.CursorIndex)) targets.push_back(member);
      break;
  }
  bool changed = false;
  // Every target gets the skill, because the call stands before `|| changed`.
  for (TLcfgPlayerItem* target : targets) changed = ApplySkill(*user, skill, *target) || changed;
  if (!changed) {
    system.PlaySound(TSystemSound::Buzzer);
    return;
  }
  PlaySkillAnimationSound(skill);
  // Paid once per use, whether the scope hit one member or the whole party.
  PayCost();
  OpenTargets(TargetWindow.CursorIndex);
}

void TLcfMenuScene::StepSkillTarget() {
  TargetWindow.Update();
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibCancel) {
    Game.System.PlaySound(TSystemSound::Cancel);
    ChangeScreen(msSkills);
  } else if (pressed & ibDecision) {
    ApplySkillToTargets();
  }
}

void TLcfMenuScene::StepTeleport() {
  TeleportWindow.Update();
  TLcfgSystem& system = Game.System;
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    // SourceItemId tells whether the skill came from an item or from the skill list, so cancel
    // goes back to that list.
    ChangeScreen(SourceItemId != 0 ? msItems : msSkills);
    return;
  }
  if (!(pressed & ibDecision)) return;
  if (TeleportWindow.ItemCount == 0 || !Game.Travel) {
    system.PlaySound(TSystemSound::Buzzer);
    return;
  }
  system.PlaySound(Game.Database->Skills.Get(SkillId).Sound);
  PayCost();
  // Read before CloseMenu, because Reset inside it releases the teleport window.
  const int target = TeleportWindow.CursorIndex;
  CloseMenu(4, sidField);
  Game.Travel->Teleport(target);
  if (TLcfScene* field = Game.Scene(sidField)) field->FadeIn(2);
}

// Equipment and end game ------------------------------------------------------------------------

void TLcfMenuScene::StepEquipment() {
  EquipWindow.Update();
  // The equipment window reads its own keys; Done becomes true only on cancel at the slot window.
  if (EquipWindow.Done()) ChangeScreen(msCommands);
}

void TLcfMenuScene::StepEndGame() {
  EndWindow.Update();
  TLcfgSystem& system = Game.System;
  const uint16_t pressed = Game.Input->Pressed();
  if (pressed & ibDecision) {
    system.PlaySound(TSystemSound::Decision);
    if (EndWindow.CursorIndex == TLcfEndWindow::ecYes) {
      system.FadeOutMusic(400);
      CloseMenu(4, sidField);
      Game.Draw.RequestReset();
    }
    ChangeScreen(msCommands);
  } else if (pressed & ibCancel) {
    system.PlaySound(TSystemSound::Cancel);
    ChangeScreen(msCommands);
  }
}

// Frame -----------------------------------------------------------------------------------------

void TLcfMenuScene::Step() {
  if (!Started) {
    // The first frame only builds the screen; keys are read from the next frame on.
    SetUp();
    return;
  }
  switch (Screen) {
    case msCommands: StepCommands(); break;
    case msItems: StepItems(); break;
    case msItemTarget: StepItemTarget(); break;
    case msSkills: StepSkills(); break;
    case msSkillTarget: StepSkillTarget(); break;
    case msTeleport: StepTeleport(); break;
    case msEquipment: StepEquipment(); break;
    case msEndGame: StepEndGame(); break;
  }
}

void TLcfMenuScene::Draw() {
  if (!Started) return;
  TVeliskBoard* board = Game.Draw.Board();
  if (!board) return;
  // The whole board is cleared to the background colour each frame, then only the current screen's
  // windows are drawn over it.
  board->FillColor(board->BoundsRect(), Game.SystemGraphic.BackgroundColor());
  switch (Screen) {
    case msCommands:
      CommandWindow.Draw();
      GoldWindow.Draw();
      StatusWindow.Draw();
      break;
    case msItems: ItemWindow.Draw(); break;
    case msItemTarget:
    case msSkillTarget: TargetWindow.Draw(); break;
    case msSkills:
      // The skill window exists only after BuildScreen has made it.
      if (SkillWindow) SkillWindow->Draw();
      break;
    case msTeleport: TeleportWindow.Draw(); break;
    case msEquipment: EquipWindow.Draw(); break;
    case msEndGame: EndWindow.Draw(); break;
  }
}

}  // namespace kestel
