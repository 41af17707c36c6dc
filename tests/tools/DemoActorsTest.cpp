// The demo's four actors as a new game starts them: each wears everything the database gives it
// (nothing dropped for not fitting, no two-handed weapon beside another item), and no two share
// their curves or their equipment.
#include <gtest/gtest.h>

#include <set>

#include "DemoGenerator.h"
#include "battlers/BattlerFixture.h"

namespace kestel {
namespace {

using namespace kestel::testing;

TEST(DemoActors, FourActorsStartWithTheirOwnCurvesAndEquipment) {
  const demo::FileSet files = demo::BuildDemo(KESTEL_SOURCE_DIR "/games/demo");
  TestWorld world;
  TByteReader reader(files.at("KESTEL.ldb"));
  world.db.LoadFromStream(reader);
  world.actors.Reset();
  ASSERT_EQ(world.db.Actors.Count(), 4);

  std::set<std::array<uint16_t, 300>> curves;
  std::set<std::array<uint16_t, 5>> outfits;
  for (int id = 1; id <= 4; ++id) {
    const TLcfPlayerItem& record = world.db.Actors.Get(id);
    const TLcfgPlayerItem& actor = world.actors.Get(id);
    SCOPED_TRACE(record.Name);
    EXPECT_EQ(actor.Equipment, record.InitialEquipment);
    const TLcfItemItem* weapon = world.db.Items.Find(actor.Equipment[0]);
    if (weapon && weapon->IsTwoHanded()) {
      EXPECT_EQ(actor.Equipment[1], 0);
    }
    EXPECT_GT(actor.MaxHp(), 1);
    curves.insert(record.Curves);
    outfits.insert(record.InitialEquipment);
  }
  EXPECT_EQ(curves.size(), 4u);
  EXPECT_EQ(outfits.size(), 4u);
}

}  // namespace
}  // namespace kestel
