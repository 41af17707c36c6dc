#include "shell/HelperUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <sys/stat.h>

#include "common/Error.h"

namespace kestel {

namespace {

// Splits a relative path into its parts; false for a path that is absolute or climbs out
// with "..".
bool SplitRelative(const std::string& p, std::vector<std::string>& parts) {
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

// `name` with its "\" delimiters as "/"; in a double-byte page a trail byte 0x5C is part of its
// character and stays.
std::string WithSlashes(const std::string& name, const TCodePage* page) {
  std::string p = name;
  for (size_t i = 0; i < p.size(); ++i) {
    if (page && page->IsLeadByte(static_cast<uint8_t>(p[i]))) ++i;
    else if (p[i] == '\\') p[i] = '/';
  }
  return p;
}

// Notes `path` as a candidate that exists but cannot be reached when asking for it fails for
// another reason than its absence (a folder without permission, a link that loops).
void NoteProblem(const std::string& path, std::pair<std::string, std::string>* problem) {
  if (!problem || !problem->first.empty()) return;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 || errno == ENOENT || errno == ENOTDIR) return;
  *problem = {path, std::strerror(errno)};
}

// Resolves the parts one by one below `base`, each matched without regard to case.
std::optional<std::string> FindPath(const std::string& base, const std::vector<std::string>& parts,
                                    std::pair<std::string, std::string>* problem) {
  std::string at = base;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::optional<std::string> next = FindNoCase(at, parts[i]);
    if (!next) {
      NoteProblem(at + parts[i], problem);
      return std::nullopt;
    }
    at = *next;
    if (i + 1 < parts.size()) at = IncludeDelimiter(at);
  }
  if (FileExists(at)) return at;
  NoteProblem(at, problem);
  return std::nullopt;
}

}  // namespace

std::span<const char* const> ResourceExtensions(TResourceKind kind) {
  static constexpr const char* images[] = {"bmp", "png", "xyz"}, *music[] = {"mid", "wav"},
                               *sound[] = {"wav"}, *movie[] = {"avi", "mpg"};
  switch (kind) {
    case TResourceKind::Images: return images;
    case TResourceKind::Music: return music;
    case TResourceKind::Sound: return sound;
    case TResourceKind::Movie: return movie;
  }
  return images;
}

TResourceFinder::TResourceFinder(std::string gameFolder, const std::string& packageFolder,
                                 const TCodePage* codePage)
    : gameFolder_(std::move(gameFolder)), packageFolder_(IncludeDelimiter(packageFolder)),
      codePage_(codePage) {}

std::string TResourceFinder::DisplayName(const std::string& name) const {
  return codePage_ ? codePage_->ToUtf8(name) : name;
}

std::string TResourceFinder::FindResourceFile(const std::string& name, const std::string& folder,
                                              TResourceKind kind) const {
  return Find(name, folder, kind, nullptr);
}

std::string TResourceFinder::Find(const std::string& name, const std::string& folder,
                                  TResourceKind kind,
                                  std::pair<std::string, std::string>* problem) const {
  if (name.empty()) return "";
  // The name as the file system holds it after the game was unpacked here (UTF-8), then the
  // bytes as the game stores them (an unpacker that kept them).
  std::vector<std::vector<std::string>> spellings;
  for (const std::string& spelling : {WithSlashes(DisplayName(name), nullptr), WithSlashes(name, codePage_)}) {
    std::vector<std::string> parts;
    if (!SplitRelative(folder + "/" + spelling, parts)) return name;
    if (spellings.empty() || parts != spellings[0]) spellings.push_back(std::move(parts));
  }
  // An empty package folder leaves the package candidates relative to the current directory.
  for (const std::string& base : {gameFolder_, packageFolder_}) {
    for (const char* extension : ResourceExtensions(kind)) {
      for (std::vector<std::string> parts : spellings) {
        parts.back() += std::string(".") + extension;
        if (std::optional<std::string> found = FindPath(base, parts, problem)) return *found;
      }
    }
  }
  return name;
}

std::string TResourceFinder::RequireResourceFile(const std::string& name, const std::string& folder,
                                                 TResourceKind kind) const {
  std::pair<std::string, std::string> problem;
  const std::string path = Find(name, folder, kind, &problem);
  if (path.empty() || path != name || FileExists(name)) return path;
  if (!problem.first.empty()) throw FileError(problem.first, "cannot be read: " + problem.second);
  const std::string shown = Printable(DisplayName(name));
  std::string tried;
  for (const char* extension : ResourceExtensions(kind))
    tried += std::string(tried.empty() ? "" : ", ") + shown + "." + extension;
  const std::string where =
      packageFolder_.empty()
          ? "in the game folder (" + gameFolder_ + folder + "/), and no package folder is set"
          : "in the game folder (" + gameFolder_ + folder + "/) or the package (" +
                packageFolder_ + folder + "/)";
  throw FileError(folder + "/" + shown, "not found " + where + "; tried " + tried);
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

std::string PicturesFolder() {
  const char* homeEnv = std::getenv("HOME");
  const std::string home = homeEnv && *homeEnv ? homeEnv : "/";
  const std::string dir = UserDir("XDG_PICTURES_DIR", home);
  if (!dir.empty() && DirectoryExists(dir)) return IncludeDelimiter(dir);
  return DocumentsFolder();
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
