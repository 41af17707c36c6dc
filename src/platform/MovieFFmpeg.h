// What the movie reader and writer share about FFmpeg: its messages kept off the terminal, its
// error codes as text, and the one form of a movie error.
#pragma once

#include <string>

#include "common/Error.h"

namespace kestel::platform {

// FFmpeg prints nothing of its own; its failures reach the player through our errors.
void QuietFFmpeg();
// FFmpeg's text for an error code ("Invalid data found when processing input").
std::string FFmpegReason(int code);
// "PATH: Movie Error(REASON)".
inline FileError MovieError(const std::string& path, const std::string& reason) {
  return FileError(path, "Movie Error(" + reason + ")");
}

}  // namespace kestel::platform
