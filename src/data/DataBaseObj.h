// The database root: reads "KESTEL.ldb" into its fifteen program-wide tables, once at start-up.
// The tables are walked through kTables, one row {chunk, name, table} each, by the reader, the
// writer, ClearAll and the kestel-data tool. Chunks without a row (tables not yet built, or
// chunks a newer editor wrote) are kept as they were read and written back in their place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_Animation.h"
#include "data/LD_Attrib.h"
#include "data/LD_ChipSet.h"
#include "data/LD_CmnEvent.h"
#include "data/LD_Ground.h"
#include "data/LD_Item.h"
#include "data/LD_MonGroup.h"
#include "data/LD_Monster.h"
#include "data/LD_Player.h"
#include "data/LD_Skill.h"
#include "data/LD_Status.h"
#include "data/LD_Switch.h"
#include "data/LD_System.h"
#include "data/LD_Variable.h"
#include "data/LD_Vocabulary.h"

namespace kestel {

class TLcfGameDatabase;

// One top-level table of the database file.
struct TDatabaseTable {
  uint16_t Chunk;
  const char* Name;
  TFieldKind Kind;  // Record or Catalog
  const TRecordSchema* Schema;  // the record's, or the catalog item's
  TCatalogObject& (*Table)(TLcfGameDatabase&);
};

template <auto M>
constexpr TDatabaseTable DatabaseTable(uint16_t chunk, const char* name) {
  using T = typename fields::MemberOf<decltype(M)>::Type;
  TDatabaseTable t{chunk, name, TFieldKind::Record, nullptr,
                   +[](TLcfGameDatabase& db) -> TCatalogObject& { return db.*M; }};
  if constexpr (std::is_base_of_v<TCatalog, T>) {
    t.Kind = TFieldKind::Catalog;
    t.Schema = &T::ItemType::kSchema;
  } else {
    t.Schema = &T::kSchema;
  }
  return t;
}

class TLcfGameDatabase {
public:
  static constexpr const char* kFileName = "KESTEL.ldb";

  // A top-level chunk without a table, kept to be written back.
  struct TKeptChunk {
    uint32_t Chunk;
    std::vector<uint8_t> Payload;
  };

  // Tables in the order they are created (the actors' to chipsets' tables come before the
  // vocabulary when they are added).
  TLcfPlayer Actors;
  TLcfSkill Skills;
  TLcfItem Items;
  TLcfMonster Monsters;
  TLcfMonGroup MonGroups;
  TLcfGround Terrains;
  TLcfAttrib Attributes;
  TLcfStatus Conditions;
  TLcfAnimation Animations;
  TLcfChipSet ChipSets;
  TLcfVocabulary Vocabulary;
  TLcfSystem System;
  TLcfSwitch Switches;
  TLcfVariable Variables;
  TLcfCommonEvent CommonEvents;
  std::vector<TKeptChunk> KeptChunks;

  TLcfGameDatabase();
  TLcfGameDatabase(const TLcfGameDatabase&) = delete;
  TLcfGameDatabase& operator=(const TLcfGameDatabase&) = delete;

  static std::span<const TDatabaseTable> Tables();

  // Reads KESTEL.ldb from `gameFolder` (ending with '/'). Unless the file's size and time equal
  // those of the previous load, every table is cleared first. Raises FileError naming the file.
  void LoadDatabase(const std::string& gameFolder);
  // Parses a whole file image: the signature, then top-level chunks to the end. Tables whose
  // chunk is absent keep what they had. Raises EStreamRead.
  void LoadFromStream(TByteReader& stream);
  void SaveToStream(TByteWriter& stream);
  std::vector<uint8_t> SaveToBytes();
  void SaveToFile(const std::string& path);
  // Tables of chunks 11-20, switches, variables and common events hold one default item with
  // ID 1; the vocabulary and system are cleared; no chunks are kept.
  void ClearAll();

  int64_t FileSize() const { return fileSize_; }
  int64_t FileTime() const { return fileTime_; }

private:
  int64_t fileSize_ = 0;
  int64_t fileTime_ = 0;
};

}  // namespace kestel
