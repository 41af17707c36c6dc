// A game for the menu and shop tests: two actors with faces and curves, a heal skill, medicine,
// a revival, a switch item and some equipment, and the words the screens show.
#pragma once

#include <filesystem>

#include "support/SceneRig.h"

namespace kestel::testing {

// Actor, item and skill ids overlap because each indexes its own database table; kAlba, kHerb and
// kHeal are all 1.
enum TMenuTestId {
  // Actors.
  kAlba = 1, kBrin = 2,
  // Items.
  kHerb = 1, kFeather = 2, kLever = 3, kSword = 4, kAxe = 5, kShield = 6, kHelm = 7, kTome = 8,
  kRelic = 9, kPebble = 10,
  // Skills and conditions.
  kHeal = 1, kSleep = 2,
};

// The constructor builds only the database, and StartGame() writes the pictures and starts the
// game. Tests can therefore edit db between the two, as the fixed-equipment test does.
struct MenuFixture : SceneRig {
  MenuFixture() {
    const std::pair<int, const char*> words[] = {
        {106, "Item"},   {107, "Skill"},  {108, "Equip"},   {110, "Save"},   {112, "Quit"},
        {127, "E"},      {128, "L"},      {129, "H"},       {130, "M"},      {131, "Cost"},
        {92, "Held"},    {93, "Worn"},    {132, "Atk"},     {133, "Def"},    {134, "Int"},
        {135, "Agi"},    {136, "Weapon"}, {137, "Shield"},  {138, "Armour"}, {139, "Helm"},
        {140, "Other"},  {151, "Quit the game?"},           {152, "Yes"},    {153, "No"},
    };
    for (const auto& [id, text] : words) db.Vocabulary.SetText(id, text);

    MakeCondition(db, TLcfgUnitItem::kDeath, 100);
    MakeCondition(db, kSleep, 50, TStatusRestriction::CannotAct).Name = "Sleep";
    for (int id : {kAlba, kBrin}) {
      TLcfPlayerItem& a = MakeActor(db, id, id == kAlba ? "Alba" : "Brin");
      a.FaceName = "Faces";
      a.FaceIndex = id == kAlba ? 0 : 5;
      a.CharSetName = "People";
      // Alba uses sprite block 0 and Brin block 1 of the sheet drawn by WriteSprites().
      a.CharSetIndex = id - 1;
      a.SetCurve(0, 1, 100);  // max HP
      a.SetCurve(1, 1, 30);   // max MP
      // Attack 10 plus the sword's 8 gives the 18 the equipment tests expect, and the axe's 15
      // gives 25.
      a.SetCurve(2, 1, 10);   // attack
      a.SetCurve(3, 1, 10);
      a.SetCurve(4, 1, 10);
      a.SetCurve(5, 1, 10);
    }
    TLcfSkillItem& heal = MakeSkill(db, kHeal, TSkillScope::OneAlly, "Heal");
    heal.MpCost = 5;
    heal.BaseValue = 40;
    // With no variance and no intelligence influence the heal is exactly 40, so 20 HP becomes 60.
    // The cost of 5 takes 30 MP to 25.
    heal.Variance = 0;
    heal.IntelligenceInfluence = 0;
    heal.AffectsHp = 1;
    heal.AnimationID = 1;
    // This sound is what the menu tests count as "Sparkle" when Heal is cast.
    db.Animations.FindOrCreate(1).Timings.FindOrCreate(1).Sound.Name = "Sparkle";

    TLcfItemItem& herb = MakeItem(db, kHerb, TItemType::Medicine, "Herb");
    herb.HpPoints = 30;
    // At price 7 a herb sells for 3 (half, rounded down), which the shop test multiplies by the
    // four sold.
    herb.Price = 7;
    herb.Description = "Heals 30 HP";
    TLcfItemItem& feather = MakeItem(db, kFeather, TItemType::Medicine, "Feather");
    feather.DeadOnly = 1;
    // Revives to 25% of the 100 max HP, the 25 HP the revival test expects.
    feather.HpPercent = 25;
    feather.SetCondition(TLcfgUnitItem::kDeath, true);
    feather.Price = 50;
    TLcfItemItem& lever = MakeItem(db, kLever, TItemType::SwitchItem, "Lever");
    lever.SwitchID = 12;
    TLcfItemItem& sword = MakeItem(db, kSword, TItemType::Weapon, "Sword");
    sword.Attack = 8;
    sword.Price = 30;
    TLcfItemItem& axe = MakeItem(db, kAxe, TItemType::Weapon, "Axe");
    axe.Attack = 15;
    axe.TwoHanded = 1;
    axe.Price = 90;
    TLcfItemItem& shield = MakeItem(db, kShield, TItemType::Shield, "Shield");
    shield.Defense = 6;
    shield.Price = 40;
    TLcfItemItem& helm = MakeItem(db, kHelm, TItemType::Helmet, "Helm");
    helm.Defense = 2;
    // The helm, relic and pebble have prices of zero or below; the shop tests use them for free
    // goods and for items that cannot be sold.
    helm.Price = 0;
    TLcfItemItem& tome = MakeItem(db, kTome, TItemType::SkillBook, "Tome");
    tome.SkillID = kHeal;
    MakeItem(db, kRelic, TItemType::Common, "Relic").Price = 0;
    MakeItem(db, kPebble, TItemType::Common, "Pebble").Price = -4;
  }

  // The game with both actors in the party and pictures for their faces and sprites.
  void StartGame() {
    std::filesystem::create_directories(game.File("FaceSet"));
    WriteFaces(game.File("FaceSet/Faces.png"));
    WriteSprites();
    Start();
    Party({kAlba, kBrin});
  }
  // A 288 x 256 character sheet: each of the eight characters in its own colour, each frame
  // column a little lighter.
  void WriteSprites() {
    std::filesystem::create_directories(game.File("CharSet"));
    std::vector<uint8_t> indices(288 * 256), palette(768);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 288; ++x) {
        // The sheet is two rows of four 72 by 128 blocks, each split into three 24-pixel frame
        // columns. For example, x 80 and y 140 give c = 1 * 4 + 1 = 5 and column = 8 / 24 = 0.
        const int c = y / 128 * 4 + x / 72, column = x % 72 / 24;
        // Only the middle 12 pixels of each column, below the top 4 rows of each 32-row band, are
        // body. In the example x % 24 is 8 and y % 32 is 12, so the pixel gets index 1 + 15 + 0 =
        // 16.
        const bool body = x % 24 >= 6 && x % 24 < 18 && y % 32 >= 4;
        indices[y * 288 + x] = body ? static_cast<uint8_t>(1 + c * 3 + column) : 0;
      }
    for (int i = 1; i < 25; ++i) {
      // Index i belongs to character (i - 1) / 3 and column (i - 1) % 3, so index 16 is red 40 + 5
      // * 25 = 165, green 80 and blue 120.
      palette[3 * i] = static_cast<uint8_t>(40 + (i - 1) / 3 * 25);
      palette[3 * i + 1] = static_cast<uint8_t>(80 + (i - 1) % 3 * 60);
      palette[3 * i + 2] = 120;
    }
    SaveIndexedPng(game.File("CharSet/People.png"), 288, 256, indices, palette);
  }
};

}  // namespace kestel::testing
