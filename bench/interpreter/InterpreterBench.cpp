// Lines per second of the interpreter on a tight loop without waits, and the cost of one map
// interpreter frame at its 10,000-line cap. Variable operations have no handler yet: the loop's
// body stands in for them with message-option lines, which write game-wide state the same way,
// around a variable test and a jump back to its label.
#include <benchmark/benchmark.h>

#include "interpreter/InterpreterFixture.h"

namespace {

using namespace kestel;
using enum EventCode;
using testing::Line;

// Stand-in for a variable operation: writes four fields of the system state.
TLcfEventScriptLine StateWrite(int value) { return Line(MessageOptions, 0, {0, value, 1, 0}); }

void BM_TightLoopLines(benchmark::State& state) {
  testing::TestInterpreter game;
  const TLcfEventScriptList script = testing::Script({
      Line(Label, 0, {1}),
      StateWrite(0),
      StateWrite(1),
      StateWrite(2),
      Line(ConditionalBranch, 0, {1, 1, 0, 0, 1}),  // variable 1 >= 0
      Line(Label, 1, {2}),
      Line(BranchEnd),
      Line(JumpToLabel, 0, {1}),
  });
  game.scripter.StartScript(0, script);
  for (auto _ : state) game.scripter.RunMapFrame();
  state.SetItemsProcessed(state.iterations() * TLcfgBaseScripter::kLinesPerFrame);
}
BENCHMARK(BM_TightLoopLines);

// A loop whose body is a loop end: the shortest path through the step.
void BM_MapFrameAtTheCap(benchmark::State& state) {
  testing::TestInterpreter game;
  game.scripter.StartScript(0, testing::Script({Line(Loop), Line(Label, 1, {1}), Line(LoopEnd)}));
  for (auto _ : state) game.scripter.RunMapFrame();
  state.SetItemsProcessed(state.iterations() * TLcfgBaseScripter::kLinesPerFrame);
}
BENCHMARK(BM_MapFrameAtTheCap)->Unit(benchmark::kMicrosecond);

}  // namespace
