// The rows file of the replay tests: one picture check a line, grouped into runs of the real
// program, and the rewrite of the expected hashes for the update mode.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestel::testing {

// GAME INPUT SEED FRAME HASH [AUDIO... | fatal: MESSAGE...]
struct TReplayRow {
  int line = 0;               // 1-based line in the rows file
  std::string game;           // folder, relative to the build tree unless absolute
  std::string input;          // file in tests/replay/input/ or path from the source root; "" for "-"
  uint64_t seed = 0;
  int64_t frame = 0;          // the picture is the screen after this frame
  std::string hash;           // 16 hex digits, empty for "-" (not yet known)
  std::string audio;          // pattern a line of the audio log matches by this frame; may be empty
  // Pattern of the fatal error's message that ends the run in the frame after this one (exit
  // status 1); empty when the run ends normally.
  std::string fatal;
  size_t hashColumn = 0;      // where the hash field starts in its line, for the rewrite

  // "<input stem or idle>-s<seed>-f<frame>", the picture's file name without ".png".
  std::string PictureName() const;
  // The game folder's last component, the picture's subfolder.
  std::string GameName() const;
};

// One run of the program: rows of the same game, input and seed, up to its last frame.
struct TReplayRun {
  std::string name;  // "<game>-<input stem or idle>-s<seed>"
  std::vector<TReplayRow> rows;
  int64_t lastFrame = 0;
};

// Raises std::runtime_error naming `fileName` and the line for a malformed row.
std::vector<TReplayRow> ParseReplayRows(const std::string& text, const std::string& fileName);

std::vector<TReplayRun> GroupReplayRuns(const std::vector<TReplayRow>& rows);

// The calls of an audio log made by the screenshot of `frame`: the lines before the program's
// "# screenshot after frame N" mark; the whole log when it has no such mark.
std::string AudioLogUpTo(const std::string& log, int64_t frame);

// `text` with the hash field of each listed line (by row) replaced, comments and spacing kept.
std::string RewriteReplayHashes(const std::string& text, const std::vector<TReplayRow>& rows,
                                const std::map<int, std::string>& newHashByLine);

}  // namespace kestel::testing
