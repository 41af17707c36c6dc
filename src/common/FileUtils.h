// Small file-system helpers used across subsystems: whole-file reads, atomic writes, and the
// case-blind name matching that game folders written on a case-blind system need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestel {

// Reads the whole file; raises FileError naming the path when it cannot be opened or read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Whether an atomic write waits for the disk before it replaces the file: saves do; a cache,
// which a crash may lose (its reader passes over what it cannot read), need not wait.
enum class TWriteSync : uint8_t { Durable, Lazy };

// Writes through a temporary file in the same folder, flushed and renamed over the target, so a
// failed write leaves the old file intact. Raises FileError on failure.
void WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                     TWriteSync sync = TWriteSync::Durable);

bool FileExists(const std::string& path);
// Whether `folder` can take a new file, found out by creating one and removing it again (a
// read-only mount refuses even root, whom permission bits do not stop).
bool CanCreateFileIn(const std::string& folder);
bool DirectoryExists(const std::string& path);

// The user's cache folder: $XDG_CACHE_HOME, else ~/.cache; "" when neither is set. Ends with '/'.
std::string UserCacheFolder();

// Returns `path` with a trailing '/' (added only when missing; "" stays "").
std::string IncludeDelimiter(const std::string& path);

// The small letter of a capital of the Latin, Greek and Cyrillic scripts (and of full-width
// Latin), as a file system that ignores case compares them; any other character as it is.
char32_t FoldCase(char32_t c);
// Two UTF-8 names equal but for case (FoldCase). Bytes that are no UTF-8 compare exactly.
bool SameNameNoCase(std::string_view a, std::string_view b);

// Finds `name` (UTF-8) in `folder` ignoring case; returns the full path of the entry as it is
// stored, or nothing. An exact match wins over a case-blind one.
std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name);

}  // namespace kestel
