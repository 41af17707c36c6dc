// A database that sets fields in every table, lists of odd lengths included; used by the table
// tests and to make the database fuzz seed.
#pragma once

#include "data/DataBaseObj.h"

namespace kestel::testing {

// Entry 1 of each table is reached with Get, which raises for a missing ID, so the database passed
// in must already hold entry 1 in every table used. Higher IDs are made with FindOrCreate.
inline void FillEveryTable(TLcfGameDatabase& db) {
  TLcfPlayerItem& hero = db.Actors.Get(1);
  hero.Name = "Aldo";
  hero.Title = "Knight";
  hero.CharSetName = "Hero";
  hero.FaceName = "Faces";
  hero.FaceIndex = 2;
  hero.TwoWeapons = 1;
  hero.SetCurve(0, 50, 999);
  hero.InitialEquipment = {1, 2, 0, 0, 3};
  hero.Learning.Add().SkillID = 2;
  hero.Learning.Add().Level = 5;
  // A rank of 0 here, and values such as -8 and -50 below, go through the same writing as the
  // other fields, so a round trip that loses zero or negative values shows up in the table tests.
  hero.SetConditionRank(2, 0);
  hero.SetAttributeRank(1, 4);
  TLcfPlayerItem& mage = db.Actors.FindOrCreate(2);
  mage.Name = "Mira";
  mage.OwnSkillCommand = 1;
  mage.SkillCommandName = "Spell";

  TLcfSkillItem& fire = db.Skills.Get(1);
  fire.Name = "Fire";
  fire.UseMessage1 = " casts Fire!";
  fire.MpCost = 5;
  fire.Scope = TSkillScope::AllEnemies;
  fire.AffectsHp = 1;
  fire.SetAttribute(2, true);
  TLcfSkillItem& blink = db.Skills.FindOrCreate(2);
  blink.Name = "Blink";
  blink.SkillKind = TSkillKind::Teleport;
  blink.Sound.Name = "Warp";
  blink.SetCondition(3, true);

  TLcfItemItem& sword = db.Items.Get(1);
  sword.Name = "Sword";
  sword.ItemType = TItemType::Weapon;
  sword.Attack = 12;
  sword.TwoHanded = 1;
  sword.SetUsableBy(2, false);
  sword.SetCondition(4, true);
  sword.ConditionChance = 20;
  TLcfItemItem& potion = db.Items.FindOrCreate(2);
  potion.Name = "Potion";
  potion.ItemType = TItemType::Medicine;
  potion.HpPoints = 50;
  potion.Price = 30;
  TLcfItemItem& shield = db.Items.FindOrCreate(3);
  shield.ItemType = TItemType::Accessory;
  shield.PreventCritical = 1;

  TLcfMonsterItem& slime = db.Monsters.Get(1);
  slime.Name = "Slime";
  slime.GraphicName = "Slime";
  slime.Hue = 120;
  slime.Exp = 3;
  slime.DropItem = 2;
  slime.SetAttributeRank(2, 0);
  // Add returns the stored action by reference, so the fields set below land in the monster's
  // list.
  TLcfMonsterActItem& spit = slime.Actions.Add();
  spit.ActKind = TMonsterActKind::Skill;
  spit.SkillID = 1;
  spit.ConditionKind = TMonsterActCondition::Turns;
  spit.ConditionA = 2;
  spit.Rating = 7;

  TLcfMonGroupItem& troop = db.MonGroups.Get(1);
  troop.Name = "Slime x2";
  // Two members are made, at X 100 and 200, both at Y 90.
  for (int x : {100, 200}) {
    TLcfMonGroupMonsterItem& m = troop.Members.Add();
    m.X = x;
    m.Y = 90;
  }
  troop.SetTerrain(3, false);
  TLcfBattleEventPageItem& page = troop.BattlePages.Get(1);
  page.Trigger.Flags = TLcfBattleEventTrigger::kTurn;
  page.Trigger.TurnStart = 1;
  // The battle page's script is emptied and rebuilt as one message line plus the empty end line.
  page.Script.Clear();
  page.Script.Add({10110, 0, "Blub!", {}});
  page.Script.Add({});

  db.Terrains.Get(1).Name = "Grass";
  TLcfGroundItem& sea = db.Terrains.FindOrCreate(2);
  sea.Name = "Sea";
  sea.BoatPass = 1;
  sea.AirshipLand = 0;
  sea.BackdropName = "Ocean";

  db.Attributes.Get(1).Name = "Sword";
  TLcfAttribItem& flame = db.Attributes.FindOrCreate(2);
  flame.Name = "Flame";
  flame.AttribType = TAttribType::Magical;
  flame.Rate[4] = -50;

  db.Conditions.Get(1).Name = "Dead";
  TLcfStatusItem& poison = db.Conditions.FindOrCreate(2);
  poison.Name = "Poison";
  poison.BattleHpPercent = 10;
  poison.MapHpSteps = 4;
  poison.ActorMessage = " is poisoned!";

  TLcfAnimationItem& slash = db.Animations.Get(1);
  slash.Name = "Slash";
  slash.GraphicName = "Slashes";
  // Frames.Get(1) raises unless the new animation already has frame 1.
  TLcfAnimationCellItem& cell = slash.Frames.Get(1).Cells.Add();
  cell.CellIndex = 4;
  cell.X = -8;
  cell.Transparency = 30;
  TLcfAnimationTimingItem& t = slash.Timings.Add();
  t.Frame = 1;
  t.Sound.Name = "Slash";
  t.FlashScope = TFlashScope::Target;
  t.FlashBlue = 0;

  TLcfChipSetItem& chips = db.ChipSets.Get(1);
  chips.Name = "World";
  chips.GraphicName = "World";
  chips.TerrainIDs[20] = 2;
  chips.LowerPassage[20] = 0;
  // Only a few tile indices of these arrays are set; the rest keep their cleared values.
  chips.UpperPassage[3] = 0x10;
  chips.AnimationSpeed = 1;
}

}  // namespace kestel::testing
