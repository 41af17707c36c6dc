// Save files ("Save%.2d.lsd") for `kestel-data dump` and `build`: the signature, then each
// section under its name in file order ("Header", "System", ...), in the same JSON as the other
// game files. Sections whose object has no field table yet, sections with other IDs (by number)
// and sections whose bytes do not fit their table are kept as {"hex": "..."}; building the JSON
// back gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TextCodec.h"
#include "DataJson.h"
#include "Json.h"

namespace kestel {

// Whether the bytes are a save: its signature, whatever the file is called.
bool IsSaveFile(const std::vector<uint8_t>& bytes);
// Whether `dump` should treat the file as a save: --kind save, else its contents.
bool IsSaveDump(const std::vector<std::string>& args);
// Whether `build` is given a save's JSON ("kind": "save").
bool IsSaveBuild(const std::vector<std::string>& args);
// The two commands for save files; arguments as for `dump` and `build`.
int RunSaveDump(const std::vector<std::string>& args);
int RunSaveBuild(const std::vector<std::string>& args);
// `check` of a save: read as the game reads it, then every section with a field table walked.
int RunSaveCheck(const std::string& path, const std::vector<uint8_t>& bytes);

TDumpResult DumpSaveFile(const std::vector<uint8_t>& bytes, const TTextCodec& cp);
std::vector<uint8_t> BuildSaveFile(const json::TJson& value, const TTextCodec& cp, int* kept = nullptr);

}  // namespace kestel
