// The ten content tables inside the database file: cleared state, byte-exact round trip, a
// reload of unchanged bytes, and the lookup messages.
#include <gtest/gtest.h>

#include <functional>

#include "EveryTableDatabase.h"
#include "TablesFixture.h"

namespace kestel {
namespace {

using namespace kestel::testing;

// After every table is filled, ClearAll must bring each table back to a single default entry, not
// to an empty table.
TEST(DatabaseTables, ClearAllLeavesOneDefaultItemInEachTable) {
  TLcfGameDatabase db;
  FillEveryTable(db);
  db.ClearAll();
  EXPECT_EQ(db.Actors.Count(), 1);
  // The default curve value for the first level is 40.
  EXPECT_EQ(db.Actors.Get(1).Curve(0, 1), 40);
  EXPECT_EQ(db.Skills.Count(), 1);
  EXPECT_EQ(db.Items.Get(1).Name, "");
  EXPECT_EQ(db.Monsters.Get(1).Actions.Count(), 1);
  EXPECT_EQ(db.MonGroups.Get(1).BattlePages.Count(), 1);
  EXPECT_EQ(db.Terrains.Count(), 1);
  EXPECT_EQ(db.Attributes.Count(), 1);
  EXPECT_EQ(db.Conditions.Get(1).Priority, 100);  // the knock-out condition
  EXPECT_EQ(db.Animations.Get(1).Frames.Count(), 20);
  // The default animation counts as fresh even after ClearAll.
  EXPECT_TRUE(db.Animations.Get(1).Fresh());
  // Upper passability 31 is the default for the first tile.
  EXPECT_EQ(db.ChipSets.Get(1).UpperPass(0), 31);
}

TEST(DatabaseTables, EveryTableRoundTripsByteForByte) {
  TLcfGameDatabase db;
  FillEveryTable(db);
  const Bytes b = db.SaveToBytes();

  TLcfGameDatabase back;
  TByteReader r(b);
  back.LoadFromStream(r);
  // Every filled chunk has a field, so nothing is kept as unknown bytes.
  EXPECT_TRUE(back.KeptChunks.empty());
  EXPECT_EQ(back.SaveToBytes(), b);
  // Spot checks read back one value from each table, including the last curve entry 999 and a
  // negative attribute rate.
  EXPECT_EQ(back.Actors.Get(1).Curve(0, 50), 999);
  EXPECT_EQ(back.Actors.Get(1).Learning.Get(2).Level, 5);
  EXPECT_EQ(back.Actors.Get(2).SkillCommandName, "Spell");
  EXPECT_TRUE(back.Skills.Get(2).HasCondition(3));
  EXPECT_EQ(back.Skills.Get(2).Sound.Name, "Warp");
  EXPECT_FALSE(back.Items.Get(1).MayBeUsedBy(2));
  EXPECT_TRUE(back.Items.Get(1).IsTwoHanded());
  EXPECT_EQ(back.Items.Get(3).EquipSlot(), 4);
  EXPECT_EQ(back.Monsters.Get(1).Actions.Get(2).Rating, 7);
  EXPECT_EQ(back.MonGroups.Get(1).Members.Get(2).X, 200);
  EXPECT_FALSE(back.MonGroups.Get(1).AllowsTerrain(3));
  EXPECT_EQ(back.MonGroups.Get(1).BattlePages.Get(1).Script.Lines(0)->Text, "Blub!");
  EXPECT_EQ(back.Terrains.Get(2).AirshipLand, 0);
  EXPECT_EQ(back.Attributes.Get(2).Rate[4], -50);
  EXPECT_EQ(back.Conditions.Get(1).Restriction, TStatusRestriction::CannotAct);
  EXPECT_EQ(back.Conditions.Get(2).ActorMessage, " is poisoned!");
  EXPECT_EQ(back.Animations.Get(1).Frames.Get(1).Cells.Get(1).X, -8);
  EXPECT_EQ(back.Animations.Get(1).Timings.Get(1).FlashBlue, 0);
  EXPECT_EQ(back.ChipSets.Get(1).Terrain(20), 2);
  EXPECT_EQ(back.ChipSets.Get(1).UpperPass(3), 0x10);

  // Reading the same bytes again without clearing (an unchanged file) leaves everything as it
  // is, the animations that are not parsed again included.
  TByteReader again(b);
  back.LoadFromStream(again);
  EXPECT_EQ(back.SaveToBytes(), b);
}

// Looking up an ID that a fresh database lacks, including 0 and -1, throws Error with that table's
// own message; the animations are reached through ItemAt instead of Get.
TEST(DatabaseTables, LookupsRaiseTheirTablesMessages) {
  TLcfGameDatabase db;
  struct Case { std::function<void()> lookup; const char* message; };
  const Case cases[] = {
      {[&] { db.Actors.Get(2); }, "Invalid Hero"},
      {[&] { db.Skills.Get(0); }, "Invalid Skill"},
      {[&] { db.Items.Get(-1); }, "Invalid Item"},
      {[&] { db.Monsters.Get(2); }, "Invalid Monster Chara"},
      {[&] { db.MonGroups.Get(2); }, "Invalid Monsters Group"},
      {[&] { db.Terrains.Get(2); }, "Invalid Terrain"},
      {[&] { db.Attributes.Get(2); }, "Invalid Attribute Name"},
      {[&] { db.Conditions.Get(2); }, "Invalid Condition"},
      {[&] { db.Animations.ItemAt(1); }, "Invalid Name Of Battle Animations"},
      {[&] { db.ChipSets.Get(2); }, "Invalid ChipSet Name"},
  };
  for (const Case& c : cases) {
    try {
      c.lookup();
      // Reached only if the lookup did not throw.
      FAIL() << c.message;
    } catch (const Error& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
}  // namespace kestel
