// The code page of a game found from its own texts, for the player's start and for kestel-data
// alike (they call this one function, so they agree on every game). Reading every map of a big
// game takes a while, so the answer is kept in the user's cache (TCodePageCache) and taken from
// there while the game's data files stay as they were.
#pragma once

#include <string>

#include "common/CodePageGuess.h"

namespace kestel {

class TLcfGameDatabase;
class TLcfMapIndex;

// The page of the game in `gameFolder` (ending with '/'): from the cache when its data files are
// unchanged, else detected from ReadGameTexts (using `database` and `mapTree` when the caller has
// them loaded) and kept in the cache. The last detail line says which of the two it was.
TCodePageChoice DetectGameCodePage(const std::string& gameFolder, TLcfGameDatabase* database = nullptr,
                                   TLcfMapIndex* mapTree = nullptr);

}  // namespace kestel
