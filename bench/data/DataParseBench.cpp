// Parse throughput of the data files: a large generated database (thousands of records, long
// scripts) and a large map unit. Goal for the database: at least 200 MB/s.
#include <benchmark/benchmark.h>

#include "data/DataBaseObj.h"
#include "data/LD_Map.h"

namespace kestel {
namespace {

std::vector<uint8_t> LargeDatabase() {
  TLcfGameDatabase db;
  // 5,000 named switches and variables, then 2,000 common events of 150 lines cycling through four
  // line kinds, each script closed by an empty line.
  for (int i = 1; i <= 5000; ++i) {
    db.Switches.FindOrCreate(i).Name = "Switch " + std::to_string(i);
    db.Variables.FindOrCreate(i).Name = "Variable " + std::to_string(i);
  }
  for (int i = 1; i <= 2000; ++i) {
    auto& ce = db.CommonEvents.FindOrCreate(i);
    ce.Name = "Common event " + std::to_string(i);
    // Triggers cycle through 3, 4 and 5.
    ce.Trigger = static_cast<uint8_t>(3 + i % 3);
    ce.Script.Clear();
    for (int l = 0; l < 150; ++l) {
      switch (l % 4) {
        case 0: ce.Script.Add({10110, l % 5, "A line of message text, long enough to matter.", {}}); break;
        case 1: ce.Script.Add({10220, l % 5, "", {0, i, i + 1, 0, 1, 300}}); break;
        case 2: ce.Script.Add({10310, l % 5, "", {-1, 2, 5000, 100000}}); break;
        default: ce.Script.Add({11110, l % 5, "Picture", {1, 160, 120, 100, 0, 0, 0, 100, 100, 100, 100}}); break;
      }
    }
    ce.Script.Add({});
  }
  // Vocabulary entries 1 to 120 all get the same text.
  for (int i = 1; i <= 120; ++i) db.Vocabulary.SetText(i, "Vocabulary text");
  return db.SaveToBytes();
}

void BM_DatabaseParse(benchmark::State& state) {
  const std::vector<uint8_t> bytes = LargeDatabase();
  // One database object is loaded again on every iteration.
  TLcfGameDatabase db;
  for (auto _ : state) {
    TByteReader r(bytes);
    db.LoadFromStream(r);
    benchmark::DoNotOptimize(db.CommonEvents.Count());
  }
  // The whole file counts once per iteration, for comparison with the 200 MB/s goal.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
  state.counters["file_MB"] = bytes.size() / 1e6;
}
BENCHMARK(BM_DatabaseParse)->Unit(benchmark::kMillisecond);

void BM_DatabaseWrite(benchmark::State& state) {
  const std::vector<uint8_t> bytes = LargeDatabase();
  TLcfGameDatabase db;
  TByteReader r(bytes);
  db.LoadFromStream(r);
  for (auto _ : state) benchmark::DoNotOptimize(db.SaveToBytes().size());
  // The bytes counted are those of the loaded file, not of each written copy.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_DatabaseWrite)->Unit(benchmark::kMillisecond);

void BM_MapParse(benchmark::State& state) {
  TLcfMap map;
  // A 500 x 500 map with 500 events, each with one script line on page 1; X runs from 1 to 499 and
  // then 0.
  map.Width = 500;
  map.Height = 500;
  map.FitLayers();
  for (int i = 1; i <= 500; ++i) {
    auto& e = map.Events.FindOrCreate(i);
    e.X = i % 500;
    e.Pages.Get(1).Script.Add({10110, 0, "Hello there", {}});
  }
  TByteWriter w;
  map.SaveFile(w);
  // Saved once; each iteration loads those bytes back into the same map object.
  for (auto _ : state) {
    TByteReader r(w.Bytes());
    map.LoadFile(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w.Size());
}
BENCHMARK(BM_MapParse)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestel
