// Monster, troop, terrain, attribute, condition, animation and chipset tables: defaults of absent
// chunks, out-of-list values, condition 1's own cleared values and the animation re-read rule.
#include <gtest/gtest.h>

#include "TablesFixture.h"
#include "data/LD_Animation.h"
#include "data/LD_Attrib.h"
#include "data/LD_ChipSet.h"
#include "data/LD_Ground.h"
#include "data/LD_MonGroup.h"
#include "data/LD_Monster.h"
#include "data/LD_Status.h"

namespace kestel {
namespace {

using namespace kestel::testing;

TEST(MonsterTable, DefaultActionRanksAndAnEmptyActionList) {
  TLcfMonster monsters;
  // Monster 1 stores condition ranks {3} in chunk 32 and attribute ranks {4, 0} in chunk 34.
  // Monster 2 stores chunk 42 as an empty catalog, which is read differently from no chunk at all.
  LoadBytes(monsters, Catalog({{1, Record({{32, {3}}, {34, {4, 0}}})}, {2, Record({{42, Catalog({})}})}}));
  const TLcfMonsterItem& m = monsters.Get(1);
  EXPECT_EQ(m.MaxHp, 10);
  EXPECT_EQ(m.Agility, 10);
  EXPECT_EQ(m.DropChance, 100);
  EXPECT_EQ(m.CriticalRate, 30);
  // No chunk 42: one basic attack rated 50.
  ASSERT_EQ(m.Actions.Count(), 1);
  const TLcfMonsterActItem& act = m.Actions.Get(1);
  EXPECT_EQ(act.ActKind, TMonsterActKind::Basic);
  EXPECT_EQ(act.BasicAction, TMonsterBasicAction::Attack);
  EXPECT_EQ(act.ConditionKind, TMonsterActCondition::Always);
  EXPECT_EQ(act.Rating, 50);
  EXPECT_EQ(act.SkillID, 1);

  // Past the end of the list, condition ranks read 1 and attribute ranks read 2.
  EXPECT_EQ(m.ConditionRank(1), 3);
  EXPECT_EQ(m.ConditionRank(2), 1);  // beyond the list
  EXPECT_EQ(m.AttributeRank(1), 4);
  EXPECT_EQ(m.AttributeRank(2), 0);
  EXPECT_EQ(m.AttributeRank(3), 2);  // beyond the list

  // A stored empty action list stays empty; the battle has to cope with it.
  EXPECT_EQ(monsters.Get(2).Actions.Count(), 0);
}

TEST(MonsterTable, ActionsRoundTrip) {
  TLcfMonster monsters;
  TLcfMonsterItem& m = monsters.FindOrCreate(1);
  m.Name = "Slime";
  m.Transparent = 1;
  // A newly created monster already holds the default basic attack as action 1, so this added
  // skill becomes action 2. That is why the read-back count is 2 and the checks look at Get(2).
  TLcfMonsterActItem& skill = m.Actions.Add();
  skill.ActKind = TMonsterActKind::Skill;
  skill.SkillID = 7;
  skill.ConditionKind = TMonsterActCondition::OwnHpPercent;
  skill.ConditionA = 0;
  skill.ConditionB = 30;
  skill.SwitchOn = 1;
  skill.SwitchOnID = 12;
  skill.Rating = 9;
  // Setting rank 2 grows an empty list to two entries. Entry 1 is filled with 1, as the read-back
  // check shows.
  m.SetConditionRank(2, 0);
  Bytes b = SaveBytes(monsters);
  TLcfMonster back;
  LoadBytes(back, b);
  const TLcfMonsterItem& r = back.Get(1);
  ASSERT_EQ(r.Actions.Count(), 2);
  EXPECT_EQ(r.Actions.Get(2).ActKind, TMonsterActKind::Skill);
  EXPECT_EQ(r.Actions.Get(2).ConditionKind, TMonsterActCondition::OwnHpPercent);
  EXPECT_EQ(r.Actions.Get(2).ConditionB, 30);
  EXPECT_EQ(r.Actions.Get(2).SwitchOnID, 12);
  EXPECT_EQ(r.ConditionRank(1), 1);  // filled with the out-of-list value
  EXPECT_EQ(r.ConditionRank(2), 0);
  EXPECT_EQ(r.Transparent, 1);
  EXPECT_EQ(SaveBytes(back), b);
}

TEST(TroopTable, TerrainsMembersAndBattlePages) {
  TLcfMonGroup troops;
  // Troop 2 stores a terrain count of 2 and flags {0, 1}. Terrain 1 is denied, terrain 2 is
  // allowed, and terrain 3, beyond the list, is allowed.
  LoadBytes(troops, Catalog({{1, Record({})}, {2, Record({{4, IntPayload(2)}, {5, {0, 1}}})}}));
  const TLcfMonGroupItem& any = troops.Get(1);
  EXPECT_TRUE(any.AllowsTerrain(1));
  EXPECT_TRUE(any.AllowsTerrain(99));
  EXPECT_EQ(any.Members.Count(), 0);
  // One default page whose script is a single end line, with the trigger's defaults.
  ASSERT_EQ(any.BattlePages.Count(), 1);
  const TLcfBattleEventPageItem& page = any.BattlePages.Get(1);
  EXPECT_EQ(page.Script.Count(), 1);
  EXPECT_EQ(page.Trigger.Flags, 0);
  EXPECT_EQ(page.Trigger.FatigueMax, 100);
  EXPECT_EQ(page.Trigger.MonsterHpMax, 100);
  EXPECT_EQ(page.Trigger.ActorID, 1);
  EXPECT_FALSE(troops.Get(2).AllowsTerrain(1));
  EXPECT_TRUE(troops.Get(2).AllowsTerrain(2));
  EXPECT_TRUE(troops.Get(2).AllowsTerrain(3));

  TLcfMonGroupItem& t = troops.FindOrCreate(3);
  t.Name = "Bats";
  TLcfMonGroupMonsterItem& bat = t.Members.Add();
  bat.MonsterID = 4;
  bat.X = 120;
  bat.Y = 88;
  bat.Hidden = 1;
  TLcfBattleEventPageItem& p = t.BattlePages.FindOrCreate(2);
  // The two flags together read back below as 0x28.
  p.Trigger.Flags = TLcfBattleEventTrigger::kTurn | TLcfBattleEventTrigger::kMonsterHp;
  p.Trigger.TurnInterval = 3;
  p.Trigger.MonsterHpMax = 40;
  // Clearing drops the default end line. The text line and then the empty line added after it make
  // up the page's whole script.
  p.Script.Clear();
  p.Script.Add({10110, 0, "Screech!", {}});
  p.Script.Add({});
  // Denying terrain 5 grows the list to five entries. The four before it are filled as allowed, so
  // terrain 4 passes.
  t.SetTerrain(5, false);
  Bytes b = SaveBytes(troops);
  TLcfMonGroup back;
  LoadBytes(back, b);
  const TLcfMonGroupItem& r = back.Get(3);
  EXPECT_EQ(r.Members.Get(1).X, 120);
  EXPECT_EQ(r.Members.Get(1).Hidden, 1);
  EXPECT_EQ(r.BattlePages.Count(), 2);
  EXPECT_EQ(r.BattlePages.Get(2).Trigger.Flags, 0x28);
  EXPECT_EQ(r.BattlePages.Get(2).Trigger.MonsterHpMax, 40);
  EXPECT_EQ(r.BattlePages.Get(2).Script.Lines(0)->Text, "Screech!");
  EXPECT_EQ(r.BattlePages.Get(2).ScriptSize, 17);  // 13 for the line, 4 for the end line
  EXPECT_EQ(r.TerrainCount, 5);
  EXPECT_TRUE(r.AllowsTerrain(4));
  EXPECT_FALSE(r.AllowsTerrain(5));
  EXPECT_EQ(SaveBytes(back), b);
}

TEST(TerrainAndAttributeTables, Defaults) {
  TLcfGround ground;
  LoadBytes(ground, Catalog({{1, Record({{11, {1}}})}}));
  const TLcfGroundItem& g = ground.Get(1);
  EXPECT_EQ(g.EncounterPercent, 100);
  EXPECT_EQ(g.BoatPass, 0);
  EXPECT_EQ(g.AirshipPass, 1);
  EXPECT_EQ(g.AirshipLand, 1);
  EXPECT_EQ(g.BushDepth, 1);

  TLcfAttrib attributes;
  // Chunk 13 holds 120, which appears as the third of the five rates, while the other four keep
  // their defaults.
  LoadBytes(attributes, Catalog({{1, Record({{13, IntPayload(120)}})}}));
  const TLcfAttribItem& a = attributes.Get(1);
  EXPECT_EQ(a.AttribType, TAttribType::Physical);
  EXPECT_EQ(a.Rate, (std::array<int32_t, 5>{300, 200, 120, 50, 0}));
  // RateOf(5) gives 100, which is none of the five stored rates.
  EXPECT_EQ(a.RateOf(5), 100);
}

TEST(ConditionTable, KnockOutClearsToItsOwnValues) {
  TLcfStatus conditions;
  LoadBytes(conditions, Catalog({{1, Record({})}, {2, Record({})}}));
  const TLcfStatusItem& ko = conditions.Get(1);
  // Condition 1 clears to its own values (1, 5, 100, CannotAct), and condition 2 gets the common
  // ones.
  EXPECT_EQ(ko.Persistence, 1);
  EXPECT_EQ(ko.Color, 5);
  EXPECT_EQ(ko.Priority, 100);
  EXPECT_EQ(ko.Restriction, TStatusRestriction::CannotAct);
  const TLcfStatusItem& other = conditions.Get(2);
  EXPECT_EQ(other.Persistence, 0);
  EXPECT_EQ(other.Color, 6);
  EXPECT_EQ(other.Priority, 50);
  EXPECT_EQ(other.Restriction, TStatusRestriction::None);
  EXPECT_EQ(other.Chance, (std::array<int32_t, 5>{100, 80, 60, 30, 0}));
  EXPECT_EQ(other.HitRatePercent, 100);

  // Condition 1 is written against its own cleared values: the common defaults 6 and 50 are
  // written for it, and its cleared 5 and 100 are not.
  TLcfStatus back;
  LoadBytes(back, SaveBytes(conditions));
  EXPECT_EQ(back.Get(1).Color, 5);
  EXPECT_EQ(back.Get(1).Priority, 100);
  // Each edit moves a condition away from its own cleared value, so each one has to be written to
  // survive the reload below.
  conditions.Get(1).Color = 6;
  conditions.Get(1).Priority = 50;
  conditions.Get(2).Color = 5;
  Bytes b = SaveBytes(conditions);
  LoadBytes(back, b);
  EXPECT_EQ(back.Get(1).Color, 6);
  EXPECT_EQ(back.Get(1).Priority, 50);
  EXPECT_EQ(back.Get(2).Color, 5);
  EXPECT_EQ(SaveBytes(back), b);
  // Renumbering a condition into ID 1 keeps what it holds.
  back.Delete(1);
  EXPECT_EQ(back.Get(1).Priority, 50);
  // An editor-written condition 1 that stores its 5 and 100 reads them as well.
  LoadBytes(back, Catalog({{1, Record({{3, IntPayload(5)}, {4, IntPayload(100)}})}}));
  EXPECT_EQ(back.Get(1).Color, 5);
  EXPECT_EQ(back.Get(1).Priority, 100);
}

TEST(ChipSetTable, DefaultsAndFixedSizes) {
  TLcfChipSet chipsets;
  // Chunk 4 with 161 bytes is not the fixed size and is ignored.
  LoadBytes(chipsets, Catalog({{1, Record({{4, Bytes(161, 0)}, {11, IntPayload(1)}})}}));
  const TLcfChipSetItem& c = chipsets.Get(1);
  for (int i = 0; i < TLcfChipSetItem::kLowerChips; ++i) {
    ASSERT_EQ(c.Terrain(i), 1) << i;
    ASSERT_EQ(c.LowerPass(i), 15) << i;
  }
  EXPECT_EQ(c.UpperPass(0), 31);
  for (int i = 1; i < TLcfChipSetItem::kUpperChips; ++i) ASSERT_EQ(c.UpperPass(i), 15) << i;
  EXPECT_EQ(c.Terrain(162), 0);
  EXPECT_EQ(c.UpperPass(-1), 0);
  EXPECT_EQ(c.WaterAnimation, 1);

  // 324 bytes are 162 little-endian 16-bit terrain IDs. Entry 161 sits at offset 322: 0x34 is the
  // low byte and 0x12 the high byte, which read back as 0x1234.
  Bytes terrain(324, 0);
  terrain[2 * 161] = 0x34;
  terrain[2 * 161 + 1] = 0x12;
  LoadBytes(chipsets, Catalog({{1, Record({{3, terrain}})}}));
  EXPECT_EQ(chipsets.Get(1).Terrain(161), 0x1234);
  // The stored zeros replace the default terrain 1 seen above.
  EXPECT_EQ(chipsets.Get(1).Terrain(0), 0);
  Bytes b = SaveBytes(chipsets);
  TLcfChipSet back;
  LoadBytes(back, b);
  EXPECT_EQ(back.Get(1).Terrain(161), 0x1234);
  EXPECT_EQ(SaveBytes(back), b);
}

TEST(AnimationTable, ClearedAnimationAndRoundTrip) {
  TLcfAnimation animations;
  LoadBytes(animations, Catalog({{1, Record({})}}));
  const TLcfAnimationItem& a = animations.Get(1);
  // A cleared animation holds 20 empty frames.
  EXPECT_EQ(a.Frames.Count(), 20);
  EXPECT_EQ(a.Frames.Get(20).Cells.Count(), 0);
  EXPECT_EQ(a.AnimPosition, TAnimPosition::Bottom);
  EXPECT_EQ(a.AnimScope, TAnimScope::Target);

  TLcfAnimation edited;
  TLcfAnimationItem& e = edited.FindOrCreate(1);
  e.Name = "Slash";
  // The 20 default frames are cleared first, so exactly one frame is saved and read back.
  e.Frames.Clear();
  TLcfAnimationCellItem& cell = e.Frames.Add().Cells.Add();
  cell.CellIndex = 3;
  cell.X = -16;
  cell.Zoom = 150;
  cell.Visible = 0;
  TLcfAnimationTimingItem& t = e.Timings.Add();
  t.Frame = 2;
  t.Sound.Name = "Hit";
  t.FlashScope = TFlashScope::Screen;
  t.FlashStrength = 20;
  Bytes b = SaveBytes(edited);
  TLcfAnimation back;
  LoadBytes(back, b);
  const TLcfAnimationItem& r = back.Get(1);
  ASSERT_EQ(r.Frames.Count(), 1);
  EXPECT_EQ(r.Frames.Get(1).Cells.Get(1).X, -16);
  EXPECT_EQ(r.Frames.Get(1).Cells.Get(1).Visible, 0);
  // Red 100 and FlashRed 31 are never set here. They are the defaults of fields the save left out.
  EXPECT_EQ(r.Frames.Get(1).Cells.Get(1).Red, 100);
  EXPECT_EQ(r.Timings.Get(1).Sound.Name, "Hit");
  EXPECT_EQ(r.Timings.Get(1).FlashScope, TFlashScope::Screen);
  EXPECT_EQ(r.Timings.Get(1).FlashRed, 31);
  EXPECT_EQ(SaveBytes(back), b);
}

TEST(AnimationTable, ReadAgainWithoutClearingKeepsWhatWasRead) {
  const Bytes three = Catalog({{1, Record({{1, {'A'}}})}, {2, Record({{1, {'B'}}})}, {3, Record({{1, {'C'}}})}});
  TLcfAnimation animations;
  LoadBytes(animations, three);
  ASSERT_EQ(animations.Count(), 3);
  // A parsed animation is no longer fresh, and this is what the next load checks.
  EXPECT_FALSE(animations.Get(2).Fresh());
  // Not parsed again: a change made since stays, and the stream still lines up.
  animations.Get(2).Name = "changed";
  // The second load skips already-read animations by their length instead of parsing them, so the
  // edited name stays.
  LoadBytes(animations, three);
  EXPECT_EQ(animations.Get(2).Name, "changed");
  EXPECT_EQ(animations.Get(3).Name, "C");

  // Fewer stored items: those beyond the count go; an ID not held yet is created and parsed.
  LoadBytes(animations, Catalog({{1, Record({{1, {'A'}}})}, {5, Record({{1, {'E'}}})}}));
  EXPECT_EQ(animations.Count(), 3);
  EXPECT_EQ(animations.Get(1).Name, "A");
  EXPECT_EQ(animations.Get(2).Name, "changed");
  EXPECT_EQ(animations.Get(5).Name, "E");
  EXPECT_EQ(animations.Find(3), nullptr);

  // A cleared animation is fresh again and parses.
  animations.Get(1).Clear();
  LoadBytes(animations, Catalog({{1, Record({{1, {'N'}}})}}));
  EXPECT_EQ(animations.Count(), 1);
  EXPECT_EQ(animations.Get(1).Name, "N");

  // An already-read animation whose copy runs past the data raises and leaves the table empty.
  TLcfAnimation big;
  // Item 1 is read with a 50-byte name. Reloading it from a shorter stream makes the skip run past
  // the data.
  LoadBytes(big, Catalog({{1, Record({{1, Bytes(50, 'x')}})}}));
  EXPECT_THROW(LoadBytes(big, Catalog({{1, Record({})}})), EStreamRead);
  EXPECT_EQ(big.Count(), 0);
}

TEST(BattleTables, LookupsRaiseTheirMessages) {
  TLcfMonster monsters;
  TLcfMonGroup troops;
  TLcfGround ground;
  TLcfAttrib attributes;
  TLcfStatus conditions;
  TLcfAnimation animations;
  TLcfChipSet chipsets;
  // Each lookup hits an empty table. The check is that every table raises its own message, and
  // that ItemAt uses the same message as Get.
  struct Case { std::function<void()> lookup; const char* message; };
  const Case cases[] = {
      {[&] { monsters.Get(1); }, "Invalid Monster Chara"},
      {[&] { troops.Get(1); }, "Invalid Monsters Group"},
      {[&] { ground.Get(1); }, "Invalid Terrain"},
      {[&] { attributes.Get(1); }, "Invalid Attribute Name"},
      {[&] { conditions.Get(1); }, "Invalid Condition"},
      {[&] { animations.Get(1); }, "Invalid Name Of Battle Animations"},
      {[&] { animations.ItemAt(0); }, "Invalid Name Of Battle Animations"},
      {[&] { chipsets.Get(1); }, "Invalid ChipSet Name"},
  };
  for (const Case& c : cases) {
    try {
      c.lookup();
      // This is reached only when the lookup returns without raising.
      FAIL() << c.message;
    } catch (const Error& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
}  // namespace kestel
