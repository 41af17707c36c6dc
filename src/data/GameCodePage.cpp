/*
 * Finds a game's code page, from the cache when its entry is still valid and otherwise by reading
 * the game's texts. After a fresh detection it stores the result and adds one detail line saying
 * which path was taken.
 */
#include "data/GameCodePage.h"

#include <climits>
#include <cstdlib>

#include "common/FileUtils.h"
#include "data/CodePageCache.h"
#include "data/GameTexts.h"

namespace kestel {

namespace {

// The folder as the cache knows it: the same game reached by another path (".", a link) is
// the same entry.
std::string CanonicalFolder(const std::string& gameFolder) {
  char buf[PATH_MAX];
  // When realpath fails, for example on a missing folder, the path is used as given.
  // IncludeDelimiter makes the folder end with '/'.
  return IncludeDelimiter(::realpath(gameFolder.empty() ? "." : gameFolder.c_str(), buf) ? buf : gameFolder);
}

}  // namespace

TCodePageChoice DetectGameCodePage(const std::string& gameFolder, TLcfGameDatabase* database, TLcfMapIndex* mapTree) {
  const TCodePageCache cache(CanonicalFolder(gameFolder));
  // Read gives nothing when the stored key differs, so any change to the data files falls through
  // to detection.
  if (std::optional<TCodePageChoice> kept = cache.Read()) {
    kept->Details.push_back("cache: taken from " + cache.File() + ", kept while the data files are unchanged");
    return *kept;
  }
  TCodePageChoice choice = DetectCodePage(ReadGameTexts(IncludeDelimiter(gameFolder), database, mapTree));
  std::string note;
  if (cache.File().empty())
    note = "cache: none (neither XDG_CACHE_HOME nor HOME is set), so every start reads the game";
  else if (cache.Write(choice))
    note = "cache: detected afresh and kept in " + cache.File();
  else
    note = "cache: detected afresh; " + cache.File() + " could not be written, so the next start reads the game again";
  // Added after Write, so this note is never stored in the cache file.
  choice.Details.push_back(note);
  return choice;
}

}  // namespace kestel
