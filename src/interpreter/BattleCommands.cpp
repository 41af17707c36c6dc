// The battle command and the battle-only commands.
#include "interpreter/BattleCommands.h"

#include <algorithm>

#include "battlers/LGD_Monster.h"
#include "battlers/LGD_Player.h"
#include "game/LGD_System.h"
#include "interpreter/FlowCommands.h"
#include "interpreter/LGD_Scripter.h"
#include "world/LGD_Map.h"

namespace kestel {
namespace {

// Any other source kind makes the battle use troop 0.
enum TTroopSource : int32_t { tsConstant = 0, tsVariable = 1 };
// Both 1 and 2 allow escaping; only 1 also arms the escape check.
enum TEscapeOption : int32_t { eoForbidden = 0, eoEndsEvent = 1, eoCase = 2 };
// The case numbers that the victory, escape and defeat commands pass to EnterCase.
enum TBattleResult : uint8_t { brVictory = 0, brEscape = 1, brDefeat = 2 };
enum THpChange : int32_t { hcIncrease = 0, hcDecrease = 1 };
// Kinds 0 and 1 reuse the general branch's evaluation; 2 and 3 ask a battler whether it can act.
enum TBattleCondition : int32_t { bcSwitch = 0, bcVariable = 1, bcActorCanAct = 2, bcMonsterCanAct = 3 };

// A value source: kind 0 the value, kind 1 the variable it names, else 0.
int32_t ValueOf(const TCommandStep& step, int kindParam) {
  // For example, kind 1 with value 7 reads variable 7, and kind 2 or higher reads as 0.
  const int32_t kind = step.Line.Param(kindParam), value = step.Line.Param(kindParam + 1);
  if (kind == 0) return value;
  if (kind == 1) return step.Game.System.Variable(value);
  return 0;
}

// The running battle's monster at the line's parameter 0, or nullptr outside a battle or the list.
TLcfgMonsterItem* Monster(const TCommandStep& step) {
  TBattleLinks* battle = step.Game.Battle;
  return battle && battle->InBattle() ? battle->Monsters().Find(step.Line.Param(0)) : nullptr;
}

// A monster the command has just brought to 0 HP falls with the defeat sound.
void FallIfDefeated(const TCommandStep& step, TLcfgMonsterItem& monster, bool hadHp) {
  if (!hadHp || monster.Hp > 0) return;
  step.Game.System.PlaySound(TSystemSound::EnemyDeath);
  monster.StartCollapse();
}

// The backdrop of the terrain under the player, or an empty name when the map has no player.
std::string TerrainBackdrop(const TScriptContext& game) {
  const TLcfgCharacter* player = game.Map.Player;
  if (!player) return "";
  return game.Map.Terrain(game.Map.TerrainIdAt(player->X, player->Y)).BackdropName;
}

}  // namespace

namespace battle {

void Battle(const TCommandStep& step) {
  const TLcfEventScriptLine& line = step.Line;
  TScriptContext& game = step.Game;
  TBattleSetup setup;
  switch (line.Param(0)) {
    case tsConstant: setup.TroopId = line.Param(1); break;
    case tsVariable: setup.TroopId = game.System.Variable(line.Param(1)); break;
    default: setup.TroopId = 0; break;
  }
  // Backdrop precedence: the line's own text when parameter 2 is 1, then the system's override
  // when it is set, then the terrain under the player.
  if (line.Param(2) == 1) setup.BackdropName = line.Text;
  else if (!game.System.BackdropOverride.empty()) setup.BackdropName = game.System.BackdropOverride;
  else setup.BackdropName = TerrainBackdrop(game);
  setup.CanEscape = line.Param(3) > 0;
  setup.CanLose = line.Param(4) > 0;
  setup.PartyFirstStrike = line.Param(5) != 0;
  // The frame's branch slot for this indent goes to the battle as its result target.
  setup.ResultTarget = step.Frame.Branch(line.Indent);
  if (line.Param(3) == eoEndsEvent) step.Scripter.ArmBattleEscapeCheck(line.Indent);
  // Without a field the setup is built but no battle starts.
  if (game.Field) game.Field->StartBattle(setup);
}

void VictoryCase(const TCommandStep& step) { EnterCase(step, brVictory); }
void EscapeCase(const TCommandStep& step) { EnterCase(step, brEscape); }
void DefeatCase(const TCommandStep& step) { EnterCase(step, brDefeat); }

void ChangeMonsterHp(const TCommandStep& step) {
  TLcfgMonsterItem* monster = Monster(step);
  if (!monster) return;
  const int64_t amount = ValueOf(step, 2);
  // A negative maximum is floored at 0 so that the clamp bounds below stay ordered.
  const int max = std::max(0, monster->MaxHp());
  const bool hadHp = monster->Hp > 0;
  if (step.Line.Param(1) == hcIncrease) {
    // Raising HP leaves a monster already at 0 alone.
    if (!hadHp) return;
    // The upper bound is at least 1 so that it never falls below the lower bound. For example, 30
    // + 40 against a maximum of 50 becomes 50.
    monster->Hp = static_cast<int32_t>(std::clamp<int64_t>(monster->Hp + amount, 1, std::max(1, max)));
  } else {
    // For example, 30 - 40 clamps to 0. Then parameter 4 set adds the death condition, and unset
    // leaves the monster at 1 HP.
    monster->Hp = static_cast<int32_t>(std::clamp<int64_t>(monster->Hp - amount, 0, max));
    if (monster->Hp == 0) {
      if (step.Line.Param(4)) monster->AddCondition(TLcfgUnitItem::kDeath);
      else monster->Hp = 1;
    }
  }
  // Runs after both ways. It fells the monster only when it had HP before this command and is now
  // at 0.
  FallIfDefeated(step, *monster, hadHp);
}

void ChangeMonsterMp(const TCommandStep& step) {
  TLcfgMonsterItem* monster = Monster(step);
  if (!monster) return;
  const int32_t amount = ValueOf(step, 2);
  if (step.Line.Param(1) == hcIncrease) monster->GainMp(amount);
  else monster->LoseMp(amount);
}

void ChangeMonsterCondition(const TCommandStep& step) {
  TLcfgMonsterItem* monster = Monster(step);
  if (!monster) return;
  // Taken before the change so that only a condition that brings HP to 0 now triggers the fall.
  const bool hadHp = monster->Hp > 0;
  if (step.Line.Param(1) == 0) monster->AddCondition(step.Line.Param(2));
  else monster->RemoveCondition(step.Line.Param(2));
  // Inflicting the knock-out fells it like any other defeat.
  FallIfDefeated(step, *monster, hadHp);
}

void RevealMonster(const TCommandStep& step) {
  if (TLcfgMonsterItem* monster = Monster(step)) monster->Visible = 1;
}

void ChangeBackground(const TCommandStep& step) {
  TBattleLinks* battle = step.Game.Battle;
  if (battle && battle->InBattle()) battle->ChangeBackdrop(step.Line.Text);
}

void ShowAnimation(const TCommandStep& step) {
  TBattleLinks* battle = step.Game.Battle;
  const int32_t id = step.Line.Param(0);
  // Ids of 0 or below, and any call outside a battle, play nothing.
  if (!battle || !battle->InBattle() || id <= 0) return;
  TLcfgMonster& monsters = battle->Monsters();
  monsters.PlayAnimation(id, step.Line.Param(1));
  // With the wait option the interpreter waits two frames per animation frame: 10 frames hold it
  // for 20.
  if (step.Line.Param(2)) step.Scripter.WaitFrames = monsters.Graphic.FrameCount() * 2;
}

void ConditionalBranch(const TCommandStep& step) {
  uint8_t* branch = step.Frame.Branch(step.Line.Indent);
  // With no branch slot at this indent the whole branch is skipped.
  if (!branch) return step.Frame.SkipToIndent(step.Line.Indent);
  TBattleLinks* battle = step.Game.Battle;
  const bool inBattle = battle && battle->InBattle();
  bool holds = false;
  switch (step.Line.Param(0)) {
    // The same parameters as the general branch's switch and variable conditions.
    case bcSwitch:
    case bcVariable: holds = EvaluateCondition(step); break;
    case bcActorCanAct: {
      // Outside a battle there is no actor to ask, so the condition is false.
      const TLcfgPlayerItem* actor = inBattle ? battle->Actors().Find(step.Line.Param(1)) : nullptr;
      holds = actor && actor->CanAct();
      break;
    }
    case bcMonsterCanAct: {
      const TLcfgMonsterItem* monster = inBattle ? battle->Monsters().Find(step.Line.Param(1)) : nullptr;
      holds = monster && monster->CanAct();
      break;
    }
    default: break;
  }
  *branch = holds ? 0 : 1;
  // The slot holds 0 when the condition holds and 1 otherwise. The body then enters case 0, while
  // ElseBranch enters case 1.
  EnterCase(step, 0);
}

void ElseBranch(const TCommandStep& step) { EnterCase(step, 1); }

void EndBattle(const TCommandStep& step) {
  TBattleLinks* battle = step.Game.Battle;
  // Aborts only a battle that is running; otherwise the command does nothing.
  if (battle && battle->InBattle()) battle->Abort();
}

}  // namespace battle
}  // namespace kestel
