/*
 * Runs a battle as a scene. The first call to Run sets the battle up; each later call updates one
 * frame and steps the current phase: party command, actor command or actions. Commands fill each
 * member's Action, StartTurn builds TurnOrder by initiative, and StepActions hands one battler per
 * call to Actions, which writes back through this scene's Wait, WaitAnimation, ClearLines and
 * SetLine. Nested loops wait for a key, a window or an event by running whole frames through
 * RunFrame. EndBattle and a game-over event throw ELcfBattleEnd, so every nested loop unwinds back
 * to Run.
 */
#include "battle/LS_Battle.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleWords.h"
#include "common/Error.h"
#include "shell/GameContext.h"

namespace kestel {
namespace {

constexpr int kLinesPerPage = 4;
constexpr int kSlideFrames = 9;
// The x of the windows that slide: the party command, the status and the actor command.
constexpr int kPartyCommandWidth = 76, kActorCommandX = 244, kOffScreenX = 320;
constexpr const char* kPageWait = "\\|";
constexpr const char* kShortWait = "\\.";
// A one-character C string, so the gap byte can be joined with std::string's operator+ between a
// number and its words.
constexpr char kGapText[] = {kGap, '\0'};

}  // namespace

// The scene passes itself as the actions' TBattleStage, so their waits and message lines run
// through this scene's Wait and SetLine.
TLcfBattleScene::TLcfBattleScene(TGameContext& game)
    : TLcfScene(game),
      source_(game.SaveData.Party, game.SaveData.Actors),
      StatusWindow(game, game.SaveData.Party),
      PartyCommandWindow(game),
      ActorCommandWindow(game),
      AllyTargetWindow(game, game.SaveData.Party),
      MonsterTargetWindow(game, game.SaveData.Monsters),
      BattleMessageWindow(game),
      Actions(Parts(), *this) {
  Backdrop.AutoSize = true;
}

// Actions copies this once at construction, so its references stay bound to the objects the save
// data held at that time.
TBattleParts TLcfBattleScene::Parts() {
  TLcfgSaveData& save = Game.SaveData;
  return TBattleParts{Game.System, save.Party, save.Actors, save.Monsters, save.Screen, save.World()};
}

// StartBattle calls this before reading the setup and EndBattle calls it after writing the result,
// so no window, monster, flag or item cursor carries over from one battle to the next.
void TLcfBattleScene::Reset() {
  TLcfScene::Reset();
  for (TLcfWindow* w : std::initializer_list<TLcfWindow*>{&StatusWindow, &PartyCommandWindow, &ActorCommandWindow,
                                                          &AllyTargetWindow, &MonsterTargetWindow,
                                                          &BattleMessageWindow})
    w->Release();
  SkillWindow.reset();
  ItemWindow.reset();
  Backdrop.Clear();
  Game.SaveData.Monsters.Clear();
  TroopId = 0;
  BackdropName.clear();
  CanEscape = true;
  CanLose = false;
  PartyFirstStrike = false;
  ResultTarget = nullptr;
  ScreenWasDark = false;
  Phase = phPartyCommand;
  Started = false;
  ActorIndex = -1;
  CurrentActor = nullptr;
  ItemTopRow = ItemCursor = 0;
  EscapeChance = 0;
  TurnOrder.clear();
  Actions.MessageLine = 0;
  Actions.MonstersSkipTurn = false;
}

// Keys and frames ---------------------------------------------------------------------------------

bool TLcfBattleScene::Pressed(uint16_t bits) const { return Game.Input && (Game.Input->Pressed() & bits); }
bool TLcfBattleScene::Held(uint16_t bits) const { return Game.Input && (Game.Input->Held() & bits); }

// One full frame: read input, advance the game state, then draw. Every waiting loop in the scene
// goes through here.
void TLcfBattleScene::RunFrame() {
  if (Game.Input) Game.Input->UpdateInput();
  UpdateFrame();
  DrawFrame();
}

void TLcfBattleScene::UpdateFrame() {
  TLcfgSaveData& save = Game.SaveData;
  save.Screen.UpdateScreen();
  save.Monsters.Update(Game.System, save.Screen);
  for (TLcfWindow* w : std::initializer_list<TLcfWindow*>{&StatusWindow, &PartyCommandWindow, &ActorCommandWindow,
                                                          &AllyTargetWindow, &MonsterTargetWindow,
                                                          &BattleMessageWindow})
    w->Update();
  if (SkillWindow) SkillWindow->Update();
  if (ItemWindow) ItemWindow->Update();
  Game.MessageWindow->Update();
  if (save.BattleScripter.Attached()) save.BattleScripter.RunBattleFrame();
  TLcfgPartyInfo& party = save.Party;
  // The in-battle timer ticks here, so it keeps counting during waits. Reaching zero ends the
  // battle with brAborted, which throws out of whatever loop was running.
  if (party.TimerRunning && party.TimerInBattle) {
    party.TickTimer();
    if (party.TimerSeconds() == 0) EndBattle(brAborted);
  }
  CheckDebugKey();
}

void TLcfBattleScene::CheckDebugKey() {
  // Only in test play, with F9 held and a debug scene available.
  if (!Game.Mode.TestPlayMode || !Game.Input || !Game.Input->KeyHeld(platform::vk::F9)) return;
  TLcfScene* debug = Game.Scene ? Game.Scene(sidDebug) : nullptr;
  if (!debug) return;
  Game.System.SceneId = sidDebug;
  // Runs the debug scene inside this frame until it changes the scene id, then sets the id back to
  // battle whatever the debug scene chose.
  while (Game.System.SceneId == sidDebug) {
    if (Game.Input) Game.Input->UpdateInput();
    debug->Step();
    if (Game.System.SceneId != sidDebug) break;
    debug->DrawFrame();
  }
  Game.System.SceneId = sidBattle;
}

// Wait(30, 90), for example, runs at least 30 frames, then stops as soon as decision or Shift is
// held, or after frame 90.
void TLcfBattleScene::Wait(int min, int max) {
  for (int frame = 0; frame < max; ++frame) {
    RunFrame();
    if (frame + 1 >= min && Held(ibDecision | ibShift)) break;
  }
  while (Held(ibCancel)) RunFrame();
  if (Game.Input) Game.Input->FlushInput();
}

void TLcfBattleScene::WaitAnimation() {
  while (Game.SaveData.Monsters.AnimPlaying) RunFrame();
}

void TLcfBattleScene::ShowBattleMessageWindow() {
  // Lines written while the window is closed open it first, so an action's message always lands in
  // a window.
  if (!BattleMessageWindow.Exists()) BattleMessageWindow.Open();
}

void TLcfBattleScene::ClearLines(int from) {
  ShowBattleMessageWindow();
  BattleMessageWindow.ClearLines(from);
}

void TLcfBattleScene::SetLine(int line, const std::string& text) {
  ShowBattleMessageWindow();
  BattleMessageWindow.SetLine(line, text);
}

// The running battle --------------------------------------------------------------------------------

TLcfgMonster& TLcfBattleScene::Monsters() { return Game.SaveData.Monsters; }
TLcfgPlayer& TLcfBattleScene::Actors() { return Game.SaveData.Actors; }
// Started alone is not enough: the scene id must also be battle, so while the debug or game-over
// scene id is set, this answers false.
bool TLcfBattleScene::InBattle() const { return Started && Game.System.SceneId == sidBattle; }

void TLcfBattleScene::ChangeBackdrop(const std::string& name) {
  BackdropName = name;
  LoadBackdrop();
}

void TLcfBattleScene::LoadBackdrop() {
  // An empty name clears the backdrop instead of looking up a file.
  if (BackdropName.empty()) {
    Backdrop.Clear();
    return;
  }
  Backdrop.LoadFromFile(Game.Resources.RequireResourceFile(BackdropName, "Backdrop", TResourceKind::Images), true);
}

// Drawing -------------------------------------------------------------------------------------------

void TLcfBattleScene::Draw() {
  TVeliskBoard* board = Game.Draw.Board();
  if (!board) return;
  TLcfgSaveData& save = Game.SaveData;
  board->Clear();
  // Drawing goes back to front: the backdrop with the screen's colours and shake, monsters,
  // weather, the windows, the shared message window, then the timer on top.
  if (Backdrop.Width() > 0) {
    save.Screen.ApplyScreenColors(Backdrop);
    board->DrawSheet(save.Screen.ShakeX, save.Screen.ShakeY, Backdrop.BoundsRect(), Backdrop);
  }
  save.Monsters.Draw(*board, save.Screen);
  save.Screen.DrawWeather(*board);
  StatusWindow.Draw();
  PartyCommandWindow.Draw();
  ActorCommandWindow.Draw();
  if (SkillWindow) SkillWindow->Draw();
  if (ItemWindow) ItemWindow->Draw();
  AllyTargetWindow.Draw();
  MonsterTargetWindow.Draw();
  BattleMessageWindow.Draw();
  Game.MessageWindow->Draw();
  const TLcfgPartyInfo& party = save.Party;
  if (party.TimerRunning && party.TimerInBattle && party.TimerVisible)
    Game.SystemGraphic.DrawTimer(*board, 4, 140, party.TimerFrames);
}

// The frame -----------------------------------------------------------------------------------------

void TLcfBattleScene::Run() {
  try {
    // The first call only sets the battle up; the phases start on the next call.
    if (!Started) {
      StartBattle();
      return;
    }
    UpdateFrame();
    switch (Phase) {
      case phPartyCommand: StepPartyCommand(); break;
      case phActorCommand: StepActorCommand(); break;
      // phActions, and any other phase value, steps the actions.
      default: StepActions(); break;
    }
  } catch (const ELcfBattleEnd&) {
  }
}

// Setting up ----------------------------------------------------------------------------------------

int TLcfBattleScene::EscapeChanceFor(int monsterAgility, int partyAgility) {
  // The ratio in percent, rounded halves to even, in integers: a quotient such as 23 / 40
  // (57.5) is not exact in floating point and would round down.
  const int64_t num = int64_t{std::max(0, monsterAgility)} * 100, den = std::max(1, partyAgility);
  // Example: monster 21 and party 40 give 2100 / 40 = 52, remainder 20. Twice the remainder equals
  // 40 and 52 is even, so r stays 52 and the chance is 98.
  int64_t r = num / den;
  const int64_t twice = (num % den) * 2;
  if (twice > den || (twice == den && r % 2 != 0)) ++r;
  // Equal agility gives r = 100 and a 50 percent chance. A party with two thirds of the monsters'
  // agility gives r = 150 and 0 percent. Negative monster agility counts as 0, and party agility
  // below 1 counts as 1.
  return static_cast<int>(std::clamp<int64_t>(150 - r, 0, 100));
}

void TLcfBattleScene::StartBattle() {
  TLcfgSaveData& save = Game.SaveData;
  const TBattleSetup& setup = save.Battle;
  // Reset does not touch save.Battle, so the setup reference still holds the new battle's values
  // after it.
  Reset();
  TroopId = setup.TroopId;
  BackdropName = setup.BackdropName;
  CanEscape = setup.CanEscape;
  CanLose = setup.CanLose;
  PartyFirstStrike = setup.PartyFirstStrike;
  ResultTarget = setup.ResultTarget;
  // The flag is stored inverted: EndBattle shows the field screen again only when the screen was
  // visible before the battle.
  ScreenWasDark = !setup.ScreenWasVisible;
  Started = true;
  LoadBackdrop();

  // Reset emptied the monster list; the troop fills it again before the escape chance averages
  // agility.
  save.Monsters.SetupTroop(TroopId);
  save.Party.ResetTurns();
  save.Screen.SetScreenFlash(0, 0, 0, 0, 0);
  save.BattleScripter.Clear();
  // Computed once per battle; each failed escape adds 10.
  EscapeChance = EscapeChanceFor(save.Monsters.AverageAgility(), save.Party.AverageAgility());

  // The message window is opened for the appearance lines and released before the commands, which
  // take the same row at y 160.
  BattleMessageWindow.Open();
  ShowScreen(Game.System.Transition(TSystemTransition::BattleStartShow));
  Game.MessagePool->Clear();
  ShowAppearances();
  if (PartyFirstStrike) {
    ClearLines(0);
    // First strike adds its own line after the appearances and holds it for 30 to 90 frames.
    SetLine(0, save.World().Database().Vocabulary.Text(bwFirstStrike));
    Wait(30, 90);
  }
  BattleMessageWindow.Release();
  OpenPartyCommand();
}

// Pages the visible monsters' appearance lines four at a time. Each page starts cleared after a
// 4-frame pause, and lines within a page follow 8 frames apart. The last line of a page, or of the
// whole list, waits 30 to 90 frames. Five monsters, for example, fill one page of four, then a
// fresh page with the fifth.
void TLcfBattleScene::ShowAppearances() {
  TLcfMessagePool& pool = *Game.MessagePool;
  const TLcfgMonster& monsters = Game.SaveData.Monsters;
  const std::string& appears = Game.SaveData.World().Database().Vocabulary.Text(bwAppears);
  for (int i = 0; i < monsters.Count(); ++i)
    if (monsters.MonsterAt(i).Visible) pool.Add(monsters.MonsterAt(i).GetName() + appears);
  int line = 0;
  while (pool.Count() > 0) {
    if (line == 0) {
      ClearLines(0);
      Wait(4, 4);
    }
    SetLine(line, pool.Take());
    line = (line + 1) % kLinesPerPage;
    if (line != 0 && pool.Count() > 0) Wait(8, 8);
    else Wait(30, 90);
  }
}

// Commands ------------------------------------------------------------------------------------------

void TLcfBattleScene::PlaceWindows(int partyX, int statusX, int actorX) {
  PartyCommandWindow.X = partyX;
  StatusWindow.X = statusX;
  ActorCommandWindow.X = actorX;
}

void TLcfBattleScene::OpenPartyCommand() {
  // Battle events run, and may end the battle, before every party command.
  RunBattleEvents();
  TLcfgPartyInfo& party = Game.SaveData.Party;
  // When nobody can take commands, NextActor sets the whole party and the turn starts without
  // showing any command.
  if (!party.CanCommandAnyone()) {
    ActorIndex = -1;
    NextActor();
    return;
  }
  const TLcfVocabulary& words = Game.SaveData.World().Database().Vocabulary;
  BattleMessageWindow.Release();
  if (ActorCommandWindow.Exists()) ActorCommandWindow.SetCursorVisible(false);
  StatusWindow.Open(kPartyCommandWidth, 160);
  StatusWindow.SetCursorVisible(false);
  // Colour 3 marks escape as unavailable; choosing it then only buzzes.
  PartyCommandWindow.Open(0, 160, kPartyCommandWidth, 80,
                          {{words.Text(bwFight), 0}, {words.Text(bwAutoBattle), 0},
                           {words.Text(bwEscape), CanEscape ? 0 : 3}});
  PartyCommandWindow.SetActive(true);
  Phase = phPartyCommand;
}

void TLcfBattleScene::StepPartyCommand() {
  if (!Pressed(ibDecision)) return;
  TLcfgSystem& system = Game.System;
  switch (PartyCommandWindow.CursorIndex) {
    case pcFight:
      system.PlaySound(TSystemSound::Decision);
      ActorIndex = -1;
      NextActor();
      // NextActor may have started the turn directly when no one can take commands, so the windows
      // slide only when it stopped at an actor.
      if (Phase == phActorCommand) SlideToActorCommands();
      break;
    case pcAuto: {
      system.PlaySound(TSystemSound::Decision);
      TLcfgPartyInfo& party = Game.SaveData.Party;
      // Auto battle marks every member's action as Auto; StartTurn then lets each one choose.
      for (int i = 0; i < party.MemberCount(); ++i) {
        party.MemberAt(i)->Action.Reset();
        party.MemberAt(i)->Action.Kind = TActionKind::Auto;
      }
      StartTurn();
      break;
    }
    case pcEscape:
      if (CanEscape) {
        system.PlaySound(TSystemSound::Decision);
        TryEscape();
      } else {
        system.PlaySound(TSystemSound::Buzzer);
      }
      break;
    default: break;
  }
}

void TLcfBattleScene::SlideToActorCommands() {
  // Nine frames of 8 pixels each. The actor command moves from 308 to 244 and the status window
  // from 64 to 0. The party command ends at -76, fully off the left edge.
  for (int k = 1; k <= kSlideFrames; ++k) {
    PlaceWindows(-8 * k - 4, 72 - 8 * k, 316 - 8 * k);
    UpdateFrame();
    DrawFrame();
  }
  if (Game.Input) Game.Input->FlushInput();
}

void TLcfBattleScene::SlideToPartyCommand() {
  // The reverse slide: as n goes from 8 to 0, the windows end at 0, 76 and 320, with the actor
  // command off the right edge.
  for (int n = kSlideFrames - 1; n >= 0; --n) {
    PlaceWindows(-8 * n, 76 - 8 * n, 320 - 8 * n);
    UpdateFrame();
    DrawFrame();
  }
  if (Game.Input) Game.Input->FlushInput();
}

// Walks forward from ActorIndex. Members who cannot take commands get Auto if computer-controlled
// and None otherwise. Running past the last member starts the turn.
void TLcfBattleScene::NextActor() {
  TLcfgPartyInfo& party = Game.SaveData.Party;
  for (;;) {
    ++ActorIndex;
    if (ActorIndex >= party.MemberCount()) {
      StartTurn();
      return;
    }
    TLcfgPlayerItem& member = *party.MemberAt(ActorIndex);
    if (member.CanTakeCommands()) {
      OpenActorCommand();
      return;
    }
    member.Action.Reset();
    member.Action.Kind = member.IsComputerControlled() ? TActionKind::Auto : TActionKind::None;
  }
}

void TLcfBattleScene::PreviousActor() {
  TLcfgPartyInfo& party = Game.SaveData.Party;
  // Walks back over members who cannot take commands, leaving the actions NextActor gave them.
  // Going before the first member returns to the party command.
  for (;;) {
    --ActorIndex;
    if (ActorIndex < 0) {
      OpenPartyCommand();
      // OpenPartyCommand may go straight into a new turn, so the windows slide back only when the
      // party command is really up.
      if (Phase == phPartyCommand) SlideToPartyCommand();
      return;
    }
    if (party.MemberAt(ActorIndex)->CanTakeCommands()) {
      OpenActorCommand();
      return;
    }
  }
}

void TLcfBattleScene::OpenActorCommand() {
  const TLcfVocabulary& words = Game.SaveData.World().Database().Vocabulary;
  PartyCommandWindow.SetActive(false);
  CurrentActor = Game.SaveData.Party.MemberAt(ActorIndex);
  StatusWindow.SetCursor(ActorIndex);
  StatusWindow.SetCursorVisible(true);
  // A window that is still open keeps its x, so moving between actors does not restart the slide.
  // The first opening starts off-screen at 320 and slides in.
  const int x = ActorCommandWindow.Exists() ? ActorCommandWindow.X : kOffScreenX;
  ActorCommandWindow.Open(x, 160, kPartyCommandWidth, 80,
                          {{words.Text(bwAttack), 0}, {CurrentActor->SkillCommandName(), 0},
                           {words.Text(bwDefend), 0}, {words.Text(bwItem), 0}});
  ActorCommandWindow.SetActive(true);
  Phase = phActorCommand;
}

void TLcfBattleScene::StepActorCommand() {
  TLcfgSystem& system = Game.System;
  if (Pressed(ibCancel)) {
    system.PlaySound(TSystemSound::Cancel);
    PreviousActor();
    return;
  }
  if (!Pressed(ibDecision) || !CurrentActor) return;
  system.PlaySound(TSystemSound::Decision);
  // The command column stays inactive while a target, skill or item is chosen, and comes back when
  // that choice is cancelled.
  ActorCommandWindow.SetActive(false);
  TLcfgUnitActItem& action = CurrentActor->Action;
  bool chosen = false;
  switch (ActorCommandWindow.CursorIndex) {
    case acAttack:
      action.Kind = TActionKind::Basic;
      action.BasicType = TBasicAction::Attack;
      // When AttacksAll answers true, no target is asked for.
      if (CurrentActor->AttacksAll()) {
        action.TargetKind = TTargetKind::AllMonsters;
        chosen = true;
      } else {
        chosen = ChooseMonster();
      }
      break;
    case acSkill:
      action.Kind = TActionKind::Skill;
      chosen = ChooseSkill();
      break;
    case acDefend:
      action.Kind = TActionKind::Basic;
      action.BasicType = TBasicAction::Defend;
      action.TargetKind = TTargetKind::None;
      chosen = true;
      break;
    case acItem:
      action.Kind = TActionKind::Item;
      chosen = ChooseItem();
      break;
    default: break;
  }
  // A finished choice moves to the next member, which may start the turn.
  if (chosen) NextActor();
  else ActorCommandWindow.SetActive(true);
}

// Runs frames until decision (true) or cancel (false).
bool TLcfBattleScene::ChooseInWindow(TLcfWindow& window) {
  // A list without entries takes no cursor: there is nothing to choose.
  if (window.ItemCount == 0) return false;
  window.SetActive(true);
  for (;;) {
    RunFrame();
    if (Pressed(ibDecision)) return true;
    if (Pressed(ibCancel)) return false;
  }
}

bool TLcfBattleScene::ChooseMonster() {
  MonsterTargetWindow.Open();
  const bool decided = ChooseInWindow(MonsterTargetWindow);
  const int monster = MonsterTargetWindow.SelectedMonster();
  MonsterTargetWindow.Release();
  if (decided && monster >= 0) {
    Game.System.PlaySound(TSystemSound::Decision);
    // TargetIndex stores the monster list index, not the window row, so dead or hidden monsters
    // before it do not shift the target.
    CurrentActor->Action.TargetKind = TTargetKind::Monster;
    CurrentActor->Action.TargetIndex = monster;
    return true;
  }
  Game.System.PlaySound(TSystemSound::Cancel);
  return false;
}

bool TLcfBattleScene::ChooseAlly() {
  AllyTargetWindow.Open(0, 160);
  const bool decided = ChooseInWindow(AllyTargetWindow);
  // The cursor row is the party position, since the ally list draws one row per member in party
  // order.
  const int position = AllyTargetWindow.CursorIndex;
  AllyTargetWindow.Release();
  if (decided) {
    Game.System.PlaySound(TSystemSound::Decision);
    CurrentActor->Action.TargetKind = TTargetKind::Ally;
    CurrentActor->Action.TargetIndex = position;
    return true;
  }
  Game.System.PlaySound(TSystemSound::Cancel);
  return false;
}

bool TLcfBattleScene::TargetBySkill(int skillId) {
  const TLcfSkillItem& skill = Game.SaveData.World().Database().Skills.Get(skillId);
  TLcfgUnitActItem& action = CurrentActor->Action;
  // Skills other than Ordinary take no target here.
  if (skill.SkillKind != TSkillKind::Ordinary) {
    action.TargetKind = TTargetKind::None;
    return true;
  }
  switch (skill.Scope) {
    case TSkillScope::OneEnemy: return ChooseMonster();
    case TSkillScope::AllEnemies: action.TargetKind = TTargetKind::AllMonsters; return true;
    case TSkillScope::User:
      action.TargetKind = TTargetKind::Ally;
      // A self-targeting skill aims at the acting member's party position.
      action.TargetIndex = ActorIndex;
      return true;
    case TSkillScope::OneAlly: return ChooseAlly();
    case TSkillScope::AllAllies: action.TargetKind = TTargetKind::AllAllies; return true;
  }
  // A scope value outside these five counts as cancelled.
  return false;
}

bool TLcfBattleScene::ChooseSkill() {
  TLcfgPlayerItem& actor = *CurrentActor;
  SkillWindow = std::make_unique<TLcfSkillWindow>(Game, source_, actor.ID);
  SkillWindow->OpenList();
  // A member who chose a skill before starts at that skill and that scroll row again.
  if (actor.Action.SkillId > 0) {
    SkillWindow->SetTopRow(actor.Action.SkillTopRow);
    SkillWindow->SelectSkill(actor.Action.SkillId);
  }
  for (;;) {
    RunFrame();
    if (Pressed(ibCancel)) {
      Game.System.PlaySound(TSystemSound::Cancel);
      SkillWindow.reset();
      return false;
    }
    if (!Pressed(ibDecision)) continue;
    // The choice is stored even when it cannot be used, so the next opening returns to it.
    actor.Action.SkillTopRow = SkillWindow->TopRow;
    actor.Action.SkillId = SkillWindow->SelectedSkill();
    if (!actor.CanUseSkill(actor.Action.SkillId)) {
      Game.System.PlaySound(TSystemSound::Buzzer);
      continue;
    }
    Game.System.PlaySound(TSystemSound::Decision);
    SkillWindow->SetActive(false);
    if (TargetBySkill(actor.Action.SkillId)) {
      SkillWindow.reset();
      return true;
    }
    // Cancelling the target step keeps the skill list open for another choice.
    SkillWindow->SetActive(true);
  }
}

bool TLcfBattleScene::ChooseItem() {
  TLcfgPlayerItem& actor = *CurrentActor;
  ItemWindow = std::make_unique<TLcfItemWindow>(Game, source_, actor.ID);
  ItemWindow->OpenList();
  // The item cursor and top row belong to the scene, not to the member, so the next member's item
  // list opens where the last one was left. Cursor 0 leaves the list at its start.
  if (ItemCursor > 0) {
    ItemWindow->SetTopRow(ItemTopRow);
    ItemWindow->SetCursor(ItemCursor);
  }
  for (;;) {
    RunFrame();
    if (Pressed(ibCancel)) {
      Game.System.PlaySound(TSystemSound::Cancel);
      ItemWindow.reset();
      return false;
    }
    if (!Pressed(ibDecision)) continue;
    ItemTopRow = ItemWindow->TopRow;
    ItemCursor = ItemWindow->CursorIndex;
    const int itemId = ItemWindow->SelectedItem();
    actor.Action.ItemId = itemId;
    if (!actor.MayUseItem(itemId)) {
      Game.System.PlaySound(TSystemSound::Buzzer);
      continue;
    }
    Game.System.PlaySound(TSystemSound::Decision);
    ItemWindow->SetActive(false);
    const TLcfItemItem& item = Game.SaveData.World().Database().Items.Get(itemId);
    bool chosen = true;
    // Items that are neither medicine nor skill items take no target and are chosen at once.
    actor.Action.TargetKind = TTargetKind::None;
    if (item.ItemType == TItemType::Medicine) {
      if (item.WholeParty) actor.Action.TargetKind = TTargetKind::AllAllies;
      else chosen = ChooseAlly();
    } else if (item.ItemType == TItemType::SkillItem) {
      // A skill item asks for targets by its skill's scope.
      chosen = TargetBySkill(item.SkillID);
    }
    if (chosen) {
      ItemWindow.reset();
      return true;
    }
    ItemWindow->SetActive(true);
  }
}

// Turns ---------------------------------------------------------------------------------------------

void TLcfBattleScene::StartTurn() {
  TLcfgSaveData& save = Game.SaveData;
  save.Party.CountTurn();
  // On a first strike the monsters' actions are cleared instead of chosen, and MonstersSkipTurn
  // passes the same flag on to the actions.
  if (PartyFirstStrike) {
    for (int i = 0; i < save.Monsters.Count(); ++i) save.Monsters.MonsterAt(i).Action.Reset();
  } else {
    save.Monsters.ChooseActions();
  }
  StatusWindow.Release();
  PartyCommandWindow.Release();
  ActorCommandWindow.Release();
  BattleMessageWindow.Open();
  BattleMessageWindow.ClearLines(0);
  TurnOrder.clear();
  // Every party member and every visible monster get a place; hidden monsters are left out of this
  // turn.
  for (int i = 0; i < save.Party.MemberCount(); ++i) TurnOrder.push_back(save.Party.MemberAt(i));
  for (int i = 0; i < save.Monsters.Count(); ++i)
    if (save.Monsters.MonsterAt(i).Visible) TurnOrder.push_back(&save.Monsters.MonsterAt(i));
  for (TLcfgUnitItem* b : TurnOrder)
    if (b->Action.Kind == TActionKind::Auto) b->ChooseAction();
  for (TLcfgUnitItem* b : TurnOrder) b->RollInitiative();
  // Highest initiative acts first. std::sort is not stable, so battlers with equal initiative come
  // in no fixed order.
  std::sort(TurnOrder.begin(), TurnOrder.end(),
            [](const TLcfgUnitItem* a, const TLcfgUnitItem* b) { return a->Initiative > b->Initiative; });
  save.BattleScripter.ForgetExecutedPages();
  Actions.MonstersSkipTurn = PartyFirstStrike;
  Phase = phActions;
}

void TLcfBattleScene::StepActions() {
  // One battler acts per call, with battle events and the end check run before each one.
  RunBattleEvents();
  if (!TurnOrder.empty()) {
    TLcfgUnitItem* battler = TurnOrder.front();
    TurnOrder.erase(TurnOrder.begin());
    Actions.Act(*battler);
    return;
  }
  // After the last battler the first-strike turn is over, so both flags clear before the next
  // commands.
  PartyFirstStrike = false;
  Actions.MonstersSkipTurn = false;
  OpenPartyCommand();
}

void TLcfBattleScene::RunBattleEvents() {
  // Runs events until none starts. Each pass runs frames while an event runs, checks for game over
  // and for the battle's end, then asks the troop for another page. A missing troop or a detached
  // scripter stops after the first pass.
  TLcfgSaveData& save = Game.SaveData;
  TLcfgBattleScripter& scripter = save.BattleScripter;
  CheckEnd();
  BattleMessageWindow.ClearLines(0);
  const TLcfMonGroupItem* troop = save.World().Database().MonGroups.Find(TroopId);
  for (;;) {
    while (scripter.IsRunning()) RunFrame();
    if (Game.System.SceneId == sidGameOver) {
      // The event ended the game: no result, but the next battle starts afresh.
      Started = false;
      throw ELcfBattleEnd();
    }
    CheckEnd();
    if (!troop || !scripter.Attached() || !scripter.StartBattlePage(*troop)) return;
  }
}

void TLcfBattleScene::CheckEnd() {
  TLcfgSaveData& save = Game.SaveData;
  // The party loses when every member is permanently disabled; an empty party counts as disabled
  // too. Defeat throws, so Victory is not reached when both hold.
  bool disabled = true;
  for (int i = 0; i < save.Party.MemberCount(); ++i)
    if (!save.Party.MemberAt(i)->IsPermanentlyDisabled()) disabled = false;
  if (disabled) Defeat();
  if (save.Monsters.AliveCount() == 0) Victory();
}

void TLcfBattleScene::TryEscape() {
  TLcfgPartyInfo& party = Game.SaveData.Party;
  for (int i = 0; i < party.MemberCount(); ++i) party.MemberAt(i)->Action.Reset();
  StatusWindow.Release();
  PartyCommandWindow.Release();
  ClearLines(0);
  const TLcfVocabulary& words = Game.SaveData.World().Database().Vocabulary;
  const int r = Game.Rng.Next(100);
  // A roll below EscapeChance escapes, and so does any try during the first-strike turn. EndBattle
  // then throws, so the failure lines below are never reached.
  if (r < EscapeChance || PartyFirstStrike) {
    SetLine(0, words.Text(bwEscaped));
    Wait(10, 40);
    Game.System.PlaySound(TSystemSound::Escape);
    EndBattle(brEscape);
  }
  SetLine(0, words.Text(bwEscapeFailed));
  Wait(10, 40);
  // Each failure raises the chance by 10 for later tries, and the turn starts with the party's
  // actions reset above.
  EscapeChance += 10;
  StartTurn();
}

void TLcfBattleScene::ShowQueue() {
  // Shows the message pool in pages of up to four lines in the shared message window. An empty
  // entry ends the current page early, or is skipped at a page's start. Each page runs frames
  // until the window closes.
  TLcfMessagePool& pool = *Game.MessagePool;
  TLcfMessageWindow& window = *Game.MessageWindow;
  while (pool.Count() > 0) {
    Game.System.FaceAllowed = 0;
    window.PrepareMessage();
    while (pool.Count() > 0 && window.LineCount() < kLinesPerPage) {
      std::string text = pool.Take();
      if (text.empty()) {
        if (window.LineCount() > 0) break;
        continue;
      }
      window.AddLine(text);
    }
    // A pool holding only empty entries ends here without showing a page.
    if (window.LineCount() == 0) break;
    while (window.Exists()) RunFrame();
  }
  window.Release();
}

void TLcfBattleScene::Victory() {
  TLcfgSaveData& save = Game.SaveData;
  const TLcfGameDatabase& db = save.World().Database();
  const TLcfVocabulary& words = db.Vocabulary;
  Game.System.PlayMusic(Game.System.VictoryMusic());
  BattleMessageWindow.Release();
  Game.MessageWindow->Release();

  // The totals are summed in 64 bits and clamped to the int range, so many monsters cannot
  // overflow them. Only visible monsters count, and each monster's drop is rolled once.
  int64_t exp = 0, gold = 0;
  std::vector<int> drops;
  for (int i = 0; i < save.Monsters.Count(); ++i) {
    const TLcfgMonsterItem& m = save.Monsters.MonsterAt(i);
    if (!m.Visible) continue;
    const TLcfMonsterItem& record = m.Record();
    exp += record.Exp;
    gold += record.Gold;
    if (record.DropItem > 0 && Drops(record.DropChance, Game.Rng.Next(100))) drops.push_back(record.DropItem);
  }
  const int e = static_cast<int>(std::clamp<int64_t>(exp, 0, INT32_MAX));
  const int g = static_cast<int>(std::clamp<int64_t>(gold, 0, INT32_MAX));

  TLcfMessagePool& pool = *Game.MessagePool;
  pool.Clear();
  // The victory, experience, gold and item lines are read first; the experience, gold and items
  // are given only afterwards, and the level-up lines follow in a second run of pages.
  pool.Add(words.Text(bwVictory) + kPageWait);
  if (e > 0) pool.Add(std::to_string(e) + kGapText + words.Text(bwExpGained) + kShortWait);
  if (g > 0)
    pool.Add(words.Text(bwGoldFound1) + kGapText + std::to_string(g) + words.Text(bwCurrency) +
             words.Text(bwGoldFound2) + kShortWait);
  for (int item : drops) pool.Add(db.Items.Get(item).Name + words.Text(bwItemFound) + kShortWait);
  ShowQueue();

  for (int i = 0; i < save.Party.MemberCount(); ++i) {
    TLcfgPlayerItem& member = *save.Party.MemberAt(i);
    // Members with no HP gain no experience.
    if (member.Hp <= 0) continue;
    std::vector<std::string> lines;
    member.GainExp(e, &lines);
    for (std::string& line : lines) pool.Add(std::move(line));
  }
  save.Party.GainGold(g);
  for (int item : drops) save.Party.GainItem(item, 1);
  ShowQueue();
  BattleMessageWindow.ClearLines(0);
  EndBattle(brVictory);
}

void TLcfBattleScene::Defeat() {
  Game.System.PlayMusic(Game.System.GameOverMusic());
  BattleMessageWindow.Release();
  TLcfMessageWindow& window = *Game.MessageWindow;
  // The defeat line stays up until the message window closes; only then does the battle end.
  Game.System.FaceAllowed = 0;
  window.PrepareMessage();
  window.AddLine(Game.SaveData.World().Database().Vocabulary.Text(bwDefeat));
  while (window.Exists()) RunFrame();
  EndBattle(brDefeat);
}

void TLcfBattleScene::EndBattle(int result) {
  TLcfgSaveData& save = Game.SaveData;
  TLcfgSystem& system = Game.System;
  // The result goes into the byte the setup pointed at, if any.
  if (ResultTarget) *ResultTarget = static_cast<uint8_t>(result);
  for (int i = 0; i < save.Actors.Count(); ++i) save.Actors.Items(i)->ClearBattleState();
  EraseScreen(system.Transition(TSystemTransition::BattleEndErase));
  // Saved before Reset clears them.
  const bool canLose = CanLose, wasDark = ScreenWasDark;
  Reset();
  save.Screen.SetScreenFlash(0, 0, 0, 0, 0);
  // A battle test goes to the game-over scene after 30 frames, without counting the battle.
  if (Game.Mode.BattleTestMode) {
    Wait(30, 30);
    system.SceneId = sidGameOver;
    throw ELcfBattleEnd();
  }
  // A defeat in a battle that allows losing returns to the field like any other end and counts as
  // a defeat. A timer abort counts only as a battle.
  const bool gameOver = result == brDefeat && !canLose;
  if (!gameOver) {
    TLcfgPartyInfo& party = save.Party;
    party.CountBattle();
    if (result == brVictory) party.CountVictory();
    else if (result == brEscape) party.CountEscape();
    else if (result == brDefeat) party.CountDefeat();
    if (Game.RefreshMapEvents) Game.RefreshMapEvents();
    system.SceneId = sidField;
    system.PlayMusic(system.BattleReturnMusic);
    TLcfScene* field = Game.Scene ? Game.Scene(sidField) : nullptr;
    // The field screen is shown only if it was visible when the battle began.
    if (!wasDark && field) field->ShowScreen(system.Transition(TSystemTransition::BattleEndShow));
  } else {
    system.SceneId = sidGameOver;
  }
  // Every path ends in a throw, so no caller continues after EndBattle.
  throw ELcfBattleEnd();
}

}  // namespace kestel
