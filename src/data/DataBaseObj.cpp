/*
 * Loads and saves the game database by walking kTables, whose rows each tie a chunk ID to one
 * member table through a function pointer. The loader sends each payload to its table by ID, the
 * saver writes the tables in row order, and ClearAll resets each one. Chunks with no row are
 * copied into KeptChunks on load and put back between the tables by ID on save. LoadDatabase
 * compares the file's size and modification time with the previous load to decide whether to clear
 * first.
 */
#include "data/DataBaseObj.h"

#include <sys/stat.h>

#include "BuildConfig.h"
#include "common/FileUtils.h"
#include "data/DataFile.h"

namespace kestel {
namespace {

using D = TLcfGameDatabase;
// Ascending chunk order. A table of the actors' to chipsets' group plugs in with one row here
// and one member above.
constexpr TDatabaseTable kTables[] = {
    DatabaseTable<&D::Actors>(11, "Actors"),
    DatabaseTable<&D::Skills>(12, "Skills"),
    DatabaseTable<&D::Items>(13, "Items"),
    DatabaseTable<&D::Monsters>(14, "Monsters"),
    DatabaseTable<&D::MonGroups>(15, "MonGroups"),
    DatabaseTable<&D::Terrains>(16, "Terrains"),
    DatabaseTable<&D::Attributes>(17, "Attributes"),
    DatabaseTable<&D::Conditions>(18, "Conditions"),
    DatabaseTable<&D::Animations>(19, "Animations"),
    DatabaseTable<&D::ChipSets>(20, "ChipSets"),
    DatabaseTable<&D::Vocabulary>(21, "Vocabulary"),
    DatabaseTable<&D::System>(22, "System"),
    DatabaseTable<&D::Switches>(23, "Switches"),
    DatabaseTable<&D::Variables>(24, "Variables"),
    DatabaseTable<&D::CommonEvents>(25, "CommonEvents"),
};

// A linear search over the rows; nullptr for an ID with no row, which the loader then keeps as raw
// bytes.
const TDatabaseTable* FindTable(uint32_t chunk) {
  for (const TDatabaseTable& t : kTables) {
    if (t.Chunk == chunk) return &t;
  }
  return nullptr;
}

}  // namespace

TLcfGameDatabase::TLcfGameDatabase() { ClearAll(); }

std::span<const TDatabaseTable> TLcfGameDatabase::Tables() { return kTables; }

void TLcfGameDatabase::ClearAll() {
  for (const TDatabaseTable& t : kTables) {
    TCatalogObject& table = t.Table(*this);
    table.Clear();
    // Only catalog tables get the item with ID 1 back; record tables such as the vocabulary and
    // system stay cleared.
    if (t.Kind == TFieldKind::Catalog) static_cast<TCatalog&>(table).FindOrCreate(1);
  }
  KeptChunks.clear();
  fileSize_ = 0;
  fileTime_ = 0;
}

void TLcfGameDatabase::LoadDatabase(const std::string& gameFolder) {
  const std::string path = GameFilePath(gameFolder, kFileName);
  struct stat st {};
  // When stat fails nothing is cleared, and ParseFile below raises the error that names the file.
  if (::stat(path.c_str(), &st) == 0) {
    // Nanoseconds since the epoch, so 5 s and 20 ns give 5000000020.
    const int64_t time = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (st.st_size != fileSize_ || time != fileTime_) {
      ClearAll();
      fileSize_ = st.st_size;
      fileTime_ = time;
    }
  }
  ParseFile(path, [this](TByteReader& stream) { LoadFromStream(stream); });
}

void TLcfGameDatabase::LoadFromStream(TByteReader& stream) {
  ReadSignature(stream, build::kDatabaseSignature, "KESTEL_DATABASE_SIGNATURE",
                "not a game database");
  // Cleared before reading so that loading again does not add a second copy of each kept chunk.
  KeptChunks.clear();
  while (!stream.AtEnd()) {
    uint32_t chunk = stream.ReadCompressed();
    uint32_t length = stream.ReadCompressed();
    TByteReader payload = stream.Sub(length);
    if (const TDatabaseTable* t = FindTable(chunk)) {
      t->Table(*this).LoadFromStream(payload);
    } else {
      // Copies exactly `length` bytes from where the sub-reader starts, so the chunk is written
      // back unchanged.
      KeptChunks.push_back({chunk, std::vector<uint8_t>(payload.Current(), payload.Current() + length)});
    }
  }
}

void TLcfGameDatabase::SaveToStream(TByteWriter& stream) {
  WriteSignature(stream, build::kDatabaseSignature);
  auto writeChunk = [&](uint32_t chunk, const std::vector<uint8_t>& payload) {
    stream.WriteCompressed(chunk);
    stream.WriteCompressed(static_cast<uint32_t>(payload.size()));
    stream.WriteBytes(payload);
  };
  // Kept chunks go back in their place by ID, among the tables.
  auto writeKept = [&](uint64_t from, uint64_t below) {
    for (const TKeptChunk& k : KeptChunks) {
      if (k.Chunk >= from && k.Chunk < below) writeChunk(k.Chunk, k.Payload);
    }
  };
  // For example, a kept chunk 5 is written before Actors by writeKept(0, 11), and a kept chunk 30
  // after CommonEvents by the last call, writeKept(26, UINT64_MAX).
  uint64_t done = 0;
  for (const TDatabaseTable& t : kTables) {
    writeKept(done, t.Chunk);
    TByteWriter table;
    t.Table(*this).SaveToStream(table);
    writeChunk(t.Chunk, table.Bytes());
    done = t.Chunk + 1;
  }
  writeKept(done, UINT64_MAX);
}

std::vector<uint8_t> TLcfGameDatabase::SaveToBytes() {
  TByteWriter w;
  SaveToStream(w);
  return w.Take();
}

void TLcfGameDatabase::SaveToFile(const std::string& path) { WriteFileAtomic(path, SaveToBytes()); }

}  // namespace kestel
