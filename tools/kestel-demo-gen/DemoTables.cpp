// The content tables of the database from their "[kind name]" records (games/demo/data/*.records).
#include "DemoContent.h"

#include "common/Error.h"
#include "data/DataBaseObj.h"

namespace kestel::demo {

void WriteContentTables(const std::map<std::string, std::vector<DataRecord>>& tables, const Symbols& symbols,
                        TLcfGameDatabase& db) {
  static const char* kKinds[] = {"actor", "skill", "item", "monster", "troop", "terrain",
                                 "attribute", "condition", "animation", "chipset"};
  for (const auto& [kind, records] : tables) {
    bool known = false;
    for (const char* k : kKinds) known = known || kind == k;
    if (!known) throw Error(records.front().where + ": unknown record kind '" + kind + "'");
  }
  // FIXME: the actor to chipset tables are not in the data library yet; their records are read
  // and checked (names resolve) but not written until those tables land.
  (void)symbols;
  (void)db;
}

}  // namespace kestel::demo
