/*
 * Holds the save header's chunk table and face accessors, a scanner that reads one integer chunk
 * from a serialised record without loading it, and the section container that writes and reads a
 * save file. TLcfSaveFile keeps one slot per section ID 100..114. A slot either points at a bound
 * object that serialises itself, or holds payload bytes as last loaded or reset. Write emits the
 * signature and then every section in ID order. Read accepts sections in any order and routes each
 * payload to its slot's object or bytes, so Bind must come before Read for a section to reach its
 * object.
 */
#include "data/SaveData.h"

#include "data/DataFile.h"

namespace kestel {

using namespace fields;

namespace {

// Each row ties a chunk ID to a header field and its default: 1 for the time, 11–13 for the
// leader, and 21–28 for the faces as name/index pairs.
constexpr TFieldRow kHeaderRows[] = {
    Real<&TLcfgSaveHeader::SaveTime>(1, "SaveTime", 0.0),
    Str<&TLcfgSaveHeader::LeaderName>(11, "LeaderName"),
    Int<&TLcfgSaveHeader::LeaderLevel>(12, "LeaderLevel", 0),
    Int<&TLcfgSaveHeader::LeaderHp>(13, "LeaderHp", 0),
    Str<&TLcfgSaveHeader::Face1Name>(21, "Face1Name"),
    Int<&TLcfgSaveHeader::Face1Index>(22, "Face1Index", 0),
    Str<&TLcfgSaveHeader::Face2Name>(23, "Face2Name"),
    Int<&TLcfgSaveHeader::Face2Index>(24, "Face2Index", 0),
    Str<&TLcfgSaveHeader::Face3Name>(25, "Face3Name"),
    Int<&TLcfgSaveHeader::Face3Index>(26, "Face3Index", 0),
    Str<&TLcfgSaveHeader::Face4Name>(27, "Face4Name"),
    Int<&TLcfgSaveHeader::Face4Index>(28, "Face4Index", 0),
};

}  // namespace

const TRecordSchema TLcfgSaveHeader::kSchema{"TLcfgSaveHeader", kHeaderRows};

// A k outside 0..3 falls through to a default face: an empty name and index 0.
TLcfgSaveHeader::TFace TLcfgSaveHeader::Face(int k) const {
  switch (k) {
    case 0: return {Face1Name, Face1Index};
    case 1: return {Face2Name, Face2Index};
    case 2: return {Face3Name, Face3Index};
    case 3: return {Face4Name, Face4Index};
  }
  return {};
}

void TLcfgSaveHeader::SetFace(int k, const std::string& name, int32_t index) {
  std::string* names[] = {&Face1Name, &Face2Name, &Face3Name, &Face4Name};
  int32_t* indices[] = {&Face1Index, &Face2Index, &Face3Index, &Face4Index};
  // The pointer tables are built before the check, and a k outside 0..3 leaves every face
  // unchanged.
  if (k < 0 || k > 3) return;
  *names[k] = name;
  *indices[k] = index;
}

// Walks the top-level chunks as (compressed ID, compressed length, payload), stopping at ID 0. A
// read error part way through is swallowed, and the result is the value found so far or
// `fallback`. A chunk with an empty payload leaves the value as it was.
int32_t RecordIntChunk(std::span<const uint8_t> record, int chunk, int32_t fallback) {
  int32_t value = fallback;
  try {
    TByteReader r(record.data(), record.size());
    while (!r.AtEnd()) {
      const uint32_t id = r.ReadCompressed();
      if (id == 0) break;
      TByteReader payload = r.Sub(r.ReadCompressed());
      // A later chunk of the same ID overwrites the field, as the record reader does.
      if (id == static_cast<uint32_t>(chunk) && !payload.AtEnd()) value = payload.ReadInt();
    }
  } catch (const EStreamRead&) {
  }
  return value;
}

TLcfSaveFile::TLcfSaveFile() = default;

// Maps a section ID to its array index (100 gives 0, 114 gives 14); any other ID throws.
size_t TLcfSaveFile::Slot(int id) {
  if (id < kFirstSection || id > kLastSection) throw Error("Invalid save section " + std::to_string(id));
  return static_cast<size_t>(id - kFirstSection);
}

void TLcfSaveFile::Bind(int id, TCatalogObject* object) { slots_.at(Slot(id)).Object = object; }

// Bound slots are skipped; only the kept bytes of unbound sections are reset here.
void TLcfSaveFile::ResetKept() {
  for (TSlot& slot : slots_)
    if (!slot.Object) slot.Bytes.assign(1, 0);
}

// A bound object is serialised into a separate writer first, because its length has to be written
// before its bytes. A freshly reset unbound section writes its ID, the length 1, and the byte 0.
std::vector<uint8_t> TLcfSaveFile::Write() {
  TByteWriter out;
  WriteSignature(out, kSignature);
  for (int id = kFirstSection; id <= kLastSection; ++id) {
    TSlot& slot = slots_[Slot(id)];
    out.WriteCompressed(static_cast<uint32_t>(id));
    if (slot.Object) {
      TByteWriter section;
      slot.Object->SaveToStream(section);
      out.WriteCompressed(static_cast<uint32_t>(section.Size()));
      out.WriteBytes(section.Bytes());
    } else {
      out.WriteCompressed(static_cast<uint32_t>(slot.Bytes.size()));
      out.WriteBytes(slot.Bytes);
    }
  }
  return out.Take();
}

// Each payload is cut out as a bounded sub-reader, so an object that reads less than its length
// cannot throw the next section off. A slot's bytes are replaced with the part of the payload that
// remains.
bool TLcfSaveFile::Read(TByteReader& stream, bool headerOnly) {
  ReadSignature(stream, kSignature);
  bool header = false;
  while (!stream.AtEnd()) {
    const uint32_t id = stream.ReadCompressed();
    const uint32_t length = stream.ReadCompressed();
    TByteReader payload = stream.Sub(length);
    // The payload has already been consumed by Sub, so skipping an out-of-range ID keeps the
    // stream aligned.
    if (id < static_cast<uint32_t>(kFirstSection) || id > static_cast<uint32_t>(kLastSection)) continue;
    // A header-only read must not touch the game state, whatever order the sections come in.
    if (headerOnly && id != ssHeader) continue;
    TSlot& slot = slots_[Slot(static_cast<int>(id))];
    if (slot.Object) slot.Object->LoadFromStream(payload);
    else slot.Bytes.assign(payload.Current(), payload.Current() + payload.Remaining());
    // A full read continues past the header to the remaining sections; the return value only
    // records that the header was seen.
    if (id == ssHeader) {
      header = true;
      if (headerOnly) break;
    }
  }
  return header;
}

}  // namespace kestel
