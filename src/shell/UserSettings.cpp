/*
 * Finds the per-user settings file: $XDG_CONFIG_HOME first, then $HOME/.config, and an empty path
 * when neither is set. Creates the file with a placeholder [Vorlen] section when it is missing.
 * Reads the runtime package path, and the environment variable wins even when it is set but empty.
 */
#include "shell/UserSettings.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "common/FileUtils.h"
#include "shell/IniFile.h"

namespace kestel {

std::string UserSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && *xdg) base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.config";
  else return "";
  return IncludeDelimiter(base) + "kestel/settings.ini";
}

void EnsureUserSettings() {
  const std::string path = UserSettingsPath();
  if (path.empty() || FileExists(path)) return;
  // Cuts off the file name and then the kestel directory, so the parent and the child are created
  // in that order; mkdir errors, such as an existing directory, are ignored.
  const std::string dir = path.substr(0, path.rfind('/'));
  const std::string parent = dir.substr(0, dir.rfind('/'));
  ::mkdir(parent.c_str(), 0755);
  ::mkdir(dir.c_str(), 0755);
  std::ofstream out(path);
  if (out) out << "[Vorlen]\n# RuntimePackagePath=/path/to/shared/resources\n";
}

std::string ReadRuntimePackagePath() {
  if (const char* env = std::getenv("KESTEL_RUNTIME_PACKAGE_PATH")) return env;
  const std::string path = UserSettingsPath();
  if (path.empty()) return "";
  return TIniFile(path).ReadString("Vorlen", "RuntimePackagePath", "");
}

}  // namespace kestel
