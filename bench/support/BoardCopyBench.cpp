// The yardstick every drawing benchmark is read against: one full-screen board copy.
#include <benchmark/benchmark.h>

#include "kit/VeliskSheet.h"

namespace kestel {
namespace {

void BM_BoardCopy(benchmark::State& state) {
  TVeliskBoard a(320, 240), b(320, 240);
  for (auto _ : state) {
    b.CopyBoard(0, 0, a.BoundsRect(), a);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BoardCopy);

}  // namespace
}  // namespace kestel
