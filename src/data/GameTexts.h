// The game's own texts, gathered to find out which code page they are written in: every string
// field of the database (names, vocabulary, descriptions, messages) and the map tree (map
// names), in table order. Read by the player at start-up and by kestel-data.
#pragma once

#include <string>
#include <vector>

namespace kestel {

class TCatalogObject;
class TLcfGameDatabase;
class TLcfMapIndex;

// Appends the non-empty string fields of `object` and of the records and catalogs inside it.
void AppendTexts(TCatalogObject& object, std::vector<std::string>& texts);

std::vector<std::string> GameTexts(TLcfGameDatabase& database, TLcfMapIndex& mapTree);

// Loads KESTEL.ldb and KESTEL.lmt from `gameFolder` (ending with '/') on their own and gathers
// their texts; a file that is missing or cannot be read adds nothing (the load that matters
// reports it).
std::vector<std::string> ReadGameTexts(const std::string& gameFolder);

}  // namespace kestel
