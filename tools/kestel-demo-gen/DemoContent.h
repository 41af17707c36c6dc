// Game content: the database data files, the maps painted as text with their events, and the
// map tree, compiled into the game's data files through the data library's writers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "DemoAutotile.h"
#include "DemoChipset.h"
#include "DemoGenerator.h"
#include "DemoScript.h"
#include "DemoSources.h"
#include "DemoText.h"

namespace kestel::demo {

// One "[kind symbol]" section of a data file with its "key = value ..." lines.
struct DataRecord {
  std::string kind, symbol, where;
  int id = 0;
  std::map<std::string, std::vector<Token>> fields;

  bool Has(const std::string& key) const { return fields.count(key) != 0; }
  std::string Text(const std::string& key, const std::string& fallback = "") const;
  int Int(const std::string& key, int fallback, const Symbols& s) const;
  std::vector<int> Ints(const std::string& key, const Symbols& s) const;
};

// Parses sections; IDs count from 1 per kind in file order; each symbol is defined.
std::vector<DataRecord> ParseRecords(const std::string& text, const std::string& source, Symbols& symbols);

// Painted map layers: one character per cell, resolved through the legend to tile slots.
struct PaintedMap {
  int width = 0, height = 0;
  std::vector<const TileSlot*> lower, upper;  // nullptr upper = empty
};

// Lower-layer tile IDs with water and autotile patterns computed from the neighbours.
std::vector<uint16_t> LowerTileIds(const PaintedMap& map);
std::vector<uint16_t> UpperTileIds(const PaintedMap& map);

}  // namespace kestel::demo
namespace kestel {
class TLcfGameDatabase;
}
namespace kestel::demo {

// Writes the content tables (actors, skills, items, monsters, troops, terrain, attributes,
// conditions, animations, chipsets) from the "[kind name]" records into the database.
void WriteContentTables(const std::map<std::string, std::vector<DataRecord>>& tables, const Symbols& symbols,
                        const ChipsetDef& chipset, TLcfGameDatabase& db);

// Builds KESTEL.ldb, KESTEL.lmt, every Map%.4d.lmu and KESTEL.ini into `files`.
void BuildContent(const DemoSources& src, const ChipsetDef& chipset, FileSet& files);

}  // namespace kestel::demo
