/*
 * Keeps process-wide state behind one mutex: the path set by UseMovieModule and the entry function
 * once it is loaded. OpenMovieReader loads the module on first use and caches the entry, then
 * calls it after releasing the lock. UseMovieModule forgets the entry, so the next open looks the
 * module up again.
 */
#include "platform/MovieModule.h"

#include <mutex>

#include "platform/MovieError.h"
#include "platform/SharedModule.h"

namespace kestel::platform {

namespace {

struct ModuleState {
  std::mutex mutex;
  std::string chosenPath;  // from UseMovieModule; empty: the usual places
  MovieEntry entry = nullptr;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

}  // namespace

std::vector<std::string> MovieModuleCandidates(const std::string& exeFolder) {
  return ModuleCandidates(exeFolder, kMovieModuleFile);
}

std::unique_ptr<MovieReader> OpenMovieReader(const std::string& path, int sampleRate) {
  ModuleState& state = State();
  MovieEntry entry = nullptr;
  {
    std::lock_guard lock(state.mutex);
    if (!state.entry) {
      const std::vector<std::string> candidates =
          state.chosenPath.empty() ? MovieModuleCandidates(ExecutableFolder()) : std::vector{state.chosenPath};
      std::string reason;
      state.entry = reinterpret_cast<MovieEntry>(LoadModuleEntry(candidates, "movie module", kMovieEntryName, reason));
      // The entry stays null, so the next movie tries to load the module again.
      if (!state.entry) throw MovieError(path, reason);
    }
    entry = state.entry;
  }
  // The buffer is zeroed so that a module writing no reason leaves an empty string and the
  // fallback text is used.
  char reason[512] = {};
  MovieReader* reader = entry(kMovieSeamVersion, path.c_str(), sampleRate, reason, sizeof reason);
  if (!reader) throw MovieError(path, reason[0] ? reason : "the movie module gave no reason");
  return std::unique_ptr<MovieReader>(reader);
}

void UseMovieModule(const std::string& modulePath) {
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  state.chosenPath = modulePath;
  state.entry = nullptr;
}

}  // namespace kestel::platform
