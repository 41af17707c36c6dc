#include "data/GameTexts.h"

#include "data/DataBaseObj.h"
#include "data/LD_MapTree.h"

namespace kestel {

void AppendTexts(TCatalogObject& object, std::vector<std::string>& texts) {
  if (auto* catalog = dynamic_cast<TCatalog*>(&object)) {
    for (int i = 0; i < catalog->Count(); ++i) AppendTexts(*catalog->Items(i), texts);
    return;
  }
  auto* record = dynamic_cast<TCatalogBaseItem*>(&object);
  if (!record) return;
  for (const TFieldRow& row : record->Schema().Rows) {
    // Through the record: some (the vocabulary) describe their chunks themselves.
    TCatalogVarData d;
    record->DescribeField(row.Chunk, d, false);
    if (!d.Address) continue;
    if (d.Kind == TFieldKind::String) {
      const auto& text = *static_cast<const std::string*>(d.Address);
      if (!text.empty()) texts.push_back(text);
    } else if (d.Kind == TFieldKind::Record || d.Kind == TFieldKind::Catalog) {
      AppendTexts(*static_cast<TCatalogObject*>(d.Address), texts);
    }
  }
}

std::vector<std::string> GameTexts(TLcfGameDatabase& database, TLcfMapIndex& mapTree) {
  std::vector<std::string> texts;
  for (const TDatabaseTable& table : TLcfGameDatabase::Tables()) AppendTexts(table.Table(database), texts);
  AppendTexts(mapTree, texts);
  return texts;
}

std::vector<std::string> ReadGameTexts(const std::string& gameFolder) {
  std::vector<std::string> texts;
  TLcfGameDatabase database;
  try {
    database.LoadDatabase(gameFolder);
    for (const TDatabaseTable& table : TLcfGameDatabase::Tables()) AppendTexts(table.Table(database), texts);
  } catch (const std::exception&) {
  }
  TLcfMapIndex mapTree;
  try {
    mapTree.LoadMapTree(gameFolder);
    AppendTexts(mapTree, texts);
  } catch (const std::exception&) {
  }
  return texts;
}

}  // namespace kestel
