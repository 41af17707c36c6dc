// kestel-data on a database that uses every table: every chunk is decoded by a field row, and
// dump then build gives the file back byte for byte.
#include <gtest/gtest.h>

#include "TextCodec.h"
#include "DataFixtures.h"
#include "DataJson.h"
#include "EveryTableDatabase.h"
#include "Json.h"

namespace kestel {
namespace {

using namespace kestel::testing;

TEST(DataToolTables, EveryTableDumpsAndBuildsBackByteForByte) {
  TLcfGameDatabase db;
  FillEveryTable(db);
  const Bytes b = db.SaveToBytes();
  TTextCodec cp(932);
  TDumpResult dump = DumpFile(b, TDataFileKind::Database, cp);
  EXPECT_EQ(dump.Kept, 0);
  for (const TDatabaseTable& t : TLcfGameDatabase::Tables()) {
    EXPECT_NE(dump.Value.Get(t.Name), nullptr) << t.Name;
  }
  const json::TJson& actor = dump.Value.Get("Actors")->Array()[0];
  EXPECT_EQ(actor.Get("Curves")->Array()[49].Int(), 999);
  EXPECT_EQ(actor.Get("ConditionRankCount"), nullptr);  // derived from the list
  int kept = -1;
  EXPECT_EQ(BuildFile(json::Parse(json::Write(dump.Value)), cp, &kept), b);
  EXPECT_EQ(kept, 0);
}

}  // namespace
}  // namespace kestel
