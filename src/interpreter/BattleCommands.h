// The battle command with its outcome cases, and the commands that act only inside a battle:
// changing a monster's HP, MP or conditions, revealing it, the backdrop, a battle animation,
// the battle's own conditional branch and ending the battle. The battle-only commands reach the
// running battle through TBattleLinks and do nothing without one.
#pragma once

#include "interpreter/CommandTable.h"

namespace kestel {
namespace battle {

void Battle(const TCommandStep& step);
void VictoryCase(const TCommandStep& step);
void EscapeCase(const TCommandStep& step);
void DefeatCase(const TCommandStep& step);
void ChangeMonsterHp(const TCommandStep& step);
void ChangeMonsterMp(const TCommandStep& step);
void ChangeMonsterCondition(const TCommandStep& step);
void RevealMonster(const TCommandStep& step);
void ChangeBackground(const TCommandStep& step);
void ShowAnimation(const TCommandStep& step);
void ConditionalBranch(const TCommandStep& step);
void ElseBranch(const TCommandStep& step);
void EndBattle(const TCommandStep& step);

}  // namespace battle
}  // namespace kestel
