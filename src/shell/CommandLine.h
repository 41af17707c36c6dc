// The command line: named options (taken out first, anywhere on the line) and the positional
// arguments with their fixed meanings (test mode, "HideTitle", "Window", troop ID).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/StartupFlags.h"

namespace kestel {

// Bad usage: the program prints the message and ends with status 2.
class UsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TScreenshotRequest {
  int64_t frame = 0;
  std::string path;
};

struct TCommandLine {
  std::string gameDir;           // --game DIR; empty: the current directory
  bool window = false;           // --window
  bool headless = false;         // --headless
  int64_t frames = -1;           // --frames N; -1: no limit
  std::string inputFile;         // --input FILE
  std::vector<TScreenshotRequest> screenshots;  // --screenshot F:PATH
  std::string audioLog;          // --audio-log PATH
  std::optional<uint64_t> seed;  // --seed N
  std::string encoding;          // --encoding CP
  bool printEncoding = false;    // --print-encoding: say the game's code page and end
  int scale = 0;                 // --scale N: the window opens at N times 320 x 240; 0: unset
  std::string recordFile;        // --record FILE
  std::optional<uint64_t> monkey;  // --monkey SEED: random input
  int64_t progressEvery = 0;     // --progress N: frame and memory on stdout every N frames; 0: never
  bool sweep = false;            // --sweep: play every map headless with random input
  int64_t sweepFrames = 600;     // --sweep-frames N: frames played on each map
  int sweepJobs = 0;             // --sweep-jobs N: maps played at once; 0: one per processor
  int sweepMap = 0;              // --sweep-map ID: that map alone; 0: every map
  bool help = false;
  bool version = false;
  std::vector<std::string> positional;
  std::vector<std::string> arguments;  // the whole line as given
};

// The most positional arguments: MODE HideTitle Window TROOP.
inline constexpr size_t kMaxPositional = 4;
inline constexpr int kMaxScale = 8;

// Raises UsageError for an unknown option (any other word starting with "-"), a missing or
// malformed value, more than four positional words, a screenshot the frame limit never reaches,
// --monkey with --input, and --sweep with an option that gives input, frames or pictures.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

TStartupFlags EvaluateArguments(const std::vector<std::string>& positional,
                                const std::string& testPlayKeyword);

// The warning for a first positional word that selects no mode, or "" when it does (or is empty).
std::string UnknownModeWarning(const std::vector<std::string>& positional,
                               const std::string& testPlayKeyword);

const char* UsageText();

}  // namespace kestel
