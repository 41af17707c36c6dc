/*
 * Runs a headless sweep over every map in the map tree. The parent lists the map entries, then
 * forks up to a job count of children from the loaded game. Each child places the party on its
 * map, plays seeded monkey input up to a frame limit, and writes its frame count, times and any
 * exception text into its own TSweepSlot in an anonymous shared mapping. Every 2 ms the parent
 * reaps ended children, kills any whose frame count has not changed for HangMs, and turns slot,
 * exit status and error file into a TSweepResult. Results are printed in map order once all
 * earlier maps have ended, followed by the summary.
 */
#include "shell/MapSweep.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <thread>

#include "common/Error.h"
#include "common/FileUtils.h"
#include "shell/GameMain.h"
#include "shell/MonkeyInput.h"
#include "world/LGD_Character.h"

namespace kestel {

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds from a to b; the result is negative when b comes before a.
double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// What a child tells the parent; one per running child, in memory both share.
struct TSweepSlot {
  // Bounds the error text: Keep stores at most kErrorBytes - 1 characters plus the terminator.
  static constexpr size_t kErrorBytes = 2048;
  // Atomic because the parent polls it while the child is still running; the slot lives in
  // MAP_SHARED memory mapped before the fork, so the child's stores are visible to the parent.
  std::atomic<int64_t> Frames{0};  // frames finished so far: the watchdog's heartbeat
  // Set only after Draw.Run has returned. A child that exits 0 without setting it is still
  // reported as a crash.
  std::atomic<bool> Finished{false};
  // Seconds and WorstFrameMs are plain fields: the child writes them just before _exit, and the
  // parent reads them only after waitpid has reaped that child.
  double Seconds = 0;
  double WorstFrameMs = 0;
  // An empty first byte means no exception was recorded; finish uses that to tell an error from a
  // clean end.
  char Error[kErrorBytes] = {};
};

// None is also what an unknown kind word yields, so "7:oops" puts map 7 in the table without
// planting anything.
enum class TFault { None, Crash, Hang };
// The frame of the child's run at which a planted fault strikes.
constexpr int64_t kFaultFrame = 30;

// KESTEL_SWEEP_FAULT: "MAP:crash" and "MAP:hang", separated by commas.
std::map<int, TFault> PlantedFaults() {
  // Parses the variable, e.g. "7:crash,8:hang" gives {7: Crash, 8: Hang}. Items without a colon
  // are skipped, a non-numeric id becomes 0 through atoi, and a later item for the same map
  // replaces an earlier one.
  std::map<int, TFault> faults;
  const char* text = std::getenv(kSweepFaultVariable);
  if (!text) return faults;
  std::string all = text;
  size_t start = 0;
  while (start < all.size()) {
    // For the last item find returns npos, which min clamps to the string's length.
    const size_t end = std::min(all.find(',', start), all.size());
    const std::string item = all.substr(start, end - start);
    const size_t colon = item.find(':');
    if (colon != std::string::npos) {
      const int map = std::atoi(item.substr(0, colon).c_str());
      const std::string kind = item.substr(colon + 1);
      faults[map] = kind == "crash" ? TFault::Crash : kind == "hang" ? TFault::Hang : TFault::None;
    }
    // Stepping past the comma; after the last item start exceeds the size and the loop ends.
    start = end + 1;
  }
  return faults;
}

// Called from the frame-end callback. A crash aborts, so the parent sees a signal and reports
// Crash. A hang sleeps forever, so Frames stops changing and the watchdog kills the child after
// HangMs, reporting Hang.
[[noreturn]] void Strike(TFault fault) {
  if (fault == TFault::Crash) {
    const rlimit noCore{0, 0};  // a planted crash leaves no core file behind
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::abort();
  }
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// The first cell near the middle of the map where the party can stand: passable towards some
// side and no event on it. Rings around the middle, each row by row; the middle itself when no
// cell qualifies.
std::pair<int, int> CellNearCentre(const TLcfgMap& map) {
  // Example: a 20×15 map gives centre (10, 7). Ring 0 tests only (10, 7). Ring 1 tests all of rows
  // 6 and 8 from x 9 to 11, plus (9, 7) and (11, 7). Cells off the map fail IsOnMap.
  const int w = map.Width(), h = map.Height(), cx = w / 2, cy = h / 2;
  auto fits = [&](int x, int y) {
    return map.IsOnMap(x, y) && map.IsPassable(x, y, sdNone, 0) && map.EventIdAt(x, y) == 0;
  };
  // A radius of max(w, h) reaches every cell from the centre, so all cells are tried before the
  // fallback.
  for (int r = 0; r <= std::max(w, h); ++r) {
    for (int y = cy - r; y <= cy + r; ++y) {
      const bool edgeRow = y == cy - r || y == cy + r;
      // On the top and bottom rows of a ring every x is tested; on the rows between, the step of
      // 2r visits only the left and right edge. At r == 0 the step is forced to 1, because a step
      // of 0 would never leave the centre cell.
      for (int x = cx - r; x <= cx + r; x += edgeRow || r == 0 ? 1 : 2 * r)
        if (fits(x, y)) return {x, y};
    }
  }
  return {cx, cy};
}

// A new game with the party on map `mapId`: at the start position when it is on that map, else
// near the middle.
void PlacePartyOn(TFormLcfGameMain& root, int mapId) {
  TLcfgSaveData& save = root.SaveData;
  // The reset comes first, so each child starts from a fresh game rather than from the title state
  // the parent loaded.
  save.ResetGame();
  root.System.SceneId = sidField;
  const TLcfMapStartPosition& start = root.MapTree->StartPosition;
  if (start.PartyMapID == mapId) {
    save.PlaceParty(mapId, start.PartyX, start.PartyY);
    return;
  }
  // Loading the map is what makes save.Map hold this map's cells for CellNearCentre. The party is
  // then placed again on the chosen cell.
  save.Player.SetPosition(mapId, 0, 0);  // loads the map, to look at its cells
  const auto [x, y] = CellNearCentre(save.Map);
  save.PlaceParty(mapId, x, y);
}

// Copies at most kErrorBytes - 1 bytes and always terminates, so longer exception text is cut and
// never overruns the shared slot.
void Keep(char (&to)[TSweepSlot::kErrorBytes], const std::string& text) {
  const size_t n = std::min(text.size(), sizeof to - 1);
  std::memcpy(to, text.data(), n);
  to[n] = '\0';
}

// The child: plays the map and ends without unwinding the parent's objects.
[[noreturn]] void PlayMap(TFormLcfGameMain& root, const TSweepOptions& options, int mapId, TFault fault,
                          TSweepSlot& slot, int errorFd, const std::string& saveFolder) {
  // Sends the child's stderr into its job's temporary file, so finish can show the last lines.
  // With -1 (tmpfile failed) stderr is left as it was.
  if (errorFd >= 0) ::dup2(errorFd, STDERR_FILENO);
  root.SaveData.Location = {saveFolder, root.GameFolderName, false};
  // Example: Seed 1 and map 7 give 8. The same value seeds the game stream, the monkey, and the
  // monkey setting that makes a title shut-down restart the run.
  const uint64_t seed = options.Seed + static_cast<uint64_t>(mapId);
  // The title's shut-down starts the game afresh, as under --monkey: the run lasts its frames.
  root.CommandLine.monkey = seed;
  // The frame limit counts from the frame slot in force at the fork, so each child plays
  // options.Frames frames of its own.
  const int64_t first = root.Draw.FrameSlot();
  root.Rng.Seed(seed);
  root.Harness.SetMonkey(std::make_unique<TMonkeyInput>(seed, TMonkeyKeys::Play));
  root.Harness.SetFrameLimit(first + options.Frames);
  const Clock::time_point began = Clock::now();
  Clock::time_point last = began;
  double worst = 0;
  // The worst gap is measured between consecutive frame ends. The first gap starts at began, so it
  // includes placing the party. A frameSlot equal to first counts as done == 1.
  root.Harness.SetFrameEnded([&](int64_t frameSlot) {
    const Clock::time_point now = Clock::now();
    worst = std::max(worst, MsBetween(last, now));
    last = now;
    const int64_t done = frameSlot + 1 - first;
    slot.Frames.store(done, std::memory_order_release);
    if (fault != TFault::None && done == kFaultFrame) Strike(fault);
  });
  bool placed = false;
  // Draw.Run calls this as its main body. The first call places the party and runs frames; any
  // later call after a reset runs the normal main loop.
  root.Draw.OnMain = [&] {
    try {
      // A reset (the title, a game over) starts the game as ever; only the first round is placed.
      if (placed) return root.VeliskDrawMain();
      placed = true;
      PlacePartyOn(root, mapId);
      root.RunFrames();
    } catch (const EVeliskDrawReset&) {
      throw;
    } catch (const EVeliskDrawAbort&) {
      throw;
    } catch (const std::exception& e) {
      Keep(slot.Error, e.what());
      throw;
    }
  };
  // The slot is written only after the run returns. A killed or crashed child never reaches these
  // stores, so its Seconds stays 0.
  const int status = root.Draw.Run();
  slot.Seconds = MsBetween(began, Clock::now()) / 1000;
  slot.WorstFrameMs = worst;
  // Finished is stored last, after the other fields, with release ordering.
  slot.Finished.store(true, std::memory_order_release);
  // _exit skips stdio flushing and the destructors of the objects copied from the parent, hence
  // the explicit flush of the redirected stderr.
  std::fflush(stderr);
  ::_exit(status);
}

// The last few lines a child wrote to its error file, to show with a crash or a hang.
std::string ErrorTail(FILE* file) {
  // Rewinds the shared file and reads it whole. It drops line ends and empty lines and keeps the
  // last five lines, each on an indented line of its own. fgets splits a line longer than 1023
  // bytes into several.
  if (!file) return "";
  std::fflush(file);
  std::rewind(file);
  std::vector<std::string> lines;
  char buf[1024];
  while (std::fgets(buf, sizeof buf, file)) {
    std::string line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  constexpr size_t kShown = 5;
  std::string tail;
  // Example: 8 kept lines start the loop at index 3; 3 lines start it at 0.
  for (size_t i = lines.size() > kShown ? lines.size() - kShown : 0; i < lines.size(); ++i)
    tail += "\n    " + Printable(lines[i]);
  return tail;
}

// Formats with the given number of decimals, e.g. (0.5678, 2) gives "0.57".
std::string Seconds(double s, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, s);
  return buf;
}

struct TRunning {
  pid_t Pid = -1;
  size_t Index = 0;  // into the list of maps
  // Starts at -1, so the first poll always counts as progress (0 differs from -1) and restarts the
  // hang clock.
  int64_t SeenFrames = -1;
  Clock::time_point LastProgress;
  // Set by the watchdog before finish, so a SIGKILLed child is reported as a hang rather than as a
  // signal crash.
  bool Killed = false;
};

}  // namespace

// Example: "Label: ok (600 frames, 1.23 s, worst frame 16.7 ms)"; a failure reads "Label: hang at
// frame 30: detail". The final return covers values outside the four enumerators.
std::string SweepLine(const TSweepResult& r) {
  const std::string at = " at frame " + std::to_string(r.Frames) + ": ";
  switch (r.Outcome) {
    case TSweepOutcome::Ok:
      return r.Label + ": ok (" + std::to_string(r.Frames) + " frames, " + Seconds(r.Seconds, 2) +
             " s, worst frame " + Seconds(r.WorstFrameMs, 1) + " ms)";
    case TSweepOutcome::Error: return r.Label + ": error" + at + r.Detail;
    case TSweepOutcome::Hang: return r.Label + ": hang" + at + r.Detail;
    case TSweepOutcome::Crash: return r.Label + ": crash" + at + r.Detail;
  }
  return r.Label;
}

// Failed is everything not Ok. The slowest map is picked among Ok results only, by Seconds, and
// the first wins a tie. Example: "sweep: 3 maps, 2 ok, 1 failed; slowest ...; 4.5 s in all".
std::string SweepSummary(const std::vector<TSweepResult>& results, double seconds) {
  const auto ok = std::count_if(results.begin(), results.end(),
                                [](const TSweepResult& r) { return r.Outcome == TSweepOutcome::Ok; });
  std::string out = "sweep: " + std::to_string(results.size()) + (results.size() == 1 ? " map, " : " maps, ") +
                    std::to_string(ok) + " ok, " + std::to_string(results.size() - ok) + " failed";
  const TSweepResult* slowest = nullptr;
  for (const TSweepResult& r : results)
    if (r.Outcome == TSweepOutcome::Ok && (!slowest || r.Seconds > slowest->Seconds)) slowest = &r;
  if (slowest)
    out += "; slowest " + slowest->Label + " " + Seconds(slowest->Seconds, 2) + " s, worst frame " +
           Seconds(slowest->WorstFrameMs, 1) + " ms";
  return out + "; " + Seconds(seconds, 1) + " s in all";
}

int RunSweep(TFormLcfGameMain& root, const TSweepOptions& options) {
  const Clock::time_point began = Clock::now();
  std::vector<int> maps;
  // Only entries of kind Map are swept; OnlyMap 0 takes every one, otherwise only the matching id.
  for (int i = 0; i < root.MapTree->Count(); ++i) {
    const TLcfMapIndexItem& entry = *root.MapTree->Items(i);
    if (entry.Kind == static_cast<uint8_t>(TMapKind::Map) && (options.OnlyMap == 0 || entry.ID == options.OnlyMap))
      maps.push_back(entry.ID);
  }
  if (maps.empty()) {
    std::printf("sweep: %s\n", options.OnlyMap ? "the map tree has no such map" : "the map tree lists no maps");
    return 1;
  }
  // sysconf can return -1 on failure; max with 1 keeps at least one job.
  const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
  // Example: 3 maps and 8 processors give 3 jobs; a positive Jobs option replaces the processor
  // count, still capped by the number of maps.
  const size_t jobs = std::min(maps.size(), static_cast<size_t>(options.Jobs > 0 ? options.Jobs
                                                                                 : std::max(1L, processors)));
  const std::map<int, TFault> faults = PlantedFaults();

  // Saves the children make land here, one folder per map.
  std::string saves = TempFolder() + "kestel-sweep-XXXXXX";
  // mkdtemp replaces the XXXXXX in the string's own buffer, so saves then names the created
  // folder.
  if (!::mkdtemp(saves.data())) {
    std::printf("sweep: cannot make a folder for the saves in %s\n", TempFolder().c_str());
    return 1;
  }
  saves = IncludeDelimiter(saves);

  // Mapped before any fork, with MAP_SHARED, so children write into the same pages the parent
  // reads. Each job's slot is constructed afresh before each fork.
  void* shared = ::mmap(nullptr, sizeof(TSweepSlot) * jobs, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::printf("sweep: cannot share memory with the children\n");
    return 1;
  }
  TSweepSlot* slots = static_cast<TSweepSlot*>(shared);
  std::vector<FILE*> errorFiles(jobs);
  // A null file leaves the child's stderr alone and makes ErrorTail return nothing.
  for (FILE*& f : errorFiles) f = std::tmpfile();
  std::vector<std::optional<TRunning>> running(jobs);
  // Indexed by position in maps, not by job, so printing can keep map order whatever order
  // children end in.
  std::vector<std::optional<TSweepResult>> results(maps.size());
  size_t next = 0, printed = 0;

  // The map's file name, plus its tree name converted to UTF-8 and made printable in quotes; the
  // name part is left off when the entry is missing or has an empty name.
  auto label = [&](int id) {
    const TLcfMapIndexItem* entry = root.MapTree->Find(id);
    return TLcfBaseMapUnit::FileName(id) +
           (entry && !entry->Name.empty() ? " \"" + Printable(root.CodePage.ToUtf8(entry->Name)) + "\"" : "");
  };

  // Checks run in this order: killed means Hang; a signal means Crash; recorded error text means
  // Error; exit 0 with Finished set means Ok; anything else is Crash with the exit code, or -1
  // when the child did not exit normally.
  auto finish = [&](size_t job, int status) {
    TRunning& run = *running[job];
    TSweepSlot& slot = slots[job];
    TSweepResult r;
    r.MapId = maps[run.Index];
    r.Label = label(r.MapId);
    r.Frames = slot.Frames.load(std::memory_order_acquire);
    r.Seconds = slot.Seconds;
    r.WorstFrameMs = slot.WorstFrameMs;
    if (run.Killed) {
      r.Outcome = TSweepOutcome::Hang;
      r.Detail = "no frame finished in " + Seconds(options.HangMs / 1000.0, 0) + " s" + ErrorTail(errorFiles[job]);
    } else if (WIFSIGNALED(status)) {
      r.Outcome = TSweepOutcome::Crash;
      r.Detail = "signal " + std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) + ")" +
                 ErrorTail(errorFiles[job]);
    } else if (slot.Error[0]) {
      r.Outcome = TSweepOutcome::Error;
      r.Detail = slot.Error;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && slot.Finished.load()) {
      r.Outcome = TSweepOutcome::Ok;
    } else {
      r.Outcome = TSweepOutcome::Crash;
      r.Detail = "ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                 ErrorTail(errorFiles[job]);
    }
    results[run.Index] = std::move(r);
    // Emptying the job lets the next round start another map in it.
    running[job].reset();
  };

  // Flushed before forking so no buffered stdout is copied into a child.
  std::fflush(stdout);
  while (printed < maps.size()) {
    // Fills every idle job while maps remain; a job that is still running keeps its child.
    for (size_t job = 0; job < jobs && next < maps.size(); ++job) {
      if (running[job]) continue;
      // Placement new resets the slot: zero frames, Finished false, empty Error, so nothing
      // carries over from the job's previous child.
      TSweepSlot* slot = new (&slots[job]) TSweepSlot();
      FILE* errors = errorFiles[job];
      if (errors) {
        std::fflush(errors);
        // A file that cannot be emptied only shows an earlier child's lines as well.
        [[maybe_unused]] const int emptied = ::ftruncate(fileno(errors), 0);
        // The child's dup'd descriptor shares this file offset, so it writes from the start of the
        // emptied file.
        std::rewind(errors);
      }
      const int mapId = maps[next];
      const auto fault = faults.find(mapId);
      std::fflush(stdout);
      std::fflush(stderr);
      const pid_t pid = ::fork();
      // The child never returns from PlayMap, so only the parent reaches the code below.
      if (pid == 0)
        PlayMap(root, options, mapId, fault == faults.end() ? TFault::None : fault->second, *slot,
                errors ? fileno(errors) : -1, saves + "map" + std::to_string(mapId) + "/");
      // A failed fork is recorded as a crash with 0 frames and the errno text; the job stays idle
      // until the next round.
      if (pid < 0) {
        TSweepResult r{mapId, label(mapId), TSweepOutcome::Crash, 0, 0, 0,
                       std::string("could not start a process: ") + std::strerror(errno)};
        results[next++] = std::move(r);
        continue;
      }
      running[job] = TRunning{pid, next++, -1, Clock::now(), false};
    }
    // The poll interval; it also bounds how late a hang or an end is noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (size_t job = 0; job < jobs; ++job) {
      if (!running[job]) continue;
      TRunning& run = *running[job];
      int status = 0;
      // With WNOHANG, waitpid returns 0 while the child runs, so only a reaped child is finished
      // here.
      if (::waitpid(run.Pid, &status, WNOHANG) == run.Pid) {
        finish(job, status);
        continue;
      }
      const int64_t frames = slots[job].Frames.load(std::memory_order_acquire);
      const Clock::time_point now = Clock::now();
      // Any change of the frame count restarts the clock. Example: with HangMs 5000, a child stuck
      // at frame 30 is killed about 5 s after its count last changed.
      if (frames != run.SeenFrames) {
        run.SeenFrames = frames;
        run.LastProgress = now;
      } else if (MsBetween(run.LastProgress, now) > options.HangMs) {
        ::kill(run.Pid, SIGKILL);
        ::waitpid(run.Pid, &status, 0);
        run.Killed = true;
        finish(job, status);
      }
    }
    // Prints the longest run of finished results from the start. If maps 0 and 2 have ended but 1
    // has not, only 0 is printed until 1 ends.
    while (printed < maps.size() && results[printed]) {
      std::printf("%s\n", SweepLine(*results[printed]).c_str());
      std::fflush(stdout);
      ++printed;
    }
  }

  for (FILE* f : errorFiles)
    if (f) std::fclose(f);
  ::munmap(shared, sizeof(TSweepSlot) * jobs);
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing.
  std::filesystem::remove_all(saves, ec);
  std::vector<TSweepResult> all;
  // Every entry is set here: the loop above ends only once each index has been printed.
  for (auto& r : results) all.push_back(std::move(*r));
  std::printf("%s\n", SweepSummary(all, MsBetween(began, Clock::now()) / 1000).c_str());
  const bool allOk = std::all_of(all.begin(), all.end(), [](const TSweepResult& r) { return r.Outcome == TSweepOutcome::Ok; });
  return allOk ? 0 : 1;
}

// Exit statuses: 1 when the entry check or loading fails, else RunSweep's 0 or 1.
int SweepGame(TFormLcfGameMain& root) {
  if (!root.CheckEntry()) return 1;
  // MIDI songs run unheard: synthesising ten seconds of music for every map would cost more than
  // playing the map, and no loader thread may run when the children are forked.
  root.Melvane.SynthesizeMidi = false;
  try {
    // Loads the game as a normal start would, so children fork from the title state. A load
    // exception is reported through Draw and ends the sweep with 1.
    root.FormCreate();
    root.FormShow();
    root.ResetToStart();
  } catch (const std::exception& e) {
    root.Draw.HandleException(e);
    return 1;
  }
  const TCommandLine& cl = root.CommandLine;
  TSweepOptions options;
  options.Frames = cl.sweepFrames;
  options.Jobs = cl.sweepJobs;
  options.OnlyMap = cl.sweepMap;
  // Without --seed the default Seed of 1 is kept; HangMs always stays at its default.
  if (cl.seed) options.Seed = *cl.seed;
  return RunSweep(root, options);
}

}  // namespace kestel
