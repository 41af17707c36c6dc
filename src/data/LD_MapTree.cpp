/*
 * Reads and writes the map tree file and answers questions about it. The file holds a signature,
 * the catalog of entries, the tree order, the selection and the start positions. LoadFile reads
 * them in exactly the order SaveFile writes them. Decider walks the ParentID links to find the
 * entry whose mode settles an inherited setting, and EncounterCandidates gathers troop IDs for one
 * cell.
 */
#include "data/LD_MapTree.h"

#include "BuildConfig.h"
#include "common/FileUtils.h"
#include "data/DataFile.h"

namespace kestel {
using namespace fields;

constexpr TFieldRow kEncountRows[] = {Int<&TLcfEncountItem::MonGroupID>(1, "MonGroupID", 0)};
const TRecordSchema TLcfEncountItem::kSchema{"TLcfEncountItem", kEncountRows};

void TLcfEncountItem::Clear() {
  TCatalogBaseItem::Clear();
  MonGroupID = 1;
}

using M = TLcfMapIndexItem;
constexpr TFieldRow kMapIndexRows[] = {
    Str<&M::Name>(1, "Name"),
    Int<&M::ParentID>(2, "ParentID", 0),
    Int<&M::EditorData3>(3, nullptr, 0),
    Raw<&M::Kind>(4, "Kind"),
    Int<&M::EditorData5>(5, nullptr, 0),
    Int<&M::EditorData6>(6, nullptr, 0),
    Byte<&M::EditorData7>(7, nullptr, 0),
    Raw<&M::MusicMode>(11, "MusicMode"),
    Nested<&M::Music>(12, "Music"),
    Raw<&M::BackdropMode>(21, "BackdropMode"),
    Str<&M::BackdropName>(22, "BackdropName"),
    Raw<&M::TeleportMode>(31, "TeleportMode"),
    Raw<&M::EscapeMode>(32, "EscapeMode"),
    Raw<&M::SaveMode>(33, "SaveMode"),
    Nested<&M::Encounters>(41, "Encounters"),
    Int<&M::EncounterRate>(44, "EncounterRate", 25),
    Raw<&M::AreaRect>(51, "AreaRect", 0, TFieldHint::Ints),
};
const TRecordSchema TLcfMapIndexItem::kSchema{"TLcfMapIndexItem", kMapIndexRows};

using SP = TLcfMapStartPosition;
constexpr TFieldRow kStartRows[] = {
    Int<&SP::PartyMapID>(1, "PartyMapID", 0),
    Int<&SP::PartyX>(2, "PartyX", 0),
    Int<&SP::PartyY>(3, "PartyY", 0),
    Int<&SP::BoatMapID>(11, nullptr, 0),
    Int<&SP::BoatX>(12, nullptr, 0),
    Int<&SP::BoatY>(13, nullptr, 0),
    Int<&SP::ShipMapID>(21, nullptr, 0),
    Int<&SP::ShipX>(22, nullptr, 0),
    Int<&SP::ShipY>(23, nullptr, 0),
    Int<&SP::AirshipMapID>(31, nullptr, 0),
    Int<&SP::AirshipX>(32, nullptr, 0),
    Int<&SP::AirshipY>(33, nullptr, 0),
};
const TRecordSchema TLcfMapStartPosition::kSchema{"TLcfMapStartPosition", kStartRows};

void TLcfMapIndex::LoadMapTree(const std::string& gameFolder) {
  const std::string path = GameFilePath(gameFolder, kFileName);
  ParseFile(path, [this](TByteReader& stream) { LoadFile(stream); });
}

void TLcfMapIndex::LoadFile(TByteReader& stream) {
  ReadSignature(stream, build::kMapTreeSignature, "KESTEL_MAPTREE_SIGNATURE",
                "not a map tree file");
  LoadFromStream(stream);
  TreeOrder.clear();
  // The count comes before the IDs, matching the WriteCompressed count in SaveFile.
  uint32_t n = stream.ReadCount(1, "tree order");
  TreeOrder.reserve(n);
  for (uint32_t i = 0; i < n; ++i) TreeOrder.push_back(Get(stream.ReadInt()).ID);
  SelectedID = stream.ReadInt();
  StartPosition.LoadFromStream(stream);
}

void TLcfMapIndex::SaveFile(TByteWriter& stream) {
  WriteSignature(stream, build::kMapTreeSignature);
  SaveToStream(stream);
  // A compressed count followed by plain ints is the layout LoadFile reads back.
  stream.WriteCompressed(static_cast<uint32_t>(TreeOrder.size()));
  for (int32_t id : TreeOrder) stream.WriteInt(id);
  stream.WriteInt(SelectedID);
  StartPosition.SaveToStream(stream);
}

void TLcfMapIndex::SaveToFile(const std::string& path) {
  TByteWriter w;
  SaveFile(w);
  WriteFileAtomic(path, w.Bytes());
}

namespace {

uint8_t ModeOf(const TLcfMapIndexItem& e, TInherited setting) {
  switch (setting) {
    case TInherited::Music: return e.MusicMode;
    case TInherited::Backdrop: return e.BackdropMode;
    case TInherited::Teleport: return e.TeleportMode;
    case TInherited::Escape: return e.EscapeMode;
    case TInherited::Save: return e.SaveMode;
  }
  // This is reached only for a setting outside the switch. 0 reads as inherit, so Decider moves on
  // to the parent.
  return 0;
}

}  // namespace

const TLcfMapIndexItem* TLcfMapIndex::Decider(int mapID, TInherited setting) const {
  const bool askRoot = setting == TInherited::Music;
  int id = mapID;
  // A parent chain that loops would never reach the root: give up after every entry.
  for (int steps = 0; steps <= Count(); ++steps) {
    // For every setting except music the root is never read, so reaching ID 0 means nothing
    // decided.
    if (id == 0 && !askRoot) return nullptr;
    const TLcfMapIndexItem& entry = Get(id);
    if (ModeOf(entry, setting) != 0) return &entry;
    // The root has no parent to continue to.
    if (id == 0) return nullptr;
    id = entry.ParentID;
  }
  return nullptr;
}

std::optional<bool> TLcfMapIndex::Permission(int mapID, TInherited setting) const {
  const TLcfMapIndexItem* decider = Decider(mapID, setting);
  if (!decider) return std::nullopt;
  // Any deciding mode other than 1, such as 2 for forbidden, gives false.
  return ModeOf(*decider, setting) == 1;
}

std::vector<int32_t> TLcfMapIndex::EncounterCandidates(int mapID, int x, int y) const {
  std::vector<int32_t> groups;
  auto addAll = [&](const TLcfMapIndexItem& e) {
    for (int i = 0; i < e.Encounters.Count(); ++i) groups.push_back(e.Encounters.Items(i)->MonGroupID);
  };
  // The map's own groups come first.
  addAll(Get(mapID));
  for (int i = 0; i < Count(); ++i) {
    const TLcfMapIndexItem& e = *Items(i);
    // Only areas directly under this map count, taken in catalog order, and a group listed by both
    // the map and an area appears twice. With AreaRect {2, 3, 6, 8}, cell (5, 7) is inside but (6,
    // 7) is not, because right and bottom are exclusive.
    if (e.Kind == static_cast<uint8_t>(TMapKind::Area) && e.ParentID == mapID && e.AreaContains(x, y)) {
      addAll(e);
    }
  }
  return groups;
}

}  // namespace kestel
