// The whole demo build: reads games/demo (and a test game's variant folder over it), paints,
// composes and writes the game folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestel::demo {

// Every output file, by path relative to the game folder, in a fixed order.
using FileSet = std::map<std::string, std::vector<uint8_t>>;

// Builds every file of the game in memory from the sources in `sourceDir`, with the files of
// `variantDir` (when given) in place of the same-named ones and beside them (DemoSources).
FileSet BuildDemo(const std::string& sourceDir, const std::string& variantDir = "");
// BuildDemo, then writes the files under `outDir` (creating folders; unchanged files are left
// untouched so their times stay put).
void GenerateDemo(const std::string& sourceDir, const std::string& outDir, const std::string& variantDir = "");

}  // namespace kestel::demo
