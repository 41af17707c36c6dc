/*
 * Turns a field table's record schema into the words kestel-data's messages use for its records.
 * Row looks the schema's Name up in kNames by string comparison, and RecordNoun falls back to
 * FromClassName when the name is not in the table. RecordTitle and RecordName are both built on
 * RecordNoun. FirstRecordId reads the same table and gives 1 when the schema has no row.
 */
#include "RecordNames.h"

#include <cctype>
#include <cstring>

namespace kestel {

namespace {

// FirstId is the lowest ID of the record's list, which is 0 for the map tree entry and the
// teleport target and 1 for every other row.
struct TRecordNameRow {
  const char* Schema;
  const char* Noun;
  int32_t FirstId;
};

constexpr TRecordNameRow kNames[] = {
    {"TLcfPlayerItem", "actor", 1},
    {"TLcfPlayerLearningItem", "learned skill", 1},
    {"TLcfSkillItem", "skill", 1},
    {"TLcfItemItem", "item", 1},
    {"TLcfMonsterItem", "monster", 1},
    {"TLcfMonsterActItem", "monster action", 1},
    {"TLcfMonGroupItem", "troop", 1},
    {"TLcfMonGroupMonsterItem", "troop member", 1},
    {"TLcfBattleEventPageItem", "battle event page", 1},
    {"TLcfBattleEventTrigger", "battle event condition", 1},
    {"TLcfGroundItem", "terrain", 1},
    {"TLcfAttribItem", "attribute", 1},
    {"TLcfStatusItem", "condition", 1},
    {"TLcfAnimationItem", "animation", 1},
    {"TLcfAnimationTimingItem", "animation timing", 1},
    {"TLcfAnimationPatternItem", "animation frame", 1},
    {"TLcfAnimationCellItem", "cell", 1},
    {"TLcfChipSetItem", "chipset", 1},
    {"TLcfCommonEventItem", "common event", 1},
    {"TLcfSwitchItem", "switch", 1},
    {"TLcfVariableItem", "variable", 1},
    {"TLcfTestPlayerItem", "test party member", 1},
    {"TLcfSystem", "system settings", 1},
    {"TLcfVocabulary", "vocabulary", 1},
    {"TLcfMusic", "music", 1},
    {"TLcfSound", "sound", 1},
    {"TLcfEventItem", "event", 1},
    {"TLcfEventPageItem", "page", 1},
    {"TLcfEventCondition", "page condition", 1},
    {"TLcfMoveRoute", "move route", 1},
    {"TLcfMap", "map", 1},
    {"TLcfMapIndexItem", "map", 0},
    {"TLcfEncountItem", "encounter", 1},
    {"TLcfMapStartPosition", "start position", 1},
    {"TLcfgSaveHeader", "save header", 1},
    {"TLcfgSystem", "game state", 1},
    {"TLcfgTeleportItem", "teleport target", 0},  // 0 is the escape target
};

// Scans the table in order and returns the first row whose Schema equals the name. A schema with a
// null Name matches no row, so callers fall back to the class name or the defaults.
const TRecordNameRow* Row(const TRecordSchema& schema) {
  for (const TRecordNameRow& row : kNames)
    if (schema.Name && std::strcmp(schema.Name, row.Schema) == 0) return &row;
  return nullptr;
}

// "TLcfgPartyInfo" -> "party info": the class prefix and an "Item" at the end dropped, words
// split at capitals.
std::string FromClassName(std::string name) {
  // The prefixes are tried longest first so that "TLcfgPartyInfo" loses the whole "TLcfg" and
  // leaves "PartyInfo", not "gPartyInfo".
  for (const char* prefix : {"TLcfg", "TLcf", "T"})
    if (name.rfind(prefix, 0) == 0) {
      name = name.substr(std::strlen(prefix));
      break;
    }
  // The size must be over 4, so a class whose remaining name is exactly "Item" keeps it and
  // becomes "item" rather than an empty string.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, "Item") == 0) name.resize(name.size() - 4);
  std::string words;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // A space goes before every capital except the first, so "PartyInfo" becomes "party info".
    // Runs of capitals are split letter by letter, so "HPBar" becomes "h p bar".
    if (std::isupper(c) && i > 0) words += ' ';
    words += static_cast<char>(std::tolower(c));
  }
  // An empty result, such as from a null Name or the bare class name "T", is named "record".
  return words.empty() ? "record" : words;
}

}  // namespace

std::string RecordNoun(const TRecordSchema& schema) {
  const TRecordNameRow* row = Row(schema);
  return row ? row->Noun : FromClassName(schema.Name ? schema.Name : "");
}

std::string RecordTitle(const TRecordSchema& schema) { return "the " + RecordNoun(schema); }

std::string RecordName(const TRecordSchema& schema, int64_t id) {
  return RecordNoun(schema) + " " + std::to_string(id);
}

// Schemas without a row start their lists at 1.
int32_t FirstRecordId(const TRecordSchema& schema) {
  const TRecordNameRow* row = Row(schema);
  return row ? row->FirstId : 1;
}

}  // namespace kestel
