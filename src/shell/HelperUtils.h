// Resource lookup and the small path and file helpers of the shell. Game data name pictures,
// music, sounds and movies without folder or extension; TResourceFinder turns such a name into
// a path, trying the game folder first and then the shared asset package. The root object owns
// one finder; everything that opens a resource asks it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "common/CodePage.h"
#include "common/FileUtils.h"

namespace kestel {

// The extension lists, tried in this order: images bmp, png, xyz; music mid, wav; sound wav;
// movie avi, mpg.
enum class TResourceKind { Images, Music, Sound, Movie };
std::span<const char* const> ResourceExtensions(TResourceKind kind);

class TResourceFinder {
public:
  // `gameFolder` ends with '/'; `packageFolder` is the stored "RuntimePackagePath" (may be
  // empty, with or without a trailing delimiter). Names are bytes in `codePage` (kept by
  // reference; none: taken as they are).
  TResourceFinder(std::string gameFolder, const std::string& packageFolder,
                  const TCodePage* codePage = nullptr);

  // Game folder, then package, each with every extension in list order; for each, the name
  // converted to UTF-8 and then its bytes as stored. Names and folders match without regard to
  // case (Latin, Greek and Cyrillic letters too) and "\" counts as "/". An empty name gives "".
  // A name found nowhere, or one that would lead outside the folders (absolute, ".."), comes
  // back unchanged.
  std::string FindResourceFile(const std::string& name, const std::string& folder,
                               TResourceKind kind) const;

  // The file a picture loader opens: as FindResourceFile, but a name found nowhere (nor as a
  // file of that name in the current directory) raises FileError naming the folder and name,
  // where it was looked for and the extensions tried, and one whose file is there but cannot be
  // reached says why. An empty name gives "".
  std::string RequireResourceFile(const std::string& name, const std::string& folder,
                                  TResourceKind kind) const;

  // The name in UTF-8, for messages.
  std::string DisplayName(const std::string& name) const;

  const std::string& GameFolder() const { return gameFolder_; }
  // The package folder with a delimiter at the end, or "" when none is recorded.
  const std::string& PackageFolder() const { return packageFolder_; }

private:
  // The lookup; `problem` gets the first candidate that exists but cannot be reached, and why.
  std::string Find(const std::string& name, const std::string& folder, TResourceKind kind,
                   std::pair<std::string, std::string>* problem) const;

  std::string gameFolder_, packageFolder_;
  const TCodePage* codePage_;
};

// The system's temporary folder ($TMPDIR, else /tmp) with a delimiter at the end.
std::string TempFolder();
// The user's documents folder (XDG_DOCUMENTS_DIR of the XDG user directories), else the
// desktop folder, else the home folder; with a delimiter at the end.
std::string DocumentsFolder();
// The user's pictures folder (XDG_PICTURES_DIR), else the documents folder; with a delimiter.
std::string PicturesFolder();
// True when the file starts with "RIFF"; false when it does not or cannot be read.
bool IsRiffFile(const std::string& path);

constexpr int Clamp(int value, int low, int high) {
  return value < low ? low : (value > high ? high : value);
}
constexpr bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace kestel
