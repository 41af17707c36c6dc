// Actor, skill and item tables: defaults of absent chunks, built-in curves, out-of-list values
// of the rank and flag lists, and the item type helpers.
#include <gtest/gtest.h>

#include "TablesFixture.h"
#include "data/LD_Item.h"
#include "data/LD_Player.h"
#include "data/LD_Skill.h"

namespace kestel {
namespace {

using namespace kestel::testing;

// Chunk IDs of a serialised record, in order.
std::vector<uint32_t> ChunkIDs(const Bytes& record) {
  std::vector<uint32_t> ids;
  TByteReader r(record);
  // Each chunk is a compressed ID, then a compressed length, then that many payload bytes. An ID
  // of 0 is the terminator and has no length, so the loop stops before reading one.
  for (;;) {
    uint32_t id = r.ReadCompressed();
    if (!id) break;
    ids.push_back(id);
    r.Skip(r.ReadCompressed());
  }
  // The terminator has to be the record's last byte. Trailing bytes fail this expectation, but the
  // IDs gathered so far are still returned.
  EXPECT_TRUE(r.AtEnd());
  return ids;
}

TEST(ActorTable, EmptyRecordReadsTheDefaultsAndBuiltInCurves) {
  TLcfPlayer actors;
  // Actor 1 has an empty record, so every field below holds the value its absent chunk loads as.
  LoadBytes(actors, Catalog({{1, Record({})}}));
  const TLcfPlayerItem& a = actors.Get(1);
  EXPECT_EQ(a.InitialLevel, 1);
  EXPECT_EQ(a.MaxLevel, 50);
  EXPECT_EQ(a.CriticalEnabled, 1);
  EXPECT_EQ(a.CriticalRate, 30);
  EXPECT_EQ(a.ExpBase, 30);
  EXPECT_EQ(a.ExpInflation, 30);
  EXPECT_EQ(a.UnarmedAnimation, 1);
  EXPECT_EQ(a.Learning.Count(), 0);
  EXPECT_EQ(a.Equipment(0), 0);

  // Rows 0 to 5 and levels 1 to 50 are inside the built-in curves. The last four cases show that a
  // level of 0 or 51, a row of -1 or a row of 6 all read 0 instead of failing.
  struct Case { int row, level, value; };
  const Case cases[] = {
      {0, 1, 40}, {1, 1, 40}, {0, 50, 600}, {1, 25, 215},  // row A
      {2, 1, 15}, {3, 50, 150}, {2, 20, 47},                // row B
      {4, 1, 20}, {5, 50, 300}, {5, 34, 160},               // row C
      {0, 51, 0}, {0, 0, 0}, {-1, 1, 0}, {6, 1, 0},          // outside the curves
  };
  // Streaming the row and level names the failing entry, because one loop checks all cases.
  for (const Case& c : cases) EXPECT_EQ(a.Curve(c.row, c.level), c.value) << c.row << "/" << c.level;
  EXPECT_EQ(a.Curve(TCurveRow::Agility, 2), 22);
}

TEST(ActorTable, DefaultActorWritesOnlyFixedChunksAndLists) {
  TLcfPlayerItem a;
  a.Clear();
  Bytes b = SaveBytes(a);
  // A cleared actor leaves out every chunk that matches its default. Only these five chunks are
  // written, and the curve chunk 31 comes first.
  EXPECT_EQ(ChunkIDs(b), (std::vector<uint32_t>{31, 51, 63, 72, 74}));
  // The curves are 600 bytes of little-endian words; the first is max HP at level 1.
  EXPECT_EQ(b[0], 31);
  // The length 600 is written as a compressed integer: 600 = 4 * 128 + 88. That gives 0x84 (the
  // continuation bit plus 4) followed by 0x58 (88).
  EXPECT_EQ(b[1], 0x84);
  EXPECT_EQ(b[2], 0x58);
  // The first curve word is 40, the row A level 1 value from the previous test, stored low byte
  // first.
  EXPECT_EQ(b[3], 40);
  EXPECT_EQ(b[4], 0);
}

TEST(ActorTable, FieldsRoundTripAndAWronglySizedCurveIsIgnored) {
  TLcfPlayer actors;
  TLcfPlayerItem& a = actors.FindOrCreate(3);
  a.Name = "Aldo";
  a.CharSetTransparent = 1;
  a.CriticalEnabled = 0;
  // Only the entry at row 2, level 50 changes. Level 49 still reads the built-in 143 after the
  // round trip.
  a.SetCurve(2, 50, 999);
  a.InitialEquipment = {4, 0, 7, 0, 12};
  a.Learning.FindOrCreate(1).SkillID = 5;
  a.Learning.FindOrCreate(2).Level = 9;
  a.OwnSkillCommand = 1;
  a.SkillCommandName = "Magic";
  // Setting rank 3 on an empty list grows the list to three entries, which is why the count read
  // back is 3.
  a.SetConditionRank(3, 4);
  // A stored 0 reads back as 0, so it is distinct from the attribute list's out-of-list value 2
  // seen in the next test.
  a.SetAttributeRank(2, 0);
  Bytes b = SaveBytes(actors);

  TLcfPlayer back;
  LoadBytes(back, b);
  const TLcfPlayerItem& r = back.Get(3);
  EXPECT_EQ(r.Name, "Aldo");
  EXPECT_EQ(r.CharSetTransparent, 1);
  EXPECT_EQ(r.CriticalEnabled, 0);
  EXPECT_EQ(r.Curve(2, 50), 999);
  EXPECT_EQ(r.Curve(2, 49), 143);
  EXPECT_EQ(r.Equipment(4), 12);
  EXPECT_EQ(r.Equipment(5), 0);
  EXPECT_EQ(r.Learning.Items(0)->SkillID, 5);
  EXPECT_EQ(r.Learning.Items(1)->Level, 9);
  EXPECT_EQ(r.SkillCommandName, "Magic");
  EXPECT_EQ(r.ConditionRankCount, 3);
  EXPECT_EQ(r.ConditionRank(1), 2);  // filled with the out-of-list value
  EXPECT_EQ(r.ConditionRank(3), 4);
  EXPECT_EQ(r.AttributeRank(2), 0);
  // Saving what was loaded gives identical bytes, so the round trip neither loses nor reorders any
  // chunk.
  EXPECT_EQ(SaveBytes(back), b);

  // A curve chunk of 598 bytes is not the fixed size: the built-in curves stay.
  Bytes shortCurve(598, 0xFF);
  // Chunk 8 (MaxLevel) after the rejected curve chunk is still read. This shows the short chunk is
  // skipped by its length and the stream stays aligned.
  LoadBytes(back, Catalog({{1, Record({{31, shortCurve}, {8, IntPayload(99)}})}}));
  EXPECT_EQ(back.Get(1).Curve(0, 1), 40);
  EXPECT_EQ(back.Get(1).MaxLevel, 99);
}

TEST(ActorTable, RankListsOfAnyLengthAndTheirCounts) {
  // The count chunk says 5 but only two ranks are stored; the block is what is looked up.
  TLcfPlayerItem a;
  // Chunk 71 claims five condition ranks, chunk 72 stores two (0 and 4), and chunk 74 stores 400
  // attribute ranks of 1.
  LoadBytes(a, Record({{71, IntPayload(5)}, {72, {0, 4}}, {74, Bytes(400, 1)}}));
  EXPECT_EQ(a.ConditionRank(1), 0);
  EXPECT_EQ(a.ConditionRank(2), 4);
  EXPECT_EQ(a.ConditionRank(3), 2);
  // Rank indexes start at 1. Index 0 and negative indexes are outside the list, so they read the
  // out-of-list value 2, as index 3 does.
  EXPECT_EQ(a.ConditionRank(0), 2);
  EXPECT_EQ(a.ConditionRank(-7), 2);
  EXPECT_EQ(a.AttributeRank(400), 1);
  EXPECT_EQ(a.AttributeRank(401), 2);
  // Written back, the count matches the stored list.
  TLcfPlayerItem back;
  LoadBytes(back, SaveBytes(a));
  EXPECT_EQ(back.ConditionRankCount, 2);
  // On save each count is taken from the list's length, so the stray 5 becomes 2.
  EXPECT_EQ(back.AttributeRankCount, 400);
}

TEST(SkillTable, DefaultsAndFlagLists) {
  TLcfSkill skills;
  // Skill 2 stores condition flags {1, 0, 1} in chunk 42 and attribute flags {0, 1} in chunk 44,
  // and chunk 8 holds 3, which reads back as the Switch kind.
  LoadBytes(skills, Catalog({{1, Record({})}, {2, Record({{42, {1, 0, 1}}, {44, {0, 1}}, {8, {3}}})}}));
  const TLcfSkillItem& plain = skills.Get(1);
  EXPECT_FALSE(plain.HasCondition(1));  // no chunk 42: changes no condition
  EXPECT_FALSE(plain.HasAttribute(1));
  EXPECT_EQ(plain.Sound.Name, "(OFF)");
  EXPECT_EQ(plain.SwitchID, 1);
  EXPECT_EQ(plain.UsableOnMap, 1);
  EXPECT_EQ(plain.IntelligenceInfluence, 3);
  EXPECT_EQ(plain.Variance, 4);
  EXPECT_EQ(plain.HitRate, 100);
  EXPECT_EQ(plain.SkillKind, TSkillKind::Ordinary);

  const TLcfSkillItem& s = skills.Get(2);
  EXPECT_EQ(s.SkillKind, TSkillKind::Switch);
  // Flag i is byte i - 1 of the list: bytes 1, 0, 1 make conditions 1 and 3 true. Condition 4 is
  // past the three bytes and is false.
  EXPECT_TRUE(s.HasCondition(1));
  EXPECT_FALSE(s.HasCondition(2));
  EXPECT_TRUE(s.HasCondition(3));
  EXPECT_FALSE(s.HasCondition(4));
  EXPECT_TRUE(s.HasAttribute(2));
  // Index 0 is below the 1-based range and reads false.
  EXPECT_FALSE(s.HasAttribute(0));

  TLcfSkillItem& edit = skills.FindOrCreate(4);
  edit.Scope = TSkillScope::AllAllies;
  edit.Sound.Name = "Heal";
  // Setting attribute 3 on a fresh skill grows the flag list, and attribute 1, filled in on the
  // way, reads back false.
  edit.SetAttribute(3, true);
  Bytes b = SaveBytes(skills);
  TLcfSkill back;
  LoadBytes(back, b);
  EXPECT_EQ(back.Get(4).Scope, TSkillScope::AllAllies);
  EXPECT_EQ(back.Get(4).Sound.Name, "Heal");
  EXPECT_TRUE(back.Get(4).HasAttribute(3));
  EXPECT_FALSE(back.Get(4).HasAttribute(1));
  EXPECT_EQ(SaveBytes(back), b);
}

TEST(ItemTable, ActorListDefaultsToAllowed) {
  TLcfItem items;
  // Item 2 stores one actor flag of 0 (actor 1 may not use it) in chunk 62 and condition flag {1}
  // in chunk 64.
  LoadBytes(items, Catalog({{1, Record({})}, {2, Record({{61, IntPayload(1)}, {62, {0}}, {64, {1}}})}}));
  const TLcfItemItem& any = items.Get(1);
  // With no actor list every actor is allowed, even 250. A missing condition list, by contrast,
  // means no condition.
  EXPECT_TRUE(any.MayBeUsedBy(1));
  EXPECT_TRUE(any.MayBeUsedBy(250));
  EXPECT_FALSE(any.HasCondition(1));
  EXPECT_EQ(any.Uses, 1);
  EXPECT_EQ(any.WeaponHitRate, 90);
  EXPECT_EQ(any.AnimationID, 1);
  EXPECT_EQ(any.SkillID, 1);
  EXPECT_EQ(any.UsableOnMap, 1);

  const TLcfItemItem& limited = items.Get(2);
  EXPECT_FALSE(limited.MayBeUsedBy(1));
  EXPECT_TRUE(limited.MayBeUsedBy(2));  // beyond the list
  EXPECT_TRUE(limited.HasCondition(1));
  EXPECT_FALSE(limited.HasCondition(2));
}

TEST(ItemTable, TypeHelpers) {
  struct Case { TItemType type; int slot; bool weapon, armour; };
  const Case cases[] = {
      {TItemType::Common, -1, false, false},   {TItemType::Weapon, 0, true, false},
      {TItemType::Shield, 1, false, true},     {TItemType::Armour, 2, false, true},
      {TItemType::Helmet, 3, false, true},     {TItemType::Accessory, 4, false, true},
      {TItemType::Medicine, -1, false, false}, {TItemType::SwitchItem, -1, false, false},
      {static_cast<TItemType>(200), -1, false, false},
  };
  for (const Case& c : cases) {
    TLcfItemItem item;
    item.Clear();
    item.ItemType = c.type;
    // TwoHanded is set on every type, so IsTwoHanded depends only on the weapon check below.
    item.TwoHanded = 1;
    SCOPED_TRACE(static_cast<int>(c.type));
    // Weapon to Accessory map to slots 0 to 4. Every other type gets -1, including the undefined
    // 200.
    EXPECT_EQ(item.EquipSlot(), c.slot);
    EXPECT_EQ(item.IsWeapon(), c.weapon);
    EXPECT_EQ(item.IsArmour(), c.armour);
    EXPECT_EQ(item.IsTwoHanded(), c.weapon);  // the byte means nothing on anything but a weapon
  }
  // The type is a fixed one-byte chunk, written even when 0.
  TLcfItemItem common;
  common.Clear();
  Bytes b = SaveBytes(common);
  // ID 3, length 1, then the cleared type byte 0 lead the record, because this chunk is never
  // omitted.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 3), (Bytes{3, 1, 0}));
}

}  // namespace
}  // namespace kestel
