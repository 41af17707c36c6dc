#include "data/GameTexts.h"

#include <algorithm>
#include <string_view>

#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "interpreter/EventCode.h"

namespace kestel {
namespace {

// Fields the editor fills in every new game, which authors often leave as the editor wrote them
// (a game made with a Japanese editor keeps its Japanese battle messages whatever language the
// game is in): the battle and menu words, the messages of skills and conditions, the names of
// tables players never see, and file names, picked from the shared package's lists. An empty
// field name stands for every string of the record.
struct TEditorField {
  std::string_view Record, Field;
};
constexpr TEditorField kEditorFields[] = {
    {"TLcfVocabulary", ""},
    {"TLcfSkillItem", "UseMessage1"},
    {"TLcfSkillItem", "UseMessage2"},
    {"TLcfStatusItem", ""},
    {"TLcfAttribItem", ""},
    {"TLcfGroundItem", ""},
    {"TLcfAnimationItem", ""},
    {"TLcfChipSetItem", ""},
    {"TLcfMonGroupItem", "Name"},
    {"TLcfPlayerItem", "CharSetName"},
    {"TLcfPlayerItem", "FaceName"},
    {"TLcfPlayerItem", "SkillCommandName"},
    {"TLcfMonsterItem", "GraphicName"},
    {"TLcfSystem", ""},
    {"TLcfMusic", ""},
    {"TLcfSound", ""},
    {"TLcfMapIndexItem", "BackdropName"},
    {"TLcfEventPageItem", "CharSetName"},
    {"TLcfMap", "PanoramaName"},
};

TTextTier TierOf(const TRecordSchema& schema, const TFieldRow& row) {
  for (const TEditorField& f : kEditorFields)
    if (f.Record == schema.Name && (f.Field.empty() || (row.Name && f.Field == row.Name)))
      return TTextTier::EditorDefault;
  return TTextTier::Own;
}

// Script lines whose string is text players read: messages, choices, and the names a script
// gives or compares. Comments are never shown and stay out; every other string (file names)
// counts with the editor's defaults.
using enum EventCode;
constexpr EventCode kTextCommands[] = {ShowMessage,     MessageLine,      ShowChoices,      ChoiceCase,
                                       ChangeActorName, ChangeActorTitle, ConditionalBranch};
constexpr EventCode kUnshownCommands[] = {Comment, CommentLine};

bool IsOneOf(int32_t code, std::span<const EventCode> codes) {
  return std::any_of(codes.begin(), codes.end(), [&](EventCode c) { return CodeNumber(c) == code; });
}

void AppendScript(const TLcfEventScriptList& script, TTextSource source, TGameTexts& texts) {
  for (const TLcfEventScriptLine& line : script.All()) {
    if (line.Text.empty() || IsOneOf(line.Code, kUnshownCommands)) continue;
    texts.Add(source, IsOneOf(line.Code, kTextCommands) ? TTextTier::Own : TTextTier::EditorDefault, line.Text);
  }
}

std::string Tally(const TTextTally& t) {
  return std::to_string(t.Texts) + " texts (" + std::to_string(t.Bytes) + " bytes)";
}

}  // namespace

void TGameTexts::Add(TTextSource source, TTextTier tier, const std::string& text) {
  TTextTally& tally = tier == TTextTier::Own ? OwnRead[static_cast<size_t>(source)] : DefaultsRead;
  ++tally.Texts;
  tally.Bytes += static_cast<int64_t>(text.size());
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    (tier == TTextTier::Own ? Own : EditorDefaults).push_back(text);
}

std::vector<std::string> TGameTexts::Describe() const {
  auto part = [&](bool read, const std::string& what, TTextSource source) {
    return read ? what + " " + Tally(OwnRead[static_cast<size_t>(source)]) : "no " + what;
  };
  std::string maps = std::to_string(MapFiles) + " map files";
  if (MapFilesUnreadable) maps += " (" + std::to_string(MapFilesUnreadable) + " unreadable)";
  return {
      "the author's texts read: " + part(DatabaseRead, "database", TTextSource::Database) + ", " +
          part(MapTreeRead, "map tree", TTextSource::MapTree) + ", " + maps + " " +
          Tally(OwnRead[static_cast<size_t>(TTextSource::Maps)]),
      "the editor's defaults read (vocabulary, skill and condition messages, names of attributes, "
      "conditions, terrains, animations, chipsets and troops, file names): " + Tally(DefaultsRead),
  };
}

namespace {

// Walks records and catalogs, knowing each record type's tiers after its first record.
class TTextGatherer {
public:
  TTextGatherer(TTextSource source, TGameTexts& texts) : source_(source), texts_(texts) {}

  void Append(TCatalogObject& object) {
    if (auto* catalog = dynamic_cast<TCatalog*>(&object)) AppendCatalog(*catalog);
    else if (auto* record = dynamic_cast<TCatalogBaseItem*>(&object)) AppendRecord(*record);
  }

private:
  // Below the top, the field kinds tell records from catalogs.
  void AppendCatalog(TCatalog& catalog) {
    for (int i = 0; i < catalog.Count(); ++i) AppendRecord(*catalog.Items(i));
  }

  void AppendRecord(TCatalogBaseItem& record) {
    const TRecordSchema& schema = record.Schema();
    const std::vector<TTextTier>& tiers = TiersOf(schema);
    for (size_t r = 0; r < schema.Rows.size(); ++r) {
      const TFieldRow& row = schema.Rows[r];
      if (row.Kind != TFieldKind::String && row.Kind != TFieldKind::Record && row.Kind != TFieldKind::Catalog)
        continue;
      // Through the record: some (the vocabulary) describe their chunks themselves.
      TCatalogVarData d;
      record.DescribeField(row.Chunk, d, false);
      if (!d.Address) continue;
      if (d.Kind == TFieldKind::String) {
        const auto& text = *static_cast<const std::string*>(d.Address);
        if (!text.empty()) texts_.Add(source_, tiers[r], text);
      } else if (d.Kind == TFieldKind::Record) {
        AppendRecord(*static_cast<TCatalogBaseItem*>(static_cast<TCatalogObject*>(d.Address)));
      } else if (d.Kind == TFieldKind::Catalog) {
        AppendCatalog(*static_cast<TCatalog*>(static_cast<TCatalogObject*>(d.Address)));
      }
    }
    if (IsScriptPage(schema)) AppendScript(static_cast<TLcfBaseEventPageItem&>(record).Script, source_, texts_);
  }

  static bool IsScriptPage(const TRecordSchema& schema) {
    return &schema == &TLcfEventPageItem::kSchema || &schema == &TLcfCommonEventItem::kSchema ||
           &schema == &TLcfBattleEventPageItem::kSchema;
  }

  const std::vector<TTextTier>& TiersOf(const TRecordSchema& schema) {
    for (const auto& [known, tiers] : tiers_)
      if (known == &schema) return tiers;
    std::vector<TTextTier> tiers;
    for (const TFieldRow& row : schema.Rows) tiers.push_back(TierOf(schema, row));
    return tiers_.emplace_back(&schema, std::move(tiers)).second;
  }

  TTextSource source_;
  TGameTexts& texts_;
  std::vector<std::pair<const TRecordSchema*, std::vector<TTextTier>>> tiers_;
};

}  // namespace

void AppendTexts(TCatalogObject& object, TTextSource source, TGameTexts& texts) {
  TTextGatherer(source, texts).Append(object);
}

TGameTexts ReadGameTexts(const std::string& gameFolder, TLcfGameDatabase* database, TLcfMapIndex* mapTree) {
  TGameTexts texts;
  try {
    TLcfGameDatabase own;
    if (!database) {
      own.LoadDatabase(gameFolder);
      database = &own;
    }
    for (const TDatabaseTable& table : TLcfGameDatabase::Tables())
      AppendTexts(table.Table(*database), TTextSource::Database, texts);
    texts.DatabaseRead = true;
  } catch (const std::exception&) {
  }
  try {
    TLcfMapIndex own;
    if (!mapTree) {
      own.LoadMapTree(gameFolder);
      mapTree = &own;
    }
    AppendTexts(*mapTree, TTextSource::MapTree, texts);
    texts.MapTreeRead = true;
  } catch (const std::exception&) {
  }
  TLcfMap map;
  for (const std::string& name : TLcfMap::FilesIn(gameFolder)) {
    ++texts.MapFiles;
    try {
      map.LoadFromFile(gameFolder + name);
      AppendTexts(map, TTextSource::Maps, texts);
    } catch (const std::exception&) {
      ++texts.MapFilesUnreadable;
    }
  }
  return texts;
}

TCodePageChoice DetectCodePage(const TGameTexts& texts) {
  TCodePageChoice choice = DetectCodePage(texts.Own, texts.EditorDefaults);
  std::vector<std::string> details = texts.Describe();
  details.insert(details.end(), choice.Details.begin(), choice.Details.end());
  choice.Details = std::move(details);
  return choice;
}

}  // namespace kestel
