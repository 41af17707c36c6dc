/*
 * Turns the program's argument words into a TCommandLine, then maps the positional words onto
 * start-up flags and supplies the usage and unknown-mode texts. ParseCommandLine walks the words
 * once, taking named options anywhere on the line and collecting up to four positional words.
 * After the walk it checks which options may go together; every failure is a UsageError.
 * EvaluateArguments and UnknownModeWarning read only the positional list the parser collected,
 * with the test-play keyword passed in by the caller.
 */
#include "shell/CommandLine.h"

#include <charconv>

#include "common/CodePage.h"

namespace kestel {

namespace {

// from_chars must consume the whole text. "12x" stops at the x, so ptr falls short of end and this
// throws; a value too large for T gives result_out_of_range. Unsigned types also refuse a minus
// sign, so "--seed -1" fails here.
template <typename T>
T ParseNumber(const std::string& option, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty())
    throw UsageError(option + ": '" + text + "' is not a valid number");
  return value;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine cl;
  cl.arguments = args;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-h" is the only single-dash option, so it is tested before the dash rule below.
    if (arg == "-h") {
      cl.help = true;
      continue;
    }
    // An empty word counts as positional. A fifth positional word throws instead of being dropped.
    if (arg.empty() || arg[0] != '-') {
      if (cl.positional.size() == kMaxPositional)
        throw UsageError("unexpected argument '" + arg +
                         "': at most MODE HideTitle Window TROOP are taken");
      cl.positional.push_back(arg);
      continue;
    }
    // This refuses "-x" and a bare "--" (size 2) as unknown options.
    if (arg.size() < 3 || arg[1] != '-') throw UsageError("unknown option " + arg);
    std::string name = arg, value;
    bool hasValue = false;
    // "--name=value" splits at the first '=', and the value may be empty. Without '=', takeValue
    // uses the next word even when it starts with a dash, so "--game --window" sets gameDir to
    // "--window".
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    // Advancing i here keeps the word taken as a value from being parsed again as an option.
    auto takeValue = [&]() -> std::string {
      if (hasValue) return value;
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      return args[++i];
    };
    // Flag options refuse an attached value; "--window=1" throws.
    auto noValue = [&] {
      if (hasValue) throw UsageError(name + " takes no value");
    };
    if (name == "--game") cl.gameDir = takeValue();
    else if (name == "--window") { noValue(); cl.window = true; }
    else if (name == "--headless") { noValue(); cl.headless = true; }
    else if (name == "--frames") {
      // -1 is the "no limit" marker, so an explicit negative count is refused. 0 is accepted.
      cl.frames = ParseNumber<int64_t>(name, takeValue());
      if (cl.frames < 0) throw UsageError("--frames: the count must not be negative");
    } else if (name == "--input") cl.inputFile = takeValue();
    else if (name == "--screenshot") {
      const std::string v = takeValue();
      // The split is at the first colon, so PATH may itself hold colons. "10:" is refused here,
      // and ":a.png" fails in ParseNumber on its empty frame text.
      const size_t colon = v.find(':');
      if (colon == std::string::npos || colon + 1 >= v.size())
        throw UsageError("--screenshot expects FRAME:PATH, got '" + v + "'");
      TScreenshotRequest shot;
      shot.frame = ParseNumber<int64_t>(name, v.substr(0, colon));
      if (shot.frame < 0) throw UsageError("--screenshot: the frame must not be negative");
      shot.path = v.substr(colon + 1);
      cl.screenshots.push_back(shot);
    } else if (name == "--audio-log") cl.audioLog = takeValue();
    else if (name == "--seed") cl.seed = ParseNumber<uint64_t>(name, takeValue());
    else if (name == "--encoding") {
      cl.encoding = takeValue();
      // Parse answers 0 for a name it does not know; the name is stored only when the check
      // passes.
      if (TCodePage::Parse(cl.encoding) == 0)
        throw UsageError("--encoding: '" + cl.encoding + "' is no code page this player knows (" +
                         TCodePage::KnownList() + ")");
    } else if (name == "--print-encoding") { noValue(); cl.printEncoding = true; }
    else if (name == "--scale") {
      cl.scale = ParseNumber<int>(name, takeValue());
      // 0 stays free as the "unset" value, so the range starts at 1.
      if (cl.scale < 1 || cl.scale > kMaxScale)
        throw UsageError("--scale: N runs from 1 to " + std::to_string(kMaxScale));
    } else if (name == "--record") cl.recordFile = takeValue();
    else if (name == "--monkey") cl.monkey = ParseNumber<uint64_t>(name, takeValue());
    else if (name == "--progress") {
      cl.progressEvery = ParseNumber<int64_t>(name, takeValue());
      if (cl.progressEvery < 1) throw UsageError("--progress: N must be at least 1");
    } else if (name == "--sweep") { noValue(); cl.sweep = true; }
    else if (name == "--sweep-frames") {
      cl.sweepFrames = ParseNumber<int64_t>(name, takeValue());
      if (cl.sweepFrames < 1) throw UsageError("--sweep-frames: N must be at least 1");
    } else if (name == "--sweep-jobs") {
      cl.sweepJobs = ParseNumber<int>(name, takeValue());
      if (cl.sweepJobs < 1) throw UsageError("--sweep-jobs: N must be at least 1");
    } else if (name == "--sweep-map") {
      cl.sweepMap = ParseNumber<int>(name, takeValue());
      if (cl.sweepMap < 1) throw UsageError("--sweep-map: the map ID must be at least 1");
    } else if (name == "--help") { noValue(); cl.help = true; }
    else if (name == "--version") { noValue(); cl.version = true; }
    else throw UsageError("unknown option " + name);
  }
  // monkey is optional, so this test is about presence: "--monkey 0" still counts as given.
  if (cl.monkey && !cl.inputFile.empty())
    throw UsageError("--monkey and --input both press the keys; give one of them");
  // sweepFrames is compared with its default of 600, so "--sweep-frames 600" without --sweep
  // passes unnoticed. sweepJobs and sweepMap count once nonzero, and parsing only lets through
  // values of 1 or more.
  const bool sweepTuned = cl.sweepFrames != TCommandLine{}.sweepFrames || cl.sweepJobs || cl.sweepMap;
  if (sweepTuned && !cl.sweep) throw UsageError("--sweep-frames, --sweep-jobs and --sweep-map go with --sweep");
  // cl.frames >= 0 means --frames was given, since its default is -1.
  if (cl.sweep && (cl.monkey || !cl.inputFile.empty() || !cl.recordFile.empty() || cl.frames >= 0 ||
                   !cl.screenshots.empty()))
    throw UsageError("--sweep plays each map with random input of its own for --sweep-frames frames; "
                     "it takes no --input, --monkey, --record, --frames or --screenshot");
  // With "--frames 100", a screenshot at frame 100 throws, while frame 99 is accepted. Without
  // --frames, every frame is allowed.
  for (const TScreenshotRequest& shot : cl.screenshots)
    if (cl.frames >= 0 && shot.frame >= cl.frames)
      throw UsageError("--screenshot " + std::to_string(shot.frame) + ":" + shot.path +
                       ": the run stops after " + std::to_string(cl.frames) +
                       " frames (--frames), so frame " + std::to_string(shot.frame) +
                       " is never shown");
  return cl;
}

TStartupFlags EvaluateArguments(const std::vector<std::string>& positional,
                                const std::string& testPlayKeyword) {
  // Positions are 1-based, and a missing word reads as "". With only {"x"}, arg(3) is "", so
  // WindowMode stays false.
  auto arg = [&](size_t n) { return n <= positional.size() ? positional[n - 1] : std::string(); };
  TStartupFlags f;
  f.BattleTestMode = arg(1) == "BattleTest";
  // BattleTest implies test play, and any test play turns the logos off.
  f.TestPlayMode = f.BattleTestMode || arg(1) == testPlayKeyword;
  f.ShowLogos = !f.TestPlayMode;
  // When the second word is absent, it reads as "", so the title is shown.
  f.ShowTitle = arg(2) != "HideTitle";
  f.WindowMode = arg(3) == "Window";
  f.TroopArgument = arg(4);
  return f;
}

std::string UnknownModeWarning(const std::vector<std::string>& positional,
                               const std::string& testPlayKeyword) {
  // A missing or empty first word selects normal play and needs no warning.
  if (positional.empty() || positional[0].empty()) return "";
  const std::string& mode = positional[0];
  if (mode == "BattleTest" || mode == testPlayKeyword) return "";
  return "warning: \"" + mode + "\" is not a mode (BattleTest or " + testPlayKeyword +
         "); playing normally";
}

// The help text is static. The scale range it states should match kMaxScale, and the sweep-frames
// default should match TCommandLine.
const char* UsageText() {
  return "Usage: kestel [OPTIONS] [MODE [HideTitle [Window [TROOP]]]]\n"
         "\n"
         "Plays the game in the game folder.\n"
         "\n"
         "Positional arguments (as the editor passes them):\n"
         "  MODE        BattleTest: run one battle against TROOP and end;\n"
         "              the test-play keyword: test play (debug keys on)\n"
         "  HideTitle   no title picture or music\n"
         "  Window      start in a window instead of full screen\n"
         "  TROOP       troop ID for a battle test\n"
         "\n"
         "Options:\n"
         "  --game DIR            game folder (default: the current directory)\n"
         "  --window              start in a window\n"
         "  --headless            no window, no sound device, virtual clock\n"
         "  --frames N            stop after N frames, exit status 0\n"
         "  --input FILE          scripted input: lines 'FRAME KEY [HOLD]'\n"
         "  --screenshot F:PATH   write the screen as PNG after frame F (repeatable)\n"
         "  --audio-log PATH      log every audio call with its arguments\n"
         "  --seed N              seed of the random stream\n"
         "  --encoding CP         code page of the game's text: 874, 932, 936, 949, 950 or\n"
         "                        1250-1258 (default: CodePage in KESTEL.ini, else detected)\n"
         "  --print-encoding      print the game's code page and why, then end\n"
         "  --scale N             open the window at N times 320 x 240 (1 to 8)\n"
         "  --record FILE         write every key press and release as scripted input\n"
         "  --monkey SEED         random input in place of the keyboard, for soak tests;\n"
         "                        the title's shut-down starts afresh instead\n"
         "  --progress N          print 'frame F rss KB peak KB' on stdout every N frames\n"
         "  --sweep               smoke test: play every map headless with random input,\n"
         "                        one line per map (ok, error, hang, crash) and a summary\n"
         "  --sweep-frames N      frames played on each map (default 600)\n"
         "  --sweep-jobs N        maps played at once (default: one per processor)\n"
         "  --sweep-map ID        sweep that map alone\n"
         "  -h, --help, --version\n"
         "\n"
         "Keys beyond the game's own: F8 saves a screenshot, Tab held runs the game fast.\n";
}

}  // namespace kestel
