// Commands that change actors: experience, level, parameters, skills, equipment, HP, MP,
// conditions, full recovery and a simulated attack, which share one loop over their targets
// (the whole party, one actor, or the actor a variable names), and the name, title, map graphic
// and face of one actor.
#pragma once

#include "interpreter/CommandTable.h"

namespace kestel {
namespace actor {

// Codes 10410..10500: the command's effect on each target, then the all-dead check on the
// field.
void ForEachTarget(const TCommandStep& step);

void ChangeName(const TCommandStep& step);
void ChangeTitle(const TCommandStep& step);
void ChangeGraphic(const TCommandStep& step);
void ChangeFace(const TCommandStep& step);

}  // namespace actor
}  // namespace kestel
