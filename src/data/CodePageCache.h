// The code pages found from games' texts, kept in the user's cache folder so that a start whose
// data files are unchanged reads one small file instead of every map: one text file per game
// folder, <cache>/kestel/codepage/<hash of the folder's path>, holding the folder, a digest of
// its data files and the choice with its details. The cache is an aid, never a source of errors:
// a file that is damaged, belongs to another folder or cannot be read is passed over (and
// replaced after the next detection), and a cache folder that cannot be written is left alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/CodePageGuess.h"

namespace kestel {

class TCodePageCache {
public:
  // The entry of `gameFolder` (an absolute path ending with '/').
  explicit TCodePageCache(std::string gameFolder);

  // The cache file; "" when the user has no cache folder (neither XDG_CACHE_HOME nor HOME).
  const std::string& File() const { return file_; }
  // A digest of the names, sizes, modification times and inode numbers of the folder's database,
  // map tree and map unit files: any write, new file or removed file changes it. (0 without a
  // cache file: nothing is stat'ed then.)
  uint64_t Key() const { return key_; }

  // The choice kept for this folder and key, or nothing.
  std::optional<TCodePageChoice> Read() const;
  // Keeps `choice` (its number, reason and details); false when the file could not be written.
  bool Write(const TCodePageChoice& choice) const;

  // A cache file's contents: the choice they hold for this folder and key, or nothing when they
  // are damaged or another folder's or key's. Format writes what Parse reads back.
  std::optional<TCodePageChoice> Parse(std::string_view text) const;
  std::string Format(const TCodePageChoice& choice) const;

  static uint64_t DataFilesKey(const std::string& gameFolder);

private:
  std::string folder_, file_;
  uint64_t key_ = 0;
};

}  // namespace kestel
