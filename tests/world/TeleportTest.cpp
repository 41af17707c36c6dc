// Teleport and escape targets: adding and replacing, removing without moving the other IDs, the
// escape target that always stays first, the saved list, and the party's move to a target.
#include <gtest/gtest.h>

#include <tuple>

#include "world/LGD_Teleport.h"
#include "world/PartyFixture.h"

namespace kestel {
namespace {

using testing::PartyWorld;

std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> Entries(const TLcfgTeleport& list) {
  std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> out;
  for (int i = 0; i < list.Count(); ++i) {
    const TLcfgTeleportItem& e = *list.EntryAt(i);
    out.emplace_back(e.ID, e.MapId, e.X, e.Y);
  }
  return out;
}

using E = std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>>;

TEST(TeleportTest, AddingReplacesAMapsTargetAndRemovingKeepsTheOthersIds) {
  TLcfgTeleport list;
  EXPECT_EQ(Entries(list), (E{{0, 0, 0, 0}}));
  for (int map : {8, 3, 5}) list.AddTarget(map, map, 1, false, 0);
  list.AddTarget(5, 6, 7, true, 12);
  EXPECT_EQ(Entries(list), (E{{0, 0, 0, 0}, {3, 3, 3, 1}, {5, 5, 6, 7}, {8, 8, 8, 1}}));
  EXPECT_EQ(list.EntryById(5)->SetSwitch, 1);
  EXPECT_EQ(list.EntryById(5)->SwitchId, 12);
  EXPECT_EQ(list.TargetCount(), 3);

  // Map 8's target stays under ID 8, so adding or removing map 8 later finds it.
  list.RemoveTarget(5);
  EXPECT_EQ(Entries(list), (E{{0, 0, 0, 0}, {3, 3, 3, 1}, {8, 8, 8, 1}}));
  list.AddTarget(8, 8, 2, false, 0);
  list.RemoveTarget(3);
  EXPECT_EQ(Entries(list), (E{{0, 0, 0, 0}, {8, 8, 8, 2}}));

  // The escape target cannot be removed or overwritten through the teleport targets; IDs that
  // name no map change nothing.
  list.EscapeTarget().MapId = 4;
  list.RemoveTarget(0);
  list.RemoveTarget(42);
  list.AddTarget(0, 1, 1, false, 0);
  list.AddTarget(-2, 1, 1, false, 0);
  EXPECT_EQ(Entries(list), (E{{0, 4, 0, 0}, {8, 8, 8, 2}}));

  list.Reset();
  EXPECT_EQ(Entries(list), (E{{0, 0, 0, 0}}));
}

TEST(TeleportTest, TheSavedListLoadsBackWithItsEscapeTargetFirst) {
  TLcfgTeleport list;
  list.EscapeTarget().MapId = 2;
  list.AddTarget(7, 1, 2, true, 3);
  TByteWriter w;
  list.SaveToStream(w);
  const std::vector<uint8_t> bytes = w.Take();
  TLcfgTeleport back;
  TByteReader r(bytes);
  back.LoadFromStream(r);
  EXPECT_EQ(Entries(back), Entries(list));
  EXPECT_EQ(back.EntryById(7)->SwitchId, 3);

  // A list saved without the escape target, or with IDs below it, gets it back at index 0.
  for (const int32_t stray : {7, -1}) {
    TLcfgTeleport odd;
    odd.Remove(0);
    odd.FindOrCreate(stray).MapId = 7;
    odd.FindOrCreate(7).MapId = 7;
    TByteWriter out;
    odd.SaveToStream(out);
    const std::vector<uint8_t> saved = out.Take();
    TByteReader in(saved);
    back.LoadFromStream(in);
    EXPECT_EQ(Entries(back), (E{{0, 0, 0, 0}, {7, 7, 0, 0}})) << stray;
  }
}

TEST(TeleportTest, UsingATargetLeavesTheVehicleAndLandsOnAnAreasParentMap) {
  PartyWorld w;
  TLcfMapIndexItem& area = w.mapTree->FindOrCreate(5);
  area.Kind = static_cast<uint8_t>(TMapKind::Area);
  area.ParentID = 2;
  // Map 2 has an event whose second page needs switch 7.
  TLcfEventItem& e = w.AddEvent(1, 1);
  TLcfEventPageItem& page = w.AddPage(e);
  page.Condition.Flags = TLcfEventCondition::kSwitchA;
  page.Condition.SwitchA = 7;
  w.unit.SaveToFile(w.dir.File(TLcfMap::FileName(2)));
  w.Water(4, 4);
  w.Ride(w.boat, 4, 4);
  w.party.Direction = w.party.Facing = dLeft;

  TLcfgTeleport list;
  TLcfgTeleportItem& escape = list.EscapeTarget();  // the escape skill's way
  escape.MapId = 5;
  escape.X = 3;
  escape.Y = 6;
  escape.SetSwitch = 1;
  escape.SwitchId = 7;
  TLcfgTeleport::UseTarget(escape, w.party);
  EXPECT_EQ(std::tuple(w.party.MapId, w.party.X, w.party.Y), std::tuple(2, 3, 6));
  EXPECT_EQ(std::pair(w.party.Direction, w.party.Facing), std::pair(uint8_t{dDown}, uint8_t{dDown}));
  EXPECT_EQ(w.party.InVehicle, 0);
  EXPECT_EQ(std::tuple(w.boat.MapId, w.boat.X, w.boat.Y), std::tuple(1, 4, 4));
  EXPECT_EQ(w.system.Switch(7), 1);
  ASSERT_NE(w.Event(1).ActivePage(), nullptr);
  EXPECT_EQ(w.Event(1).ActivePage()->ID, 2);

  // An entry on no map leaves the party where it is.
  TLcfgTeleport::UseTarget(TLcfgTeleportItem{}, w.party);
  EXPECT_EQ(w.party.MapId, 2);
}

}  // namespace
}  // namespace kestel
