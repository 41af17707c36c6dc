// The chunk format: compressed integers, field kinds with their omit rules, and catalog lists.
#include <gtest/gtest.h>

#include <array>

#include "data/Catalog.h"

namespace kestel {
namespace {

using Bytes = std::vector<uint8_t>;

// TSample gives one member to each field kind, so each test can exercise all the kinds in one
// record.
class TSample : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA
  int32_t Count = 0;
  int32_t Level = 1;
  std::array<uint8_t, 4> Quad{};
  std::vector<uint8_t> Blob;
  std::string Name;
  std::string Always;
  uint8_t Flag = 0;
  double Rate = 0;
  int16_t Narrow = 0;
};

class TSampleItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  int32_t Value = 0;
  TSample Inner;
};

class TSampleList : public TCatalogOf<TSampleItem> {
public:
  TSampleList() : TCatalogOf("Invalid Sample") {}
};

using namespace fields;
// Each row ties a member to a chunk ID and a name. For Int, Byte and Real the last argument is the
// default: the chunk is left out at that value, and an absent chunk loads as it.
constexpr TFieldRow kSampleRows[] = {
    Int<&TSample::Count>(1, "Count", 0),
    Int<&TSample::Level>(2, "Level", 1),
    Raw<&TSample::Quad>(3, "Quad"),
    Block<&TSample::Blob>(4, "Blob"),
    Str<&TSample::Name>(5, "Name"),
    Text<&TSample::Always>(6, "Always"),
    Byte<&TSample::Flag>(7, "Flag", 3),
    Real<&TSample::Rate>(8, "Rate", 1.5),
    Int<&TSample::Narrow>(9, "Narrow", 0),
};
const TRecordSchema TSample::kSchema{"TSample", kSampleRows};

constexpr TFieldRow kSampleItemRows[] = {
    Int<&TSampleItem::Value>(1, "Value", 0),
    Nested<&TSampleItem::Inner>(2, "Inner"),
};
const TRecordSchema TSampleItem::kSchema{"TSampleItem", kSampleItemRows};

Bytes Compress(uint32_t v) {
  TByteWriter w;
  w.WriteCompressed(v);
  return w.Take();
}

Bytes Save(TCatalogObject& o) {
  TByteWriter w;
  o.SaveToStream(w);
  return w.Take();
}

void Load(TCatalogObject& o, const Bytes& b) {
  TByteReader r(b);
  o.LoadFromStream(r);
}

// Seven value bits go in each byte, highest group first, and every byte but the last has the top
// bit set. For example, 300 = 2 * 128 + 44 gives 0x82 then 0x2C.
TEST(StreamUtils, CompressedIntegersUseTheFewestGroups) {
  struct Case { uint32_t value; Bytes bytes; };
  const Case cases[] = {
      {0, {0x00}}, {127, {0x7F}}, {128, {0x81, 0x00}}, {300, {0x82, 0x2C}},
      {16383, {0xFF, 0x7F}}, {16384, {0x81, 0x80, 0x00}}, {2097151, {0xFF, 0xFF, 0x7F}},
      {268435455, {0xFF, 0xFF, 0xFF, 0x7F}}, {268435456, {0x81, 0x80, 0x80, 0x80, 0x00}},
      {0xFFFFFFFFu, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compress(c.value), c.bytes) << c.value;
    EXPECT_EQ(CompressedSize(c.value), static_cast<int>(c.bytes.size()));
    TByteReader r(c.bytes);
    EXPECT_EQ(r.ReadCompressed(), c.value);
    EXPECT_TRUE(r.AtEnd());
  }
  // Excess leading groups shift out of the 32-bit value instead of failing.
  Bytes six = {0xFF, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F};
  TByteReader r(six);
  EXPECT_EQ(r.ReadInt(), -1);
}

TEST(StreamUtils, ReadsPastTheEndRaiseInsteadOfOverrunning) {
  // Both bytes carry the continuation bit, so the final byte is missing.
  Bytes unfinished = {0x81, 0x82};
  TByteReader a(unfinished);
  EXPECT_THROW(a.ReadCompressed(), EStreamRead);
  // The string's length byte says 5, but only 2 bytes follow.
  Bytes longString = {0x05, 'a', 'b'};
  TByteReader b(longString);
  EXPECT_THROW(b.ReadString(), EStreamRead);
  Bytes chunk = {0x01, 0x02};
  TByteReader c(chunk);
  EXPECT_THROW(c.Sub(3), EStreamRead);
  // Offsets inside a view count from the start of the file.
  Bytes data = {0, 0, 0, 0x85};
  TByteReader d(data);
  d.Skip(2);
  TByteReader view = d.Sub(2);
  view.Skip(1);
  try {
    view.ReadCompressed();
    FAIL();
  } catch (const EStreamRead& e) {
    EXPECT_NE(std::string(e.what()).find("byte 4"), std::string::npos) << e.what();
  }
}

TEST(Catalog, RecordAtDefaultsIsOnlyTheTerminatorPlusAlwaysWrittenChunks) {
  TSample s;
  s.Clear();
  // Fixed raw chunks and strings without the omit flag are always written.
  EXPECT_EQ(Save(s), (Bytes{3, 4, 0, 0, 0, 0, 4, 0, 6, 0, 0}));
}

TEST(Catalog, IntegerChunksFollowTheirDefaults) {
  TSample s;
  s.Clear();
  s.Level = 0;   // default 1: written as ID, 01, 00
  s.Count = -1;  // negatives take five bytes
  Bytes b = Save(s);
  // Count -1 is chunk 1 with length 5 and the compressed form of 0xFFFFFFFF. Level 0 is chunk 2
  // with length 1 and the value 0.
  Bytes expect = {1, 5, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 2, 1, 0};
  // Only a prefix is compared, because the always-written fixed chunks follow.
  EXPECT_TRUE(std::equal(expect.begin(), expect.end(), b.begin()));
  TSample back;
  Load(back, b);
  EXPECT_EQ(back.Count, -1);
  EXPECT_EQ(back.Level, 0);
}

TEST(Catalog, EveryKindRoundTrips) {
  TSample s;
  s.Clear();
  s.Count = 300;
  s.Quad = {1, 2, 3, 4};
  s.Blob = {9, 8, 7};
  s.Name = "Hero";
  s.Always = "x";
  s.Flag = 0;
  s.Rate = 2.25;
  s.Narrow = -2;
  Bytes b = Save(s);
  TSample back;
  Load(back, b);
  EXPECT_EQ(back.Count, 300);
  EXPECT_EQ(back.Quad, s.Quad);
  EXPECT_EQ(back.Blob, s.Blob);
  EXPECT_EQ(back.Name, "Hero");
  EXPECT_EQ(back.Always, "x");
  EXPECT_EQ(back.Flag, 0);
  EXPECT_EQ(back.Rate, 2.25);
  EXPECT_EQ(back.Narrow, -2);
  EXPECT_EQ(Save(back), b);
}

TEST(Catalog, WrongSizedAndUnknownChunksAreSkippedByLength) {
  // Quad (4 bytes) given 3; Flag given 2; Rate given 4; an unknown chunk 50; then Count 7.
  Bytes b = {3, 3, 1, 2, 3, 7, 2, 1, 1, 8, 4, 0, 0, 0, 0, 50, 2, 0xAA, 0xBB, 1, 1, 7, 0};
  TSample s;
  Load(s, b);
  EXPECT_EQ(s.Quad, (std::array<uint8_t, 4>{}));
  EXPECT_EQ(s.Flag, 3);
  EXPECT_EQ(s.Rate, 1.5);
  EXPECT_EQ(s.Count, 7);
}

TEST(Catalog, ChunksInAnyOrderAndLaterOnesWin) {
  // The stream sets Name to 'b', Count to 4, then Name to 'c', so the second Name chunk replaces
  // the first.
  Bytes b = {5, 1, 'b', 1, 1, 4, 5, 1, 'c', 0};
  TSample s;
  Load(s, b);
  EXPECT_EQ(s.Name, "c");
  EXPECT_EQ(s.Count, 4);
}

TEST(Catalog, DamagedRecordsRaise) {
  const Bytes cases[] = {
      {1, 5, 2},            // chunk longer than what remains
      {1, 1, 5},            // no terminator
      {1, 0, 0},            // integer chunk without its value
      {5, 0x8F},            // length cut off
  };
  for (const Bytes& b : cases) {
    TSample s;
    EXPECT_THROW(Load(s, b), EStreamRead);
  }
}

TEST(Catalog, FindOrCreateAddDeleteKeepIdOrder) {
  TSampleList list;
  // FindOrCreate inserts in ID order, so ID 5 lands at position 2, between 2 and 7.
  for (int id : {1, 2, 7}) list.FindOrCreate(id);
  list.FindOrCreate(5).Value = 55;
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Items(2)->ID, 5);
  EXPECT_EQ(list.Items(3)->ID, 7);
  // The second call returns the existing item at that position rather than making a new one.
  EXPECT_EQ(&list.FindOrCreate(5), list.Items(2));
  EXPECT_EQ(list.Find(7)->ID, 7);  // not at position 6: found by search
  EXPECT_EQ(list.Find(8), nullptr);
  EXPECT_EQ(list.Find(3), nullptr);
  // Add takes one past the highest ID: 7 gives 8.
  EXPECT_EQ(list.Add().ID, 8);
  EXPECT_EQ(list.Items(5), nullptr);
  EXPECT_THROW(list.Get(4), Error);
  EXPECT_THROW(list.ItemAt(9), Error);
  try {
    list.Get(4);
  } catch (const Error& e) {
    EXPECT_EQ(e.Message(), "Invalid Sample");
  }

  TSampleList dense;
  for (int i = 0; i < 4; ++i) dense.Add().Value = 10 * (i + 1);
  // After a delete the later items move down one ID each: the items valued 30 and 40 become IDs 2
  // and 3, and ID 4 is gone.
  dense.Delete(2);
  ASSERT_EQ(dense.Count(), 3);
  EXPECT_EQ(dense.Get(2).Value, 30);
  EXPECT_EQ(dense.Get(3).Value, 40);
  EXPECT_EQ(dense.Find(4), nullptr);
}

TEST(Catalog, CatalogRoundTripsAndSortsOutOfOrderItems) {
  TSampleList list;
  list.FindOrCreate(3).Value = 30;
  list.FindOrCreate(1).Inner.Name = "a";
  Bytes b = Save(list);
  // count 2; ID 1 {Inner {Quad, Always, Name}}; ID 3 {Value 30, Inner defaults}
  EXPECT_EQ(b[0], 2);
  TSampleList back;
  Load(back, b);
  EXPECT_EQ(Save(back), b);
  EXPECT_EQ(back.Get(1).Inner.Name, "a");
  EXPECT_EQ(back.Get(3).Value, 30);

  // IDs 4, 2, 4 in the file: sorted, and the later 4 wins.
  Bytes odd = {3, 4, 1, 1, 1, 0, 2, 0, 4, 1, 1, 9, 0};
  Load(back, odd);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.Items(0)->ID, 2);
  EXPECT_EQ(back.Get(4).Value, 9);
}

TEST(Catalog, DamagedCatalogIsLeftEmpty) {
  TSampleList list;
  list.Add();
  // The bytes give a count of 2 and item 1 with an empty record, and then the data ends. The
  // failed load also drops the item the list held before.
  Bytes b = {2, 1, 0, 2};  // second item cut off
  EXPECT_THROW(Load(list, b), EStreamRead);
  EXPECT_EQ(list.Count(), 0);
  // An absurd count is refused before anything is made for it.
  Bytes huge = {0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0};
  EXPECT_THROW(Load(list, huge), EStreamRead);
}

TEST(Catalog, AssignCopiesWhatWouldBeSaved) {
  TSampleList a;
  a.FindOrCreate(2).Inner.Blob = {1, 2};
  TSampleList b;
  b.Add();
  // Assign replaces b's own item with copies of a's items, IDs included.
  b.Assign(a);
  ASSERT_EQ(b.Count(), 1);
  EXPECT_EQ(b.Get(2).Inner.Blob, (Bytes{1, 2}));
  EXPECT_EQ(b.Get(2).ID, 2);
}

}  // namespace
}  // namespace kestel
