// The catalog format shared by every game file and saved object: records made of numbered chunks
// (TCatalogBaseItem), records with an ID (TCatalogItem) and ID-sorted lists of them (TCatalog).
//
// A record type describes its chunks as data: one table of rows {chunk, kind, field, default},
// which the generic reader, the generic writer, Clear and the kestel-data tool all walk.
// Declaring a new record type:
//
//   // Foo.h
//   class TLcfFooItem : public TCatalogItem {
//   public:
//     KESTEL_RECORD_SCHEMA
//     std::string Name;
//     int32_t Power = 10;
//     uint8_t Kind = 0;
//     TLcfSound Sound;
//   };
//   class TLcfFoo : public TCatalogOf<TLcfFooItem> {
//   public:
//     TLcfFoo() : TCatalogOf("Invalid Foo") {}
//   };
//   // Foo.cpp
//   using namespace kestel::fields;
//   constexpr TFieldRow kFooRows[] = {   // ascending chunk IDs
//       Str<&TLcfFooItem::Name>(1, "Name"),          // string, omitted when empty
//       Int<&TLcfFooItem::Power>(2, "Power", 10),    // integer with its default
//       Raw<&TLcfFooItem::Kind>(3, "Kind"),          // fixed one-byte chunk, always written
//       Nested<&TLcfFooItem::Sound>(4, "Sound"),     // nested record or catalog
//   };
//   const TRecordSchema TLcfFooItem::kSchema{"TLcfFooItem", kFooRows};
//
// Clear sets every row's field to its default (fixed raw fields to zero bytes, or to the row's
// byte); override Clear (calling the base first) where a cleared value differs from the written
// default. Override DescribeField only for fields whose size or place is known at run time
// (their rows say so with Custom()); AfterLoad/BeforeSave convert derived fields.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "common/Error.h"
#include "data/StreamUtils.h"

namespace kestel {

class TCatalogBaseItem;
class TCatalog;

// What a chunk holds. The numbers are the format's own.
enum class TFieldKind : uint8_t {
  Integer = 0,  // compressed 32-bit signed integer, omitted when equal to the default
  Fixed = 1,    // fixed-size raw bytes, read only when the chunk has exactly that size
  Block = 2,    // variable-size raw bytes
  String = 3,   // raw characters, omitted when empty if the row says so
  Record = 4,   // nested record
  Catalog = 5,  // nested catalog
  Byte = 6,     // one byte with a default
  Real = 7,     // little-endian double with a default
  None = 8,     // no such field: skipped on reading, never written
};

// Storage width of an integer field (some records keep 16-bit IDs).
enum class TIntWidth : uint8_t { I32, I16, U16, I8, U8 };

// How the kestel-data tool shows a field; the reader and writer ignore it.
enum class TFieldHint : uint8_t {
  None,
  Words,   // raw bytes as a list of unsigned 16-bit numbers
  Ints,    // raw bytes as a list of signed 32-bit numbers
  Script,  // event script block
  Route,   // move route block
  SizeOf,  // an integer holding the byte size of chunk SizeFor (derived when absent)
};

// Something that reads and writes itself in the catalog format: a record or a catalog.
class TCatalogObject {
public:
  virtual ~TCatalogObject() = default;
  virtual void Clear() = 0;
  virtual void LoadFromStream(TByteReader& stream) = 0;
  virtual void SaveToStream(TByteWriter& stream) = 0;
};

// The descriptor through which a record tells the generic reader and writer where a field lives.
struct TCatalogVarData {
  TFieldKind Kind = TFieldKind::None;
  void* Address = nullptr;  // the field; a TCatalogObject* for kinds Record and Catalog
  uint32_t Size = 0;
  int32_t DefaultInt = INT32_MAX;
  uint8_t DefaultByte = 0;
  double DefaultReal = 0;
  bool OmitWhenEmpty = false;
  TIntWidth Width = TIntWidth::I32;

  TCatalogVarData() = default;
  TCatalogVarData(TFieldKind kind, void* address, uint32_t size)
      : Kind(kind), Address(address), Size(size) {}
  TCatalogVarData(int32_t* field, int32_t defaultValue)
      : Kind(TFieldKind::Integer), Address(field), DefaultInt(defaultValue) {}
  TCatalogVarData(uint8_t* field, uint8_t defaultValue)
      : Kind(TFieldKind::Byte), Address(field), Size(1), DefaultByte(defaultValue) {}
  TCatalogVarData(double* field, double defaultValue)
      : Kind(TFieldKind::Real), Address(field), Size(8), DefaultReal(defaultValue) {}
  TCatalogVarData(std::string* field, bool omitWhenEmpty)
      : Kind(TFieldKind::String), Address(field), OmitWhenEmpty(omitWhenEmpty) {}
  TCatalogVarData(TCatalogObject* nested, bool isCatalog)
      : Kind(isCatalog ? TFieldKind::Catalog : TFieldKind::Record), Address(nested) {}
};

using TFieldAddress = void* (*)(TCatalogBaseItem&);
struct TRecordSchema;

// One row of a record's field table.
struct TFieldRow {
  uint16_t Chunk = 0;
  TFieldKind Kind = TFieldKind::None;
  TIntWidth Width = TIntWidth::I32;
  TFieldHint Hint = TFieldHint::None;
  bool OmitWhenEmpty = false;
  uint16_t SizeFor = 0;          // TFieldHint::SizeOf: the chunk whose size this is
  const char* Name = nullptr;    // nullptr for chunks without a name (editor settings)
  TFieldAddress Address = nullptr;  // nullptr: the record's DescribeField handles the chunk
  uint32_t Size = 0;             // kinds Fixed, Byte, Real
  int32_t DefaultInt = 0;
  uint8_t DefaultByte = 0;       // kind Byte; for Fixed, the byte Clear fills the field with
  double DefaultReal = 0;
  const TRecordSchema* Nested = nullptr;  // record schema, or the item schema of a catalog

  // Fills `d` for this row's field of `record` (which must have an Address).
  void Describe(TCatalogBaseItem& record, TCatalogVarData& d) const;
};

// A record type's field table, rows in ascending chunk order.
struct TRecordSchema {
  const char* Name;
  std::span<const TFieldRow> Rows;

  const TFieldRow* Find(int chunk) const {
    auto it = std::lower_bound(Rows.begin(), Rows.end(), chunk,
                               [](const TFieldRow& r, int c) { return r.Chunk < c; });
    return it != Rows.end() && it->Chunk == chunk ? &*it : nullptr;
  }
};

// In a record class body: declares its field table and hands it to the generic code.
#define KESTEL_RECORD_SCHEMA                    \
  static const ::kestel::TRecordSchema kSchema; \
  const ::kestel::TRecordSchema& Schema() const override { return kSchema; }

// A record serialised as numbered chunks ended by a 0.
class TCatalogBaseItem : public TCatalogObject {
public:
  virtual const TRecordSchema& Schema() const = 0;
  // Fills the descriptor for `chunk`; leaves kind None for a chunk the record does not have.
  virtual void DescribeField(int chunk, TCatalogVarData& d, bool reading);
  // Every field to its default, from the field table.
  void Clear() override;
  // Copies exactly what would be saved.
  virtual void Assign(const TCatalogBaseItem& source);
  void LoadFromStream(TByteReader& stream) override;
  void SaveToStream(TByteWriter& stream) override;

protected:
  virtual void AfterLoad() {}   // derive fields from the chunks just read
  virtual void BeforeSave() {}  // bring chunk fields up to date before writing

private:
  void ReadField(const TCatalogVarData& d, TByteReader& payload);
  void WriteField(int chunk, const TCatalogVarData& d, TByteWriter& stream);
};

// A record with an integer ID.
class TCatalogItem : public TCatalogBaseItem {
public:
  int32_t ID = 0;
  virtual void SetID(int32_t id) { ID = id; }
};

// An ordered list of owned items, kept sorted by ID.
class TCatalog : public TCatalogObject {
public:
  TCatalog() = default;
  TCatalog(const TCatalog&) = delete;
  TCatalog& operator=(const TCatalog&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // nullptr outside 0..Count-1. Inline: the world walks its events through it many times a frame.
  TCatalogItem* Items(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
  }
  TCatalogItem* Find(int32_t id) const;  // nullptr when absent
  TCatalogItem& FindOrCreate(int32_t id);
  TCatalogItem& Add();  // ID = last ID + 1 (1 for an empty list)
  void Delete(int32_t id);  // the items behind it move down one ID
  void Remove(int32_t id);  // the others keep their IDs
  void Clear() override { items_.clear(); }
  virtual void Assign(const TCatalog& source);
  void LoadFromStream(TByteReader& stream) override;
  void SaveToStream(TByteWriter& stream) override;
  virtual const TRecordSchema& ItemSchema() const = 0;

protected:
  // The virtual constructor: a cleared item of this catalog's class with `id`.
  virtual std::unique_ptr<TCatalogItem> CreateItem(int32_t id) const = 0;

private:
  std::vector<std::unique_ptr<TCatalogItem>> items_;
};

// A catalog of `Item` with typed lookups; `Get` raises the table's message for an absent ID.
template <class Item>
class TCatalogOf : public TCatalog {
public:
  using ItemType = Item;
  explicit TCatalogOf(const char* invalidMessage = "Invalid ID") : invalid_(invalidMessage) {}

  const char* InvalidMessage() const { return invalid_; }
  Item* Items(int index) const { return static_cast<Item*>(TCatalog::Items(index)); }
  Item* Find(int32_t id) const { return static_cast<Item*>(TCatalog::Find(id)); }
  Item& Get(int32_t id) const {
    Item* item = Find(id);
    if (!item) throw Error(invalid_);
    return *item;
  }
  // The item at list position `index`, raising the table's message when there is none.
  Item& ItemAt(int index) const {
    Item* item = Items(index);
    if (!item) throw Error(invalid_);
    return *item;
  }
  Item& FindOrCreate(int32_t id) { return static_cast<Item&>(TCatalog::FindOrCreate(id)); }
  Item& Add() { return static_cast<Item&>(TCatalog::Add()); }
  const TRecordSchema& ItemSchema() const override { return Item::kSchema; }

protected:
  std::unique_ptr<TCatalogItem> CreateItem(int32_t id) const override {
    auto item = std::make_unique<Item>();
    item->SetID(id);
    item->Clear();
    return item;
  }

private:
  const char* invalid_;
};

// Row builders for field tables (see the top of this file).
namespace fields {

template <class T>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
  using Class = C;
  using Type = M;
};

template <auto M>
constexpr TFieldAddress AddressOf() {
  using C = typename MemberOf<decltype(M)>::Class;
  return +[](TCatalogBaseItem& r) -> void* { return &(static_cast<C&>(r).*M); };
}

template <class T>
constexpr TIntWidth WidthOf() {
  if constexpr (std::is_same_v<T, int32_t>) return TIntWidth::I32;
  else if constexpr (std::is_same_v<T, int16_t>) return TIntWidth::I16;
  else if constexpr (std::is_same_v<T, uint16_t>) return TIntWidth::U16;
  else if constexpr (std::is_same_v<T, int8_t>) return TIntWidth::I8;
  else if constexpr (std::is_same_v<T, uint8_t>) return TIntWidth::U8;
  else static_assert(sizeof(T) == 0, "integer fields are int32_t, int16_t, uint16_t, int8_t or uint8_t");
}

// The part every row builder shares: chunk, kind, name and, for a member, its address.
constexpr TFieldRow Row(uint16_t chunk, TFieldKind kind, const char* name) {
  TFieldRow r;
  r.Chunk = chunk; r.Kind = kind; r.Name = name;
  return r;
}
template <auto M>
constexpr TFieldRow MemberRow(uint16_t chunk, TFieldKind kind, const char* name) {
  TFieldRow r = Row(chunk, kind, name);
  r.Address = AddressOf<M>();
  return r;
}

// Integer chunk (kind 0) with its default.
template <auto M>
constexpr TFieldRow Int(uint16_t chunk, const char* name, int32_t def) {
  TFieldRow r = MemberRow<M>(chunk, TFieldKind::Integer, name);
  r.DefaultInt = def;
  r.Width = WidthOf<typename MemberOf<decltype(M)>::Type>();
  return r;
}

// Integer chunk written whatever it holds (a count, a level): its default is a value the field
// never takes, so no value is left out.
template <auto M>
constexpr TFieldRow AlwaysInt(uint16_t chunk, const char* name) {
  return Int<M>(chunk, name, INT32_MIN);
}

// Integer chunk stored in element I of an array member.
template <auto M, size_t I>
constexpr TFieldRow IntAt(uint16_t chunk, const char* name, int32_t def) {
  using C = typename MemberOf<decltype(M)>::Class;
  using A = typename MemberOf<decltype(M)>::Type;
  TFieldRow r = Row(chunk, TFieldKind::Integer, name);
  r.DefaultInt = def;
  r.Width = WidthOf<std::remove_cvref_t<decltype(std::declval<A&>()[0])>>();
  r.Address = +[](TCatalogBaseItem& rec) -> void* { return &(static_cast<C&>(rec).*M)[I]; };
  return r;
}

// Integer holding the byte size of block chunk `of` (a script or a list).
template <auto M>
constexpr TFieldRow SizeOf(uint16_t chunk, const char* name, uint16_t of) {
  TFieldRow r = Int<M>(chunk, name, 0);
  r.Hint = TFieldHint::SizeOf;
  r.SizeFor = of;
  return r;
}

// One byte with a default (kind 6), omitted when equal to it.
template <auto M>
constexpr TFieldRow Byte(uint16_t chunk, const char* name, uint8_t def) {
  static_assert(std::is_same_v<typename MemberOf<decltype(M)>::Type, uint8_t>);
  TFieldRow r = MemberRow<M>(chunk, TFieldKind::Byte, name);
  r.Size = 1;
  r.DefaultByte = def;
  return r;
}

// Fixed-size raw bytes (kind 1), always written; the size is the member's. `cleared` is the byte
// Clear fills it with (the cleared value of a one-byte field).
template <auto M>
constexpr TFieldRow Raw(uint16_t chunk, const char* name, uint8_t cleared = 0,
                        TFieldHint hint = TFieldHint::None) {
  using T = typename MemberOf<decltype(M)>::Type;
  static_assert(std::is_trivially_copyable_v<T>);
  TFieldRow r = MemberRow<M>(chunk, TFieldKind::Fixed, name);
  r.Size = sizeof(T);
  r.DefaultByte = cleared;
  r.Hint = hint;
  return r;
}

// Variable-size raw block (kind 2) held in a std::vector<uint8_t>.
template <auto M>
constexpr TFieldRow Block(uint16_t chunk, const char* name, TFieldHint hint = TFieldHint::None) {
  static_assert(std::is_same_v<typename MemberOf<decltype(M)>::Type, std::vector<uint8_t>>);
  TFieldRow r = MemberRow<M>(chunk, TFieldKind::Block, name);
  r.Hint = hint;
  return r;
}

// String (kind 3), omitted when empty.
template <auto M>
constexpr TFieldRow Str(uint16_t chunk, const char* name) {
  static_assert(std::is_same_v<typename MemberOf<decltype(M)>::Type, std::string>);
  TFieldRow r = MemberRow<M>(chunk, TFieldKind::String, name);
  r.OmitWhenEmpty = true;
  return r;
}

// String (kind 3) written even when empty.
template <auto M>
constexpr TFieldRow Text(uint16_t chunk, const char* name) {
  TFieldRow r = Str<M>(chunk, name);
  r.OmitWhenEmpty = false;
  return r;
}

// Double (kind 7) with a default.
template <auto M>
constexpr TFieldRow Real(uint16_t chunk, const char* name, double def) {
  static_assert(std::is_same_v<typename MemberOf<decltype(M)>::Type, double>);
  TFieldRow r = MemberRow<M>(chunk, TFieldKind::Real, name);
  r.Size = 8;
  r.DefaultReal = def;
  return r;
}

// Nested record (kind 4) or catalog (kind 5), chosen by the member's type.
template <auto M>
constexpr TFieldRow Nested(uint16_t chunk, const char* name) {
  using C = typename MemberOf<decltype(M)>::Class;
  using T = typename MemberOf<decltype(M)>::Type;
  TFieldRow r;
  r.Chunk = chunk; r.Name = name;
  if constexpr (std::is_base_of_v<TCatalog, T>) {
    r.Kind = TFieldKind::Catalog;
    r.Nested = &T::ItemType::kSchema;
  } else {
    static_assert(std::is_base_of_v<TCatalogBaseItem, T>);
    r.Kind = TFieldKind::Record;
    r.Nested = &T::kSchema;
  }
  r.Address = +[](TCatalogBaseItem& rec) -> void* {
    return static_cast<TCatalogObject*>(&(static_cast<C&>(rec).*M));
  };
  return r;
}

// A chunk the record's own DescribeField handles (its size is known only at run time).
constexpr TFieldRow Custom(uint16_t chunk, const char* name, TFieldKind kind,
                           TFieldHint hint = TFieldHint::None) {
  TFieldRow r = Row(chunk, kind, name);
  r.Hint = hint;
  return r;
}

}  // namespace fields
}  // namespace kestel
