// `kestel --sweep`: a headless smoke test of a whole game. The program loads the game once; then
// for every map of the map tree a child process, forked from it (so hundreds of maps stay
// fast), places the party on the map, plays a number of frames of seeded random input and
// reports through shared memory how far it got and how it ended. A watchdog in the parent kills
// a child that stops finishing frames, so a hang or a crash on one map does not stop the sweep.
// Saves the random input makes go to a folder of the sweep's own, never into the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestel {

class TFormLcfGameMain;

enum class TSweepOutcome { Ok, Error, Hang, Crash };

struct TSweepOptions {
  int64_t Frames = 600;  // frames each map is played
  int Jobs = 0;          // children at once; 0: one per processor
  int OnlyMap = 0;       // sweep this map alone; 0: every map
  uint64_t Seed = 1;     // map M plays with random input and game stream seed + M
  int HangMs = 5000;     // a child that finishes no frame for this long is stopped
};

struct TSweepResult {
  int MapId = 0;
  std::string Label;  // "Map0003.lmu "Hollow Cave""
  TSweepOutcome Outcome = TSweepOutcome::Ok;
  int64_t Frames = 0;  // frames finished
  double Seconds = 0;
  double WorstFrameMs = 0;
  std::string Detail;  // the fatal error's text, the signal, the hang
};

// A fault the sweep's own tests plant in one map's child, to see a crash and a hang reported:
// KESTEL_SWEEP_FAULT="7:crash,8:hang" aborts the child of map 7 and stops the one of map 8 from
// finishing frames. Never set in play.
inline constexpr const char* kSweepFaultVariable = "KESTEL_SWEEP_FAULT";

// The line printed for one map.
std::string SweepLine(const TSweepResult& result);
// The closing line: maps ok and failed, the slowest map and its worst frame.
std::string SweepSummary(const std::vector<TSweepResult>& results, double seconds);

// The whole sweep on a root made from the command line (--sweep, --sweep-frames, ...): loads the
// game as the player starts it, then RunSweep. Returns the exit status.
int SweepGame(TFormLcfGameMain& root);

// Sweeps the game `root` has loaded (after FormShow): prints one line per map as the maps end,
// in map order, then the summary, on stdout. Returns 0 when every map ended ok, 1 otherwise.
int RunSweep(TFormLcfGameMain& root, const TSweepOptions& options);

}  // namespace kestel
