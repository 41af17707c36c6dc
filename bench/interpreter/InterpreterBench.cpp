// Lines per second of the interpreter on a tight loop without waits (variable operations around
// a variable test and a jump back to its label), and the cost of one map interpreter frame at
// its 10,000-line cap.
#include <benchmark/benchmark.h>

#include "interpreter/InterpreterFixture.h"

namespace {

using namespace kestel;
using enum EventCode;
using testing::Line;

// Variable 1 += value; each one refreshes the map's event pages as in a game.
TLcfEventScriptLine StateWrite(int value) { return Line(ControlVariables, 0, {0, 1, 0, 1, 0, value}); }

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
