// The one form of a movie error, for the reader and the writer alike.
#pragma once

#include <string>

#include "common/Error.h"

namespace kestel::platform {

// "PATH: Movie Error(REASON)".
inline FileError MovieError(const std::string& path, const std::string& reason) {
  return FileError(path, "Movie Error(" + reason + ")");
}

}  // namespace kestel::platform
