// Shared steps of the three game-file loaders: finding the file case-blind in the game folder,
// the signature at its start, and turning a parse failure into an error that names the file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/StreamUtils.h"

namespace kestel {

// The path of `name` in `gameFolder` (which ends with '/'), matched ignoring case; the plain
// concatenation when no entry matches, so opening it reports the missing file.
std::string GameFilePath(const std::string& gameFolder, const std::string& name);

// Reads the length-prefixed signature and raises EStreamRead ("Stream read error") when it
// differs. With `setting`, the build setting that chose `signature`, the message goes on to say
// what the file holds and what this build expects: the first error anyone meets whose games
// come from another editor version. With `kind` ("not a map file"), a start that is no
// signature at all (not a short printable name) is "<kind>, or damaged" instead, so a damaged
// or foreign file is not blamed on the build.
void ReadSignature(TByteReader& stream, const char* signature, const char* setting = nullptr,
                   const char* kind = nullptr);
void WriteSignature(TByteWriter& stream, const char* signature);

// Reads `path` whole and runs `parse` over it; a read error or another data error raised while
// parsing comes out as a FileError naming the path.
void ParseFile(const std::string& path, const std::function<void(TByteReader&)>& parse);

// Runs `parse`, turning a data error into a FileError naming `path`.
void WithFileName(const std::string& path, const std::function<void()>& parse);

}  // namespace kestel
