// Finds and loads the movie module (kestel-movie.so, see MovieReader.h) when the first movie
// plays, where SharedModule.h looks for modules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/MovieReader.h"

namespace kestel::platform {

inline constexpr char kMovieModuleFile[] = "kestel-movie.so";

// The places the module is looked for, first to last, for an executable in `exeFolder`.
std::vector<std::string> MovieModuleCandidates(const std::string& exeFolder);

// Opens a movie through the module, loading it first if need be. Throws the movie error
// ("PATH: Movie Error(REASON)"); a module that cannot be loaded is named with dlerror()'s reason.
std::unique_ptr<MovieReader> OpenMovieReader(const std::string& path, int sampleRate);

// Loads the module from `modulePath` instead of the usual places; empty: the usual places
// again. For tests; takes effect at the next movie.
void UseMovieModule(const std::string& modulePath);

}  // namespace kestel::platform
