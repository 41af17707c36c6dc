// The player's optional parts that drag in many libraries (the movie reader with FFmpeg, the
// MIDI synthesiser with FluidSynth) are shared modules loaded when first needed, so that start-up
// maps none of them. A module is looked for beside the executable, then in ../lib/kestel from
// the executable's folder (the build tree keeps modules in lib/kestel, next to bin/, tests/ and
// bench/), never through the environment or the current folder.
#pragma once

#include <string>
#include <vector>

namespace kestel::platform {

// The places module `file` is looked for, first to last, for an executable in `exeFolder`.
std::vector<std::string> ModuleCandidates(const std::string& exeFolder, const std::string& file);
// The folder of the running executable (/proc/self/exe).
std::string ExecutableFolder();

// Loads the first of `candidates` that exists (or the first, to name what is missing) and
// returns its `entryName`; nullptr with `reason` (naming the module and dlerror()'s text) when
// it cannot be had. A loaded module stays loaded.
void* LoadModuleEntry(const std::vector<std::string>& candidates, const std::string& what, const char* entryName,
                      std::string& reason);

}  // namespace kestel::platform
