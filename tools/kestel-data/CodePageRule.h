// The code page kestel-data reads and writes game texts in, by the player's rule: --encoding,
// else the "CodePage" of the KESTEL.ini beside the game file (section [KESTEL]), else what the
// game's own texts beside the file read best in (DetectGameCodePage, as the player finds it).
#pragma once

#include <string>
#include <vector>

namespace kestel {

// Looks beside each of `files`, the last first (build's OUT before its JSON), for a KESTEL.ini
// with a code page, then for game files to detect it from. An `option` that names no known
// page raises Error; a bad INI value is warned about and passed over. A page the text decided
// is said on stderr.
int CodePageBeside(const std::vector<std::string>& files, const std::string& option = "");

}  // namespace kestel
