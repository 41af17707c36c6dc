#include "shell/HelperUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kestel {

namespace {

const std::vector<const char*>& Extensions(TResourceKind kind) {
  static const std::vector<const char*> images = {"bmp", "png", "xyz"}, music = {"mid", "wav"},
                                        sound = {"wav"}, movie = {"avi", "mpg"};
  switch (kind) {
    case TResourceKind::Images: return images;
    case TResourceKind::Music: return music;
    case TResourceKind::Sound: return sound;
    case TResourceKind::Movie: return movie;
  }
  return images;
}

// Splits a relative path written with either delimiter into its parts; false for a path that
// is absolute or climbs out with "..".
bool SplitRelative(const std::string& path, std::vector<std::string>& parts) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.empty() || p[0] == '/' || (p.size() >= 2 && p[1] == ':')) return false;
  size_t start = 0;
  while (start <= p.size()) {
    const size_t end = std::min(p.find('/', start), p.size());
    const std::string part = p.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return !parts.empty();
}

// Resolves the parts one by one below `base`, each matched without regard to case.
std::optional<std::string> FindPath(const std::string& base, const std::vector<std::string>& parts) {
  std::string at = base;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::optional<std::string> next = FindNoCase(at, parts[i]);
    if (!next) return std::nullopt;
    at = *next;
    if (i + 1 < parts.size()) at = IncludeDelimiter(at);
  }
  return FileExists(at) ? std::optional<std::string>(at) : std::nullopt;
}

}  // namespace

TResourceFinder::TResourceFinder(std::string gameFolder, const std::string& packageFolder)
    : gameFolder_(std::move(gameFolder)), packageFolder_(IncludeDelimiter(packageFolder)) {}

std::string TResourceFinder::FindResourceFile(const std::string& name, const std::string& folder,
                                              TResourceKind kind) const {
  if (name.empty()) return "";
  std::vector<std::string> parts;
  if (!SplitRelative(folder + "/" + name, parts)) return name;
  const std::string file = parts.back();
  // An empty package folder leaves the package candidates relative to the current directory.
  for (const std::string& base : {gameFolder_, packageFolder_}) {
    for (const char* extension : Extensions(kind)) {
      parts.back() = file + "." + extension;
      if (std::optional<std::string> found = FindPath(base, parts)) return *found;
    }
  }
  return name;
}

std::string TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return IncludeDelimiter(tmp && *tmp ? tmp : "/tmp");
}

namespace {

// Reads one entry of the XDG user directories file ("XDG_DOCUMENTS_DIR="$HOME/Documents"").
std::string UserDir(const std::string& key, const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string file = (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
  FILE* f = std::fopen(file.c_str(), "r");
  if (!f) return "";
  std::string result;
  char line[1024];
  while (std::fgets(line, sizeof line, f)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    if (s.rfind(key + "=\"", 0) != 0 || s.size() < key.size() + 3 || s.back() != '"') continue;
    s = s.substr(key.size() + 2, s.size() - key.size() - 3);
    if (s.rfind("$HOME", 0) == 0) s = home + s.substr(5);
    if (!s.empty() && s[0] == '/') result = s;
  }
  std::fclose(f);
  return result;
}

}  // namespace

std::string DocumentsFolder() {
  const char* homeEnv = std::getenv("HOME");
  const std::string home = homeEnv && *homeEnv ? homeEnv : "/";
  for (const char* key : {"XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR"}) {
    const std::string dir = UserDir(key, home);
    if (!dir.empty() && DirectoryExists(dir)) return IncludeDelimiter(dir);
  }
  return IncludeDelimiter(home);
}

bool IsRiffFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char head[4];
  const bool riff = std::fread(head, 1, 4, f) == 4 && std::memcmp(head, "RIFF", 4) == 0;
  std::fclose(f);
  return riff;
}

}  // namespace kestel
