// The interpreter's test world with a cast: three actors with flat parameter curves, equipment of
// every kind, the death condition, and a walking party (the player character of the game) whose
// graphic follows the leader, with a picture for each actor. Alex and Bea are in the party; Cid is not.
#pragma once

#include <filesystem>
#include <string>

#include "interpreter/InterpreterFixture.h"
#include "kit/VeliskPng.h"
#include "world/LGD_Party.h"

namespace kestel::testing {

enum TCastActor { kAlex = 1, kBea = 2, kCid = 3 };
enum TCastItem { kSword = 1, kShield = 2, kMail = 3, kCap = 4, kRing = 5, kAxe = 6, kPotion = 7, kDagger = 8 };
enum TCastSkill { kFire = 1, kHeal = 2 };
constexpr int kDeath = 1, kPoison = 2;

class TestCast : public TestInterpreter {
public:
  TestCast() {
    TLcfGameDatabase& db = *database;
    struct Actor {
      int id;
      const char* name;
      int defense, intelligence;
    } actors[] = {{kAlex, "Alex", 200, 80}, {kBea, "Bea", 10, 10}, {kCid, "Cid", 40, 40}};
    for (const Actor& a : actors) {
      TLcfPlayerItem& r = db.Actors.FindOrCreate(a.id);
      r.Clear();
      r.Name = a.name;
      r.CharSetName = a.name;
      for (int level = 1; level <= TLcfPlayerItem::kMaxLevel; ++level) {
        r.SetCurve(static_cast<int>(TCurveRow::MaxHp), level, 100);
        r.SetCurve(static_cast<int>(TCurveRow::MaxMp), level, 30);
        r.SetCurve(static_cast<int>(TCurveRow::Attack), level, 20);
        r.SetCurve(static_cast<int>(TCurveRow::Defense), level, a.defense);
        r.SetCurve(static_cast<int>(TCurveRow::Intelligence), level, a.intelligence);
        r.SetCurve(static_cast<int>(TCurveRow::Agility), level, 10);
      }
    }
    struct Item {
      int id;
      TItemType type;
      bool twoHanded;
    } items[] = {{kSword, TItemType::Weapon, false}, {kShield, TItemType::Shield, false},
                 {kMail, TItemType::Armour, false},  {kCap, TItemType::Helmet, false},
                 {kRing, TItemType::Accessory, false}, {kAxe, TItemType::Weapon, true},
                 {kPotion, TItemType::Medicine, false}, {kDagger, TItemType::Weapon, false}};
    for (const Item& i : items) {
      TLcfItemItem& r = db.Items.FindOrCreate(i.id);
      r.Clear();
      r.Name = "Item" + std::to_string(i.id);
      r.ItemType = i.type;
      r.TwoHanded = i.twoHanded ? 1 : 0;
    }
    for (int id : {kFire, kHeal}) db.Skills.FindOrCreate(id).Name = id == kFire ? "Fire" : "Heal";
    for (int id : {kDeath, kPoison}) {
      TLcfStatusItem& c = db.Conditions.FindOrCreate(id);
      c.Clear();
      c.Name = id == kDeath ? "Dead" : "Poison";
      c.Restriction = id == kDeath ? TStatusRestriction::CannotAct : TStatusRestriction::None;
    }
    db.Vocabulary.SetText(123, "Level");
    db.Vocabulary.SetText(36, " up!");
    db.Vocabulary.SetText(37, " learned!");

    // The walking party shows the leader's graphic: one plain picture per name.
    std::filesystem::create_directories(dir.File("CharSet"));
    for (const char* name : {"Alex", "Bea", "Cid", "Knight"})
      SaveIndexedPng(dir.File(std::string("CharSet/") + name + ".png"), 288, 256, std::vector<uint8_t>(288 * 256, 7),
                     std::vector<uint8_t>(768, 0));

    battlers.actors.Reset();
    battlers.party.AddMember(kAlex);
    battlers.party.AddMember(kBea);
    walker.Members = &battlers.party;
    context.Player = &walker;
  }

  TLcfgPlayerItem& Actor(int id) { return battlers.actors.Get(id); }
  // Runs a script to its end (or its first wait) in one map frame.
  void Play(std::initializer_list<TLcfEventScriptLine> lines) {
    scripter.StartScript(0, Script(lines));
    scripter.RunMapFrame();
  }

  // The party as it walks on the map; not placed on the map, which keeps its stand-in player.
  TLcfgParty walker{map};
};

}  // namespace kestel::testing
