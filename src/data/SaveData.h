// The save file "Save%.2d.lsd" as bytes: the signature "LcfSaveData", then fifteen sections
// (ID, length, payload) with IDs 100 to 114 in order, each the serialisation of one object of
// the game state. This is the file-format half of the save-data container: it knows the header
// record, the sections and their order, and reads and writes them. The objects behind the
// sections live in the engine (TLcfgSaveData binds them here); a section without an object yet
// keeps its payload as it was loaded and writes it back unchanged, so a load followed by a save
// loses nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/Catalog.h"

namespace kestel {

// The small record the save and title screens show without loading the game.
class TLcfgSaveHeader : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA

  struct TFace {
    std::string Name;
    int32_t Index = 0;
  };

  // Local date and time of saving: days since 30 December 1899 00:00, the fraction being the
  // time of day. A slot counts as used when it is above 0.
  double SaveTime = 0;
  std::string LeaderName;
  int32_t LeaderLevel = 0;
  int32_t LeaderHp = 0;
  std::string Face1Name;
  int32_t Face1Index = 0;
  std::string Face2Name;
  int32_t Face2Index = 0;
  std::string Face3Name;
  int32_t Face3Index = 0;
  std::string Face4Name;
  int32_t Face4Index = 0;

  bool Used() const { return SaveTime > 0; }
  // Face k (0..3).
  TFace Face(int k) const;
  void SetFace(int k, const std::string& name, int32_t index);
};

// The sections of a save file, in the order they are written (game/SaveSections names them).
enum TSaveSection : uint16_t {
  ssHeader = 100,
  ssSystem = 101,
  ssScreen = 102,
  ssPicture = 103,
  ssParty = 104,  // the player character on the map
  ssBoat = 105,
  ssShip = 106,
  ssAirship = 107,
  ssActors = 108,
  ssPartyInfo = 109,
  ssTeleport = 110,
  ssMap = 111,
  ssPanorama = 112,
  ssScripter = 113,
  ssCommonEvents = 114,
};

// Chunks of the player character's section that hold the edit counts of the map unit and the
// database at the time of saving.
constexpr int kPartyMapEditCountChunk = 131;
constexpr int kPartyDatabaseEditCountChunk = 132;

// An integer chunk of a serialised record: the value of chunk `chunk` at the top level of
// `record`, or `fallback` when the record does not have it or cannot be walked.
int32_t RecordIntChunk(std::span<const uint8_t> record, int chunk, int32_t fallback);

class TLcfSaveFile {
public:
  static constexpr const char* kSignature = "LcfSaveData";
  static constexpr int kFirstSection = ssHeader;
  static constexpr int kLastSection = ssCommonEvents;
  static constexpr int kSectionCount = kLastSection - kFirstSection + 1;

  TLcfSaveFile();

  // Section `id` is read into and written from `object` from now on (nullptr: kept as bytes).
  void Bind(int id, TCatalogObject* object);
  TCatalogObject* Bound(int id) const { return slots_.at(Slot(id)).Object; }
  // The kept payload of an unbound section.
  const std::vector<uint8_t>& Kept(int id) const { return slots_.at(Slot(id)).Bytes; }
  void SetKept(int id, std::vector<uint8_t> bytes) { slots_.at(Slot(id)).Bytes = std::move(bytes); }
  // Every unbound section back to the serialisation of a reset object: an empty record or list,
  // the single byte 0. Bound objects are the caller's to reset.
  void ResetKept();

  // Signature, then sections 100 to 114 in order.
  std::vector<uint8_t> Write();
  // The signature ("Stream read error" when it is not ours), then sections in any order until
  // the end; sections with other IDs are skipped. With `headerOnly` only the header section is
  // read and reading stops after it; every other section is left alone. Returns whether the
  // header section was met.
  bool Read(TByteReader& stream, bool headerOnly);

private:
  struct TSlot {
    TCatalogObject* Object = nullptr;
    std::vector<uint8_t> Bytes{0};
  };
  static size_t Slot(int id);

  std::array<TSlot, kSectionCount> slots_;
};

}  // namespace kestel
