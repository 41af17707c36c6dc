// Where the replay tests keep their rows, inputs and reference pictures, shared by the row
// checks and the playthrough's save runs.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "replay/ReplayRows.h"

namespace kestel::testing {

inline const std::string& ReplayDir() {
  static const std::string dir = KESTEL_SOURCE_DIR "/tests/replay/";
  return dir;
}

inline std::string PlaythroughRowsFile() { return ReplayDir() + "playthrough.txt"; }

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The row's game folder: a relative one lies in the build tree.
inline std::string GameFolder(const TReplayRow& row) {
  if (std::filesystem::path(row.game).is_absolute()) return row.game;
  return std::string(KESTEL_BINARY_DIR) + "/" + row.game;
}

// A bare name is a file in tests/replay/input/; a path is taken from the source tree, so a
// game's own playthrough is replayed where it lives.
inline std::string InputFile(const TReplayRow& row) {
  if (row.input.find('/') != std::string::npos) return std::string(KESTEL_SOURCE_DIR) + "/" + row.input;
  return ReplayDir() + "input/" + row.input;
}

// The picture a person looked at for the row's hash.
inline std::string ReferencePicture(const TReplayRow& row) {
  return ReplayDir() + "pictures/" + row.GameName() + "/" + row.PictureName() + ".png";
}

}  // namespace kestel::testing
