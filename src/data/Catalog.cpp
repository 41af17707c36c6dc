// The generic chunk reader and writer and the ID-sorted catalog.
#include "data/Catalog.h"

#include <cstring>

namespace kestel {
namespace {

// Reads a field of the given width and widens it to int32_t, sign- or zero-extending as the type
// says: 0xFFFF gives 65535 as U16 and -1 as I16.
int32_t LoadInt(const void* address, TIntWidth width) {
  switch (width) {
    case TIntWidth::I32: return *static_cast<const int32_t*>(address);
    case TIntWidth::I16: return *static_cast<const int16_t*>(address);
    case TIntWidth::U16: return *static_cast<const uint16_t*>(address);
    case TIntWidth::I8: return *static_cast<const int8_t*>(address);
    case TIntWidth::U8: return *static_cast<const uint8_t*>(address);
  }
  return 0;
}

// Narrows by conversion, so a value outside the field's range wraps: 300 stored as U8 becomes 44.
void StoreInt(void* address, TIntWidth width, int32_t value) {
  switch (width) {
    case TIntWidth::I32: *static_cast<int32_t*>(address) = value; break;
    case TIntWidth::I16: *static_cast<int16_t*>(address) = static_cast<int16_t>(value); break;
    case TIntWidth::U16: *static_cast<uint16_t*>(address) = static_cast<uint16_t>(value); break;
    case TIntWidth::I8: *static_cast<int8_t*>(address) = static_cast<int8_t>(value); break;
    case TIntWidth::U8: *static_cast<uint8_t*>(address) = static_cast<uint8_t>(value); break;
  }
}

}  // namespace

void TFieldRow::Describe(TCatalogBaseItem& record, TCatalogVarData& d) const {
  d.Kind = Kind;
  d.Address = Address(record);
  d.Size = Size;
  d.DefaultInt = DefaultInt;
  d.DefaultByte = DefaultByte;
  d.DefaultReal = DefaultReal;
  d.OmitWhenEmpty = OmitWhenEmpty;
  d.Width = Width;
}

// Rows with no Address are left to an overriding DescribeField; an unknown chunk leaves `d` at
// kind None.
void TCatalogBaseItem::DescribeField(int chunk, TCatalogVarData& d, bool reading) {
  const TFieldRow* row = Schema().Find(chunk);
  if (row && row->Address) row->Describe(*this, d);
}

void TCatalogBaseItem::Clear() {
  for (const TFieldRow& row : Schema().Rows) {
    // Custom rows have no member to reset; a record clears those in its own Clear override.
    if (!row.Address) continue;
    void* a = row.Address(*this);
    switch (row.Kind) {
      case TFieldKind::Integer: StoreInt(a, row.Width, row.DefaultInt); break;
      // Fixed fields are filled byte by byte with the row's byte, so a one-byte field cleared with
      // 1 reads 1.
      case TFieldKind::Fixed: std::memset(a, row.DefaultByte, row.Size); break;
      case TFieldKind::Block: static_cast<std::vector<uint8_t>*>(a)->clear(); break;
      case TFieldKind::String: static_cast<std::string*>(a)->clear(); break;
      case TFieldKind::Record:
      case TFieldKind::Catalog: static_cast<TCatalogObject*>(a)->Clear(); break;
      case TFieldKind::Byte: *static_cast<uint8_t*>(a) = row.DefaultByte; break;
      case TFieldKind::Real: *static_cast<double*>(a) = row.DefaultReal; break;
      case TFieldKind::None: break;
    }
  }
}

void TCatalogBaseItem::Assign(const TCatalogBaseItem& source) {
  TByteWriter w;
  // Saving only brings derived chunk fields (packed scripts and routes) up to date.
  const_cast<TCatalogBaseItem&>(source).SaveToStream(w);
  TByteReader r(w.Bytes());
  LoadFromStream(r);
}

void TCatalogBaseItem::ReadField(const TCatalogVarData& d, TByteReader& payload) {
  size_t n = payload.Size();
  switch (d.Kind) {
    case TFieldKind::Integer: StoreInt(d.Address, d.Width, payload.ReadInt()); break;
    case TFieldKind::Fixed:
    case TFieldKind::Byte:
    case TFieldKind::Real:
      // A fixed-size chunk whose length differs is skipped, leaving the cleared default in place.
      if (n == d.Size) payload.ReadBytes(d.Address, n);
      break;
    case TFieldKind::Block: payload.ReadBytes(*static_cast<std::vector<uint8_t>*>(d.Address), n); break;
    case TFieldKind::String: {
      auto* s = static_cast<std::string*>(d.Address);
      // Takes all n bytes as they are, embedded NUL bytes included; no code page conversion
      // happens here.
      s->assign(reinterpret_cast<const char*>(payload.Current()), n);
      break;
    }
    case TFieldKind::Record:
    case TFieldKind::Catalog: static_cast<TCatalogObject*>(d.Address)->LoadFromStream(payload); break;
    case TFieldKind::None: break;
  }
}

void TCatalogBaseItem::LoadFromStream(TByteReader& stream) {
  // Cleared first so that every chunk the stream leaves out keeps its default.
  Clear();
  for (;;) {
    uint32_t chunk = stream.ReadCompressed();
    if (chunk == 0) break;
    uint32_t length = stream.ReadCompressed();
    // Each chunk carries its length, which lets an unknown chunk (kind None) be passed over
    // without knowing its layout.
    TByteReader payload = stream.Sub(length);
    TCatalogVarData d;
    // IDs beyond the int range name no field; DescribeField sees them as unknown.
    DescribeField(chunk > 0xFFFF ? -1 : static_cast<int>(chunk), d, true);
    ReadField(d, payload);
  }
  // AfterLoad runs once, after every chunk has been read, so it can derive fields from all of
  // them.
  AfterLoad();
}

void TCatalogBaseItem::WriteField(int chunk, const TCatalogVarData& d, TByteWriter& stream) {
  switch (d.Kind) {
    case TFieldKind::Integer: {
      int32_t v = LoadInt(d.Address, d.Width);
      // Integers equal to the default are left out; a reader gets the default back from Clear.
      if (v == d.DefaultInt) return;
      stream.WriteCompressed(chunk);
      // The length written is CompressedSize(v), the byte count the value takes when written.
      stream.WriteCompressed(CompressedSize(static_cast<uint32_t>(v)));
      stream.WriteInt(v);
      return;
    }
    case TFieldKind::Byte:
      // A Byte at its default is left out; otherwise it is written like a Fixed field of Size 1.
      if (*static_cast<const uint8_t*>(d.Address) == d.DefaultByte) return;
      [[fallthrough]];
    case TFieldKind::Fixed:
      stream.WriteCompressed(chunk);
      stream.WriteCompressed(d.Size);
      stream.WriteBytes(d.Address, d.Size);
      return;
    case TFieldKind::Real:
      // The comparison is exact: any other double, even one differing in the last bit, is written.
      if (*static_cast<const double*>(d.Address) == d.DefaultReal) return;
      stream.WriteCompressed(chunk);
      stream.WriteCompressed(8);
      stream.WriteBytes(d.Address, 8);
      return;
    // Blocks are written even when empty, as a chunk of length 0.
    case TFieldKind::Block: {
      const auto& block = *static_cast<const std::vector<uint8_t>*>(d.Address);
      stream.WriteCompressed(chunk);
      stream.WriteCompressed(static_cast<uint32_t>(block.size()));
      stream.WriteBytes(block);
      return;
    }
    case TFieldKind::String: {
      const auto& s = *static_cast<const std::string*>(d.Address);
      if (s.empty() && d.OmitWhenEmpty) return;
      stream.WriteCompressed(chunk);
      stream.WriteString(s);
      return;
    }
    case TFieldKind::Record:
    case TFieldKind::Catalog: {
      // The nested object is written to its own buffer first because its size must come before it.
      TByteWriter nested;
      static_cast<TCatalogObject*>(d.Address)->SaveToStream(nested);
      stream.WriteCompressed(chunk);
      stream.WriteCompressed(static_cast<uint32_t>(nested.Size()));
      stream.WriteBytes(nested.Bytes());
      return;
    }
    case TFieldKind::None: return;
  }
}

void TCatalogBaseItem::SaveToStream(TByteWriter& stream) {
  BeforeSave();
  for (const TFieldRow& row : Schema().Rows) {
    TCatalogVarData d;
    // Each row goes through DescribeField, so overrides handle Custom rows; chunks come out in the
    // table's ascending order.
    DescribeField(row.Chunk, d, false);
    WriteField(row.Chunk, d, stream);
  }
  stream.WriteByte(0);
}

TCatalogItem* TCatalog::Find(int32_t id) const {
  // IDs are sorted, so an ID above the last one is absent without a search.
  if (items_.empty() || items_.back()->ID < id) return nullptr;
  // Dense IDs 1..n: the item sits at position ID - 1.
  if (id >= 1 && id <= Count() && items_[id - 1]->ID == id) return items_[id - 1].get();
  // With gaps in the IDs, a binary search finds the first item with ID >= id.
  auto it = std::lower_bound(items_.begin(), items_.end(), id,
                             [](const std::unique_ptr<TCatalogItem>& p, int32_t v) { return p->ID < v; });
  return it != items_.end() && (*it)->ID == id ? it->get() : nullptr;
}

TCatalogItem& TCatalog::FindOrCreate(int32_t id) {
  if (items_.empty() || items_.back()->ID < id) {
    items_.push_back(CreateItem(id));
    return *items_.back();
  }
  auto it = std::lower_bound(items_.begin(), items_.end(), id,
                             [](const std::unique_ptr<TCatalogItem>& p, int32_t v) { return p->ID < v; });
  if (it != items_.end() && (*it)->ID == id) return **it;
  return **items_.insert(it, CreateItem(id));
}

TCatalogItem& TCatalog::Add() {
  // The new ID follows the last one, not the count: IDs 1, 2, 7 give 8.
  int32_t id = items_.empty() ? 1 : items_.back()->ID + 1;
  items_.push_back(CreateItem(id));
  return *items_.back();
}

void TCatalog::Delete(int32_t id) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [id](const std::unique_ptr<TCatalogItem>& p) { return p->ID == id; });
  if (it == items_.end()) return;
  // Deleting ID 2 from 1, 2, 3 leaves 1, 2: the old 3 is renumbered through SetID.
  it = items_.erase(it);
  for (; it != items_.end(); ++it) (*it)->SetID((*it)->ID - 1);
}

void TCatalog::Remove(int32_t id) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [id](const std::unique_ptr<TCatalogItem>& p) { return p->ID == id; });
  // Gaps remain: removing 2 from 1, 2, 3 leaves 1 and 3.
  if (it != items_.end()) items_.erase(it);
}

void TCatalog::Assign(const TCatalog& source) {
  if (&source == this) return;
  Clear();
  for (const auto& item : source.items_) FindOrCreate(item->ID).Assign(*item);
}

void TCatalog::LoadFromStream(TByteReader& stream) {
  Clear();
  try {
    // Each item takes at least two bytes (its ID and the record's closing 0).
    uint32_t n = stream.ReadCount(2, "catalog");
    items_.reserve(n);
    bool sorted = true;
    for (uint32_t i = 0; i < n; ++i) {
      int32_t id = stream.ReadInt();
      // Using >= also catches a repeated ID, which sends the list through the merge below.
      if (!items_.empty() && items_.back()->ID >= id) sorted = false;
      items_.push_back(CreateItem(id));
      items_.back()->LoadFromStream(stream);
    }
    if (!sorted) {
      // Items out of order (never written so by the editor): sort once instead of inserting
      // each, and let the last of several items with one ID win, as re-reading it would.
      std::stable_sort(items_.begin(), items_.end(),
                       [](const auto& a, const auto& b) { return a->ID < b->ID; });
      std::vector<std::unique_ptr<TCatalogItem>> unique;
      unique.reserve(items_.size());
      for (auto& item : items_) {
        // stable_sort keeps items with equal IDs in read order, so replacing the kept one makes
        // the last read win.
        if (!unique.empty() && unique.back()->ID == item->ID) unique.back() = std::move(item);
        else unique.push_back(std::move(item));
      }
      items_ = std::move(unique);
    }
  } catch (...) {
    // A read that fails midway leaves the catalog empty rather than half-filled.
    Clear();
    throw;
  }
}

void TCatalog::SaveToStream(TByteWriter& stream) {
  // Layout: the item count, then each item's ID followed by its chunks and closing 0, the format
  // LoadFromStream expects.
  stream.WriteCompressed(static_cast<uint32_t>(items_.size()));
  for (auto& item : items_) {
    stream.WriteInt(item->ID);
    item->SaveToStream(stream);
  }
}

}  // namespace kestel
