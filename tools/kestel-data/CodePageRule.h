// The code page kestel-data reads and writes game texts in when --encoding is not given: the
// "CodePage" of the KESTEL.ini beside the game file (section [KESTEL], as the game reads it),
// else 932.
#pragma once

#include <string>
#include <vector>

namespace kestel {

// Looks beside each of `files`, the last first (build's OUT before its JSON), for a KESTEL.ini
// with a code page; 932 when none says one. A value that is not 932 or 1252 is warned about.
int CodePageBeside(const std::vector<std::string>& files);

}  // namespace kestel
