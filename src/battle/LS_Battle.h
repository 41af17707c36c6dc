// TLcfBattleScene (scene 2): a side-view, turn-based battle of the party against one troop.
// The first frame sets the battle up from what the field (or the battle test) stored in the
// save container: the backdrop, the monsters, the escape chance and the monsters' names. Then
// each turn the player commands every member who can take commands (or lets them fight by
// themselves), every battler acts once in order of a random initiative, and the troop's battle
// events run between actions. The battle ends in victory (experience, gold and drops), defeat,
// escape or an abort; the result goes where the caller asked, the party's counters count it and
// the map comes back, or the game is over.
//
// Every wait runs whole frames itself (input, update, drawing), so the picture keeps moving
// while an action is under way. The end of a battle unwinds whatever runs as ELcfBattleEnd,
// which only Run catches. The scene is what the actions see as their stage and what the
// battle-event commands reach as the running battle.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleActions.h"
#include "battle/BattleStage.h"
#include "battle/BattleWindows.h"
#include "interpreter/ScriptContext.h"
#include "presentation/GameWindows.h"
#include "presentation/PartyWindowSource.h"
#include "shell/LS_Base.h"

namespace kestel {

// The end of a battle: unwinds the waits and actions back to the scene's Run.
class ELcfBattleEnd : public std::exception {
public:
  const char* what() const noexcept override { return "the battle ended"; }
};

class TLcfBattleScene : public TLcfScene, public TBattleStage, public TBattleLinks {
  TLcfPartyWindowSource source_;

public:
  enum TPhase : int { phPartyCommand = 0, phActorCommand = 1, phActions = 2 };
  enum TResult : uint8_t { brVictory = 0, brEscape = 1, brDefeat = 2, brAborted = 3 };
  enum TPartyCommand : int { pcFight = 0, pcAuto = 1, pcEscape = 2 };
  enum TActorCommand : int { acAttack = 0, acSkill = 1, acDefend = 2, acItem = 3 };

  explicit TLcfBattleScene(TGameContext& game);

  void Reset() override;
  void Draw() override;
  void Step() override { Run(); }
  // One frame of the battle: the set-up on the first, else the update and the current phase.
  void Run();

  // The stage of the actions.
  void Wait(int min, int max) override;
  void WaitAnimation() override;
  void ClearLines(int from) override;
  void SetLine(int line, const std::string& text) override;

  // The running battle as the battle-event commands see it.
  TLcfgMonster& Monsters() override;
  TLcfgPlayer& Actors() override;
  bool InBattle() const override;
  void ChangeBackdrop(const std::string& name) override;
  // Ends the battle with the result "aborted".
  void Abort() override { EndBattle(brAborted); }

  // The frame's update every wait uses: screen effects, monsters, windows, the battle
  // interpreter and the timer.
  void UpdateFrame();
  // One whole frame inside a blocking loop: input, update, drawing and the frame wait.
  void RunFrame();

  // Set from the caller's battle set-up when the battle starts.
  int TroopId = 0;
  std::string BackdropName;
  bool CanEscape = true;
  bool CanLose = false;
  bool PartyFirstStrike = false;
  uint8_t* ResultTarget = nullptr;
  bool ScreenWasDark = false;

  int Phase = phPartyCommand;
  bool Started = false;
  int ActorIndex = -1;
  TLcfgPlayerItem* CurrentActor = nullptr;
  int ItemTopRow = 0, ItemCursor = 0;
  int EscapeChance = 0;
  std::vector<TLcfgUnitItem*> TurnOrder;
  TVeliskSheet Backdrop;

  TLcfBattleStatusWindow StatusWindow;
  TLcfBattleCommandWindow PartyCommandWindow;
  TLcfBattleCommandWindow ActorCommandWindow;
  std::unique_ptr<TLcfSkillWindow> SkillWindow;
  std::unique_ptr<TLcfItemWindow> ItemWindow;
  TLcfBattleStatusWindow AllyTargetWindow;
  TLcfBattleMonsterWindow MonsterTargetWindow;
  TLcfBattleMessageWindow BattleMessageWindow;
  TLcfBattleActions Actions;

  // The steps of the flow, public for the tests that drive them one by one.
  void StartBattle();
  void OpenPartyCommand();
  void NextActor();
  void PreviousActor();
  void OpenActorCommand();
  void StartTurn();
  void RunBattleEvents();
  void CheckEnd();
  void TryEscape();
  void Victory();
  void Defeat();
  [[noreturn]] void EndBattle(int result);
  // Monsters at AverageAgility m against the party's p: the chance of the first escape.
  static int EscapeChanceFor(int monsterAgility, int partyAgility);
  // Whether the troop's drop happens for a roll of Random(100).
  static bool Drops(int dropChance, int roll) { return dropChance >= roll; }

private:
  TBattleParts Parts();
  void LoadBackdrop();
  // The queued monster names, four lines a page, in the battle message window.
  void ShowAppearances();
  // The message queue in the message window, a page at a time, each read and closed.
  void ShowQueue();
  void StepPartyCommand();
  void StepActorCommand();
  void StepActions();
  void SlideToActorCommands();
  void SlideToPartyCommand();
  void PlaceWindows(int partyX, int statusX, int actorX);
  bool ChooseMonster();
  bool ChooseAlly();
  bool ChooseSkill();
  bool ChooseItem();
  // The target a skill asks for; false when the player cancelled the choice.
  bool TargetBySkill(int skillId);
  // Activates the list and reads the keys once per frame until decision or cancel: true for
  // decision; false at once for an empty list.
  bool ChooseInWindow(TLcfWindow& window);
  void ShowBattleMessageWindow();
  void CheckDebugKey();

  bool Pressed(uint16_t bits) const;
  bool Held(uint16_t bits) const;
};

}  // namespace kestel
