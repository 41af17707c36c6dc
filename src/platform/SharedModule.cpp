/*
 * Locates and opens optional shared modules. ExecutableFolder and ModuleCandidates give the paths
 * to try, and LoadModuleEntry opens the first one that exists and returns one named symbol, or
 * gives a reason.
 */
#include "platform/SharedModule.h"

#include <dlfcn.h>
#include <unistd.h>

namespace kestel::platform {

std::vector<std::string> ModuleCandidates(const std::string& exeFolder, const std::string& file) {
  // For exeFolder "/opt/k/bin" and file "m.so" this gives "/opt/k/bin/m.so", then
  // "/opt/k/bin/../lib/kestel/m.so".
  return {exeFolder + "/" + file, exeFolder + "/../lib/kestel/" + file};
}

std::string ExecutableFolder() {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink adds no NUL, and a result that fills the whole buffer may be cut short, so both cases
  // fall back to ".".
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return ".";
  buffer.resize(static_cast<size_t>(n));
  const size_t slash = buffer.rfind('/');
  // An executable at "/kestel" yields "/" rather than an empty folder.
  return slash == std::string::npos ? "." : slash == 0 ? "/" : buffer.substr(0, slash);
}

void* LoadModuleEntry(const std::vector<std::string>& candidates, const std::string& what, const char* entryName,
                      std::string& reason) {
  if (candidates.empty()) {
    reason = "no place to look for the " + what;
    return nullptr;
  }
  std::string path = candidates.front();
  for (const std::string& candidate : candidates)
    if (::access(candidate.c_str(), F_OK) == 0) {
      path = candidate;
      break;
    }
  // RTLD_LOCAL: the libraries behind the module keep their symbols to themselves. The handle is
  // never closed: those libraries keep state that must outlive every object the module made.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    reason = "cannot load the " + what + " " + path + ": " + (why ? why : "unknown reason");
    return nullptr;
  }
  ::dlerror();
  void* symbol = ::dlsym(handle, entryName);
  if (!symbol) {
    const char* why = ::dlerror();
    reason = "the " + what + " " + path + " has no entry point: " + (why ? why : entryName);
    ::dlclose(handle);
    return nullptr;
  }
  return symbol;
}

}  // namespace kestel::platform
