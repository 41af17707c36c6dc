// What the screen and sound commands share: durations in tenths of a second as frames, the wait
// a command's wait option starts, and positions given as numbers or as variable numbers.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/LGD_System.h"
#include "interpreter/CommandTable.h"
#include "interpreter/LGD_Scripter.h"

namespace kestel {

inline constexpr int kFramesPerTenth = 6;

inline int TenthsToFrames(int32_t tenths) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{tenths} * kFramesPerTenth, INT32_MIN, INT32_MAX));
}

// A wait option holds the interpreter for the effect's frames, and for one frame even when the
// effect takes none.
inline void WaitForEffect(const TCommandStep& step, int frames) {
  step.Scripter.WaitFrames = std::max(frames, 1);
}

// Parameters `at` and `at + 1` as a position: the numbers themselves when `byVariables` is 0,
// else the values of the variables they name.
inline std::pair<int32_t, int32_t> PositionOf(const TCommandStep& step, int byVariables, int at) {
  const TLcfEventScriptLine& line = step.Line;
  if (line.Param(byVariables) == 0) return {line.Param(at), line.Param(at + 1)};
  return {step.Game.System.Variable(line.Param(at)), step.Game.System.Variable(line.Param(at + 1))};
}

}  // namespace kestel
