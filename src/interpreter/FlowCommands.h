// Flow-control commands: the end of a script, branches by indent, labels, loops, ending and
// erasing the event, calling another event, comments and waiting. The branch helpers serve every
// family whose commands choose a case (choices, the inn, battles, shops).
#pragma once

#include "interpreter/CommandTable.h"

namespace kestel {

// A case marker at the line's indent: enters its body when the frame's branch byte at that
// indent equals `caseValue` (and sets it to 255 so later markers of the structure pass), else
// skips to the next line of its indent.
void EnterCase(const TCommandStep& step, int caseValue);

namespace flow {

// Lines the interpreter passes over: closing lines, labels, loop heads, continuation lines.
void Nothing(const TCommandStep& step);
void EndOfScript(const TCommandStep& step);
void ConditionalBranch(const TCommandStep& step);
void ElseBranch(const TCommandStep& step);
void JumpToLabel(const TCommandStep& step);
void LoopEnd(const TCommandStep& step);
void BreakLoop(const TCommandStep& step);
void EndEventProcessing(const TCommandStep& step);
void EraseEvent(const TCommandStep& step);
void CallEvent(const TCommandStep& step);
void Comment(const TCommandStep& step);
void Wait(const TCommandStep& step);

}  // namespace flow

// The condition kinds of the conditional branch.
enum class TConditionKind : int32_t {
  Switch = 0, Variable = 1, Timer = 2, Gold = 3, Item = 4, Actor = 5, Facing = 6, Vehicle = 7,
  StartedByAction = 8, MusicLooped = 9,
};
// Whether the conditional branch line's condition holds; kinds without an evaluator yet (and
// unknown kinds) are false.
bool EvaluateCondition(const TCommandStep& step);
// Whether the kind has an evaluator (for `kestel-data script`).
bool ConditionBuilt(int32_t kind);

}  // namespace kestel
