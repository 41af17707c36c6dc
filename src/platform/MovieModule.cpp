#include "platform/MovieModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>

#include "platform/MovieError.h"

namespace kestel::platform {

namespace {

// The module stays loaded once loaded: FFmpeg keeps state of its own that must outlive every
// reader, and loading it again costs as much as the first time.
struct ModuleState {
  std::mutex mutex;
  std::string chosenPath;  // from UseMovieModule; empty: the usual places
  MovieEntry entry = nullptr;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

std::string ExecutableFolder() {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return ".";
  buffer.resize(static_cast<size_t>(n));
  const size_t slash = buffer.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : buffer.substr(0, slash);
}

// The entry point of the module at `path`, or the reason it cannot be had.
MovieEntry Load(const std::string& path, std::string& reason) {
  // RTLD_LOCAL: FFmpeg's symbols stay the module's own.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    reason = "cannot load the movie module " + path + ": " + (why ? why : "unknown reason");
    return nullptr;
  }
  ::dlerror();
  void* symbol = ::dlsym(handle, kMovieEntryName);
  if (!symbol) {
    const char* why = ::dlerror();
    reason = "the movie module " + path + " has no entry point: " + (why ? why : kMovieEntryName);
    ::dlclose(handle);
    return nullptr;
  }
  return reinterpret_cast<MovieEntry>(symbol);
}

}  // namespace

std::vector<std::string> MovieModuleCandidates(const std::string& exeFolder) {
  return {exeFolder + "/" + kMovieModuleFile, exeFolder + "/../lib/kestel/" + kMovieModuleFile};
}

std::unique_ptr<MovieReader> OpenMovieReader(const std::string& path, int sampleRate) {
  ModuleState& state = State();
  MovieEntry entry = nullptr;
  {
    std::lock_guard lock(state.mutex);
    if (!state.entry) {
      std::vector<std::string> candidates =
          state.chosenPath.empty() ? MovieModuleCandidates(ExecutableFolder()) : std::vector{state.chosenPath};
      // The first that exists; with none, the first names what is missing.
      std::string modulePath = candidates.front();
      for (const std::string& candidate : candidates)
        if (::access(candidate.c_str(), F_OK) == 0) {
          modulePath = candidate;
          break;
        }
      std::string reason;
      state.entry = Load(modulePath, reason);
      if (!state.entry) throw MovieError(path, reason);
    }
    entry = state.entry;
  }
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
