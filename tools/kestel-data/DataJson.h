// Game files <-> JSON, driven by the same field tables the game's reader and writer use. Works on
// the bytes, not on loaded objects, so the JSON shows exactly the chunks a file holds: building it
// back gives the same bytes. Chunks without a table row, and chunks whose bytes do not fit their
// row, are kept as {"hex": "..."} and written back unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TextCodec.h"
#include "Json.h"
#include "data/Catalog.h"

namespace kestel {

enum class TDataFileKind { Database, MapTree, MapUnit };

const char* KindName(TDataFileKind kind);
// Parses "database", "maptree" or "map"; raises kestel::Error otherwise.
TDataFileKind KindFromName(const std::string& name);
// From the signature, then the file name's extension.
TDataFileKind DetectKind(const std::vector<uint8_t>& bytes, const std::string& path);

struct TDumpResult {
  json::TJson Value;
  int Kept = 0;  // chunks kept as hex
};

// Raises EStreamRead (with the byte offset) for a file that cannot be walked at all.
TDumpResult DumpFile(const std::vector<uint8_t>& bytes, TDataFileKind kind, const TTextCodec& cp);
// Raises kestel::Error naming the JSON path of a bad value. `kept` counts the hex chunks.
std::vector<uint8_t> BuildFile(const json::TJson& value, const TTextCodec& cp, int* kept = nullptr);

// Pieces, for tests and fuzzing.
json::TJson DumpRecord(TByteReader& stream, const TRecordSchema& schema, const TTextCodec& cp);
void BuildRecord(const json::TJson& value, const TRecordSchema& schema, const TTextCodec& cp,
                 TByteWriter& out);
// A list of records of `item`.
json::TJson DumpCatalog(TByteReader& stream, const TRecordSchema& item, const TTextCodec& cp);
void BuildCatalog(const json::TJson& value, const TRecordSchema& item, const TTextCodec& cp,
                  TByteWriter& out);

}  // namespace kestel
