// The map tree file "KESTEL.lmt": every map and area with the settings inherited down the tree
// (music, battle background, permissions, random encounters) and the new game's start positions.
// Read once at start-up; the map change, encounters, teleport list and new game read it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_System.h"

namespace kestel {

class TLcfEncountItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  int32_t MonGroupID = 1;
  void Clear() override;  // 1, though the writer omits 0: a stored 0 reads back as group 1
};

class TLcfEncount : public TCatalogOf<TLcfEncountItem> {
public:
  TLcfEncount() : TCatalogOf("Invalid Monsters Group") {}
};

enum class TMapKind : uint8_t { Root = 0, Map = 1, Area = 2 };

class TLcfMapIndexItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string Name;
  int32_t ParentID = 0;
  int32_t EditorData3 = 0;  // editor data, kept for writing back
  uint8_t Kind = 0;         // TMapKind
  int32_t EditorData5 = 0, EditorData6 = 0;
  uint8_t EditorData7 = 0;
  uint8_t MusicMode = 0;    // 0 inherit, 1 keep playing, 2 play Music
  TLcfMusic Music;
  uint8_t BackdropMode = 0; // 0 inherit, 1 terrain's, 2 BackdropName
  std::string BackdropName;
  uint8_t TeleportMode = 0, EscapeMode = 0, SaveMode = 0;  // 0 inherit, 1 allowed, 2 forbidden
  TLcfEncount Encounters;
  int32_t EncounterRate = 25;
  std::array<int32_t, 4> AreaRect{};  // left, top, right, bottom (exclusive) in cells

  // For an area: whether the cell lies in its rectangle.
  bool AreaContains(int x, int y) const {
    return x >= AreaRect[0] && x < AreaRect[2] && y >= AreaRect[1] && y < AreaRect[3];
  }
};

class TLcfMapStartPosition : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA
  int32_t PartyMapID = 0, PartyX = 0, PartyY = 0;
  int32_t BoatMapID = 0, BoatX = 0, BoatY = 0;
  int32_t ShipMapID = 0, ShipX = 0, ShipY = 0;
  int32_t AirshipMapID = 0, AirshipX = 0, AirshipY = 0;
};

// The settings a map inherits from its parents while its own mode is 0.
enum class TInherited { Music, Backdrop, Teleport, Escape, Save };

class TLcfMapIndex : public TCatalogOf<TLcfMapIndexItem> {
public:
  static constexpr const char* kFileName = "KESTEL.lmt";

  std::vector<int32_t> TreeOrder;  // entry IDs in the editor's order
  int32_t SelectedID = 0;          // the editor's selection, kept for writing back
  TLcfMapStartPosition StartPosition;

  TLcfMapIndex() : TCatalogOf("Invalid Map") {}

  // Reads KESTEL.lmt from `gameFolder`; raises FileError naming the file.
  void LoadMapTree(const std::string& gameFolder);
  // The whole file: signature, entries, tree order, selection, start positions.
  void LoadFile(TByteReader& stream);
  void SaveFile(TByteWriter& stream);
  void SaveToFile(const std::string& path);

  // The entry that decides `setting` for map `mapID`: the first entry up the parent chain whose
  // mode is not 0. Permissions and the backdrop stop before the root; music asks the root too.
  // nullptr when nothing decides (the current value stays), also for a chain that loops.
  const TLcfMapIndexItem* Decider(int mapID, TInherited setting) const;
  // A permission: true when the deciding mode is 1, false for another mode, nothing when none
  // decides.
  std::optional<bool> Permission(int mapID, TInherited setting) const;
  // Monster groups of random encounters at cell (x, y) of map `mapID`: the map's own, then
  // those of its areas that contain the cell. The terrain filter is the caller's.
  std::vector<int32_t> EncounterCandidates(int mapID, int x, int y) const;
};

}  // namespace kestel
