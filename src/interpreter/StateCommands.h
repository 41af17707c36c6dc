// Commands that change the game's data: switches and variables on one, a range or a
// variable-named target, the timer, gold, items, party members, and reading the terrain or the
// event at a cell. The helpers serve the actor commands as well: the value source that many
// commands share, the page refresh and the all-dead check.
#pragma once

#include <cstdint>

#include "interpreter/CommandTable.h"

namespace kestel {

// Variable values the variable command produces lie within -kVariableLimit..kVariableLimit.
inline constexpr int32_t kVariableLimit = 999999;

// A value given as a pair of parameters, a kind at `kindParam` and a value after it: kind 0 the
// value itself, kind 1 the content of that variable, any other kind 0.
int32_t SourceValue(const TCommandStep& step, int kindParam);
// The map's events choose their pages again.
void RefreshEvents(const TCommandStep& step);
// On the field, a party that can no longer act ends the game.
void CheckAllDeadOnField(const TCommandStep& step);

namespace state {

void ControlSwitches(const TCommandStep& step);
void ControlVariables(const TCommandStep& step);
void ControlTimer(const TCommandStep& step);
void ChangeGold(const TCommandStep& step);
void ChangeItems(const TCommandStep& step);
void ChangePartyMembers(const TCommandStep& step);
void GetTerrainId(const TCommandStep& step);
void GetEventId(const TCommandStep& step);

}  // namespace state
}  // namespace kestel
