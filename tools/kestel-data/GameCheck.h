// `kestel-data check --game DIR`: the check an author runs before releasing a game. It loads
// every data file the player loads (the database, the map tree, each map the tree lists) and
// walks them for what would stop or silence the game: resources found neither in the game nor
// in the package (looked up as the player looks them up), unknown command codes, picture
// numbers above 50, commands and start positions naming maps that do not exist, calls to events
// that do not exist. Findings come in file order (KESTEL.ldb, KESTEL.lmt, Map0001.lmu, ...),
// then in the order of their place in the file, so two runs give the same text.
#pragma once

#include <string>
#include <vector>

#include "common/CodePage.h"
#include "shell/HelperUtils.h"

namespace kestel {

enum class TCheckKind {
  FileNotLoaded,    // a data file is missing or cannot be read
  MissingResource,  // a named picture, music, sound or movie is in neither folder
  UnknownCode,      // a script line with a command code the player does not know
  PictureAbove50,   // a picture command with a picture number above 50
  MissingMap,       // a transfer, target, vehicle or start position on a map that is not there
  MissingEvent,     // a call to a common event, map event or page that is not there
  MissingRecord,    // a map whose chipset the database does not have
};

struct TCheckFinding {
  TCheckKind Kind;
  std::string Place;  // "Map0003.lmu \"Cave\", event 4 \"Warden\", page 2, line 7"
  std::string Text;
};

struct TGameCheck {
  int Files = 0;          // data files the check looked at
  int ResourceNames = 0;  // resource names it looked up
  std::vector<TCheckFinding> Findings;
};

// The picture numbers every player of these games shows; a higher one is reported.
inline constexpr int kPortablePictures = 50;

// Checks the game in `gameFolder` (ending in '/'), looking resources up through `finder` and
// showing names in `codePage`.
TGameCheck CheckGame(const std::string& gameFolder, const TResourceFinder& finder,
                     const TCodePage& codePage);

// "checked 7 data files and 412 resource names: no problems", or the problems by kind.
std::string CheckSummary(const TGameCheck& check);

// The command: `args` are the arguments after "check" (--game DIR [--encoding CP]). Prints
// each finding as "PLACE: TEXT" and the summary on stdout; 0 when nothing was found, 1
// otherwise, 2 for bad usage.
int RunGameCheck(const std::vector<std::string>& args);

}  // namespace kestel
