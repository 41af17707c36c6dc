// A big game written with our own writers, for benchmarks that need a whole game's worth of
// files: a database of about 650 KB with thousands of records, a map tree and 700 map units, each
// with a few events that show messages and choices, the largest of them 500 x 500 cells. The
// author's text is German in code page 1252 and the editor's defaults (battle words, skill and
// condition messages) stay Japanese in 932, as in games made with a Japanese editor. Everything
// is made from a fixed seed, so every run writes the same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace kestel::bench {

struct TBigGameOptions {
  int Maps = 700;
  int LargeMaps = 7;  // of them, 500 x 500; the rest between 20 x 15 and 80 x 60
};

// What was written.
struct TBigGameSize {
  int64_t DatabaseBytes = 0, MapTreeBytes = 0, MapBytes = 0;
  int Maps = 0, Events = 0, ScriptLines = 0;
};

// Writes the game into `folder` (ending with '/'): KESTEL.ldb, KESTEL.lmt, Map0001.lmu, ...
TBigGameSize WriteBigGame(const std::string& folder, const TBigGameOptions& options = {});

// A scratch folder under the temp folder, removed with everything in it at the end.
class TBenchFolder {
public:
  TBenchFolder();
  ~TBenchFolder();
  TBenchFolder(const TBenchFolder&) = delete;
  TBenchFolder& operator=(const TBenchFolder&) = delete;
  // Ends with '/'.
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

}  // namespace kestel::bench
