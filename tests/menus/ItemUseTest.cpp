// Items and skills used from the menu: what each changes, and when it changes nothing (the menu
// then buzzes and keeps the item).
#include <gtest/gtest.h>

#include "battlers/BattlerFixture.h"
#include "menus/ItemUse.h"

namespace kestel {
namespace {

using namespace testing;

struct ItemUseFixture : ::testing::Test {
  TestWorld world;
  TLcfgPlayerItem* hero = nullptr;

  void SetUp() override {
    world.mode = TGameMode::Menu;
    MakeCondition(world.db, TLcfgUnitItem::kDeath, 100);
    MakeCondition(world.db, 2, 50);  // poison
    TLcfPlayerItem& a = MakeActor(world.db, 1, "Alba");
    a.SetCurve(0, 1, 100);  // max HP
    a.SetCurve(1, 1, 40);   // max MP
    MakeActor(world.db, 2, "Brin");
    world.actors.Reset();
    hero = &world.actors.Get(1);
    hero->FullRecovery();
  }
  TLcfItemItem& Medicine(int id, int hpPercent, int hpPoints) {
    TLcfItemItem& m = MakeItem(world.db, id, TItemType::Medicine, "Herb");
    m.HpPercent = hpPercent;
    m.HpPoints = hpPoints;
    return m;
  }
};

TEST_F(ItemUseFixture, MedicineHealsOnlyWhatIsMissing) {
  const TLcfItemItem& herb = Medicine(1, 0, 30);
  EXPECT_FALSE(ApplyMedicine(*hero, herb));  // full HP: nothing changes
  hero->Hp = 50;
  EXPECT_TRUE(ApplyMedicine(*hero, herb));
  EXPECT_EQ(hero->Hp, 80);
  // A cure of a condition the member does not hold changes nothing; of one held, it does.
  TLcfItemItem& antidote = MakeItem(world.db, 2, TItemType::Medicine, "Antidote");
  antidote.SetCondition(2, true);
  EXPECT_FALSE(ApplyMedicine(*hero, antidote));
  hero->AddCondition(2);
  EXPECT_TRUE(ApplyMedicine(*hero, antidote));
  EXPECT_FALSE(hero->HasCondition(2));
  // MP by percent of the maximum.
  TLcfItemItem& ether = MakeItem(world.db, 3, TItemType::Medicine, "Ether");
  ether.MpPercent = 50;
  hero->Mp = 0;
  EXPECT_TRUE(ApplyMedicine(*hero, ether));
  EXPECT_EQ(hero->Mp, 20);
}

TEST_F(ItemUseFixture, RevivalOnlyOnTheDeadAndAtLeastOneHp) {
  struct Case { int percent, points, hp; };
  const Case cases[] = {{50, 0, 50}, {0, 10, 10}, {10, 5, 15}, {0, 0, 1}};
  for (const Case& c : cases) {
    TLcfItemItem& feather = Medicine(5, c.percent, c.points);
    feather.DeadOnly = 1;
    feather.SetCondition(TLcfgUnitItem::kDeath, true);
    hero->FullRecovery();
    hero->Hp = 60;
    EXPECT_FALSE(ApplyMedicine(*hero, feather)) << c.percent << " " << c.points;
    EXPECT_EQ(hero->Hp, 60);
    hero->AddCondition(TLcfgUnitItem::kDeath);
    EXPECT_TRUE(ApplyMedicine(*hero, feather));
    EXPECT_FALSE(hero->HasCondition(TLcfgUnitItem::kDeath));
    EXPECT_EQ(hero->Hp, c.hp) << c.percent << " " << c.points;
  }
  // Ordinary medicine does not wake the dead.
  const TLcfItemItem& herb = Medicine(1, 0, 30);
  hero->AddCondition(TLcfgUnitItem::kDeath);
  EXPECT_FALSE(ApplyMedicine(*hero, herb));
  EXPECT_EQ(hero->Hp, 0);
}

TEST_F(ItemUseFixture, SkillBookTeachesOnlyWhatIsNotKnown) {
  MakeSkill(world.db, 4, TSkillScope::OneAlly, "Mend");
  TLcfItemItem& book = MakeItem(world.db, 6, TItemType::SkillBook, "Tome");
  book.SkillID = 4;
  book.SetUsableBy(2, false);
  EXPECT_TRUE(ApplySkillBook(*hero, book));
  EXPECT_TRUE(hero->KnowsSkill(4));
  EXPECT_FALSE(ApplySkillBook(*hero, book));  // already known
  EXPECT_FALSE(ApplySkillBook(world.actors.Get(2), book));  // not for Brin
  hero->ForgetSkill(4);
  hero->AddCondition(TLcfgUnitItem::kDeath);
  EXPECT_FALSE(ApplySkillBook(*hero, book));  // the dead learn nothing
}

TEST_F(ItemUseFixture, SeedRaisesItsBonusesAndAnEmptySeedChangesNothing) {
  TLcfItemItem& seed = MakeItem(world.db, 7, TItemType::Seed, "Seed");
  EXPECT_FALSE(ApplySeed(*hero, seed));
  seed.GainMaxHp = 10;
  seed.GainAgility = 2;
  EXPECT_TRUE(ApplySeed(*hero, seed));
  EXPECT_EQ(hero->MaxHp(), 110);
  EXPECT_EQ(hero->Bonus(TUnitParam::Agility), 2);
}

TEST_F(ItemUseFixture, HealingSkillRevivesToItsEffectValue) {
  TLcfSkillItem& heal = MakeSkill(world.db, 8, TSkillScope::OneAlly, "Heal");
  heal.BaseValue = 30;
  heal.IntelligenceInfluence = 0;
  heal.Variance = 0;
  heal.AffectsHp = 1;
  EXPECT_FALSE(ApplySkill(*hero, heal, *hero));  // full HP
  hero->Hp = 10;
  EXPECT_TRUE(ApplySkill(*hero, heal, *hero));
  EXPECT_EQ(hero->Hp, 40);

  TLcfgPlayerItem& brin = world.actors.Get(2);
  brin.SetConditionTurns(TLcfgUnitItem::kDeath, 0);
  brin.AddCondition(TLcfgUnitItem::kDeath);
  EXPECT_FALSE(ApplySkill(*hero, heal, brin));  // healing alone does not revive
  heal.SetCondition(TLcfgUnitItem::kDeath, true);
  EXPECT_TRUE(ApplySkill(*hero, heal, brin));
  EXPECT_EQ(brin.Hp, std::min(30, brin.MaxHp()));
}

}  // namespace
}  // namespace kestel
