// What finding a big game's code page costs at start-up: every map read afresh (goal: under
// 300 ms for 700 maps), and a start whose data files are unchanged, answered by the cache (goal:
// under 2 ms). The game is support/BigGame: a 650 KB database and 700 maps; the database and map
// tree are loaded first, as the player has them when it chooses the page.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <memory>

#include "data/CodePageCache.h"
#include "data/DataBaseObj.h"
#include "data/GameCodePage.h"
#include "data/GameTexts.h"
#include "data/LD_MapTree.h"
#include "support/BigGame.h"

namespace kestel {
namespace {

// A written game with its database and map tree loaded, and a cache folder of its own.
struct TLoadedGame {
  bench::TBenchFolder Folder, Cache;
  bench::TBigGameSize Size;
  TLcfGameDatabase Database;
  TLcfMapIndex MapTree;

  explicit TLoadedGame(const bench::TBigGameOptions& options) {
    ::setenv("XDG_CACHE_HOME", Cache.Path().c_str(), 1);
    Size = bench::WriteBigGame(Folder.Path(), options);
    Database.LoadDatabase(Folder.Path());
    MapTree.LoadMapTree(Folder.Path());
  }
  TCodePageChoice Detect() { return DetectGameCodePage(Folder.Path(), &Database, &MapTree); }
  void ForgetCache() { std::remove(TCodePageCache(Folder.Path()).File().c_str()); }
  void Count(benchmark::State& state) const {
    state.counters["maps"] = Size.Maps;
    state.counters["events"] = Size.Events;
    state.counters["script_lines"] = Size.ScriptLines;
    state.counters["database_KB"] = static_cast<double>(Size.DatabaseBytes) / 1e3;
    state.counters["maps_MB"] = static_cast<double>(Size.MapBytes) / 1e6;
  }
};

TLoadedGame& BigGame() {
  static TLoadedGame game{bench::TBigGameOptions{}};
  return game;
}

void BM_DetectFresh(benchmark::State& state) {
  TLoadedGame& game = BigGame();
  for (auto _ : state) {
    state.PauseTiming();
    game.ForgetCache();
    state.ResumeTiming();
    const TCodePageChoice choice = game.Detect();
    if (choice.Number != 1252 || choice.Details.back().find("afresh") == std::string::npos)
      state.SkipWithError(("not a fresh detection of 1252: " + choice.Describe()).c_str());
  }
  game.Count(state);
}
BENCHMARK(BM_DetectFresh)->Unit(benchmark::kMillisecond);

void BM_DetectCached(benchmark::State& state) {
  TLoadedGame& game = BigGame();
  game.Detect();
  for (auto _ : state) {
    const TCodePageChoice choice = game.Detect();
    if (choice.Details.back().find("taken from") == std::string::npos)
      state.SkipWithError(("not from the cache: " + choice.Details.back()).c_str());
  }
  game.Count(state);
}
BENCHMARK(BM_DetectCached)->Unit(benchmark::kMicrosecond);

// The two halves of a fresh detection: reading every text, and scoring them.
void BM_ReadBigGameTexts(benchmark::State& state) {
  TLoadedGame& game = BigGame();
  for (auto _ : state) benchmark::DoNotOptimize(ReadGameTexts(game.Folder.Path(), &game.Database, &game.MapTree).Own.size());
  game.Count(state);
}
BENCHMARK(BM_ReadBigGameTexts)->Unit(benchmark::kMillisecond);

void BM_ScoreBigGameTexts(benchmark::State& state) {
  TLoadedGame& game = BigGame();
  const TGameTexts texts = ReadGameTexts(game.Folder.Path(), &game.Database, &game.MapTree);
  for (auto _ : state) benchmark::DoNotOptimize(DetectCodePage(texts).Number);
  state.counters["own_KB"] = static_cast<double>(texts.OwnRead[0].Bytes + texts.OwnRead[1].Bytes + texts.OwnRead[2].Bytes) / 1e3;
  state.counters["defaults_KB"] = static_cast<double>(texts.DefaultsRead.Bytes) / 1e3;
  size_t beyondAscii = 0;
  for (const std::string& t : texts.Own) beyondAscii += t.size();
  state.counters["own_beyond_ascii_KB"] = static_cast<double>(beyondAscii) / 1e3;
}
BENCHMARK(BM_ScoreBigGameTexts)->Unit(benchmark::kMillisecond);

// The same database without maps: what detection from the database alone costs now.
void BM_DetectFreshDatabaseOnly(benchmark::State& state) {
  static TLoadedGame game{bench::TBigGameOptions{0, 0}};
  for (auto _ : state) {
    state.PauseTiming();
    game.ForgetCache();
    state.ResumeTiming();
    benchmark::DoNotOptimize(game.Detect().Number);
  }
  game.Count(state);
}
BENCHMARK(BM_DetectFreshDatabaseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestel
