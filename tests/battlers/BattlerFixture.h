// A small world for the battler tests: a database built in code, a seeded random stream, the
// actors and the party, a game mode and stand-in monsters whose numbers a test sets directly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battlers/LGD_PartyInfo.h"
#include "battlers/LGD_Player.h"
#include "battlers/LGD_Unit.h"
#include "data/LD_FlagList.h"
#include "kit/VeliskPng.h"

namespace kestel::testing {

// A battler with plain numbers: a monster as far as the rules can tell.
class FakeMonster : public TLcfgUnitItem {
public:
  using TLcfgUnitItem::TLcfgUnitItem;
  // Returns a schema with no fields, so the fake carries no record data of its own.
  const TRecordSchema& Schema() const override { return kNoFields; }

  std::string GetName() const override { return "Fake"; }
  int MaxHp() const override { return maxHp; }
  int MaxMp() const override { return maxMp; }
  int BaseAttack() const override { return attack; }
  int BaseDefense() const override { return defense; }
  int BaseIntelligence() const override { return intelligence; }
  int BaseAgility() const override { return agility; }
  // Ranks are indexed from attribute 1 into `ranks`, and any attribute outside it gets rank 2.
  // With ranks {1, 3}, attribute 2 gives 3 and attribute 5 gives 2.
  int AttributeRank(int a) const override { return a >= 1 && a <= int(ranks.size()) ? ranks[a - 1] : 2; }
  int ConditionRank(int) const override { return 2; }
  double CriticalChance() const override { return 0; }
  int HitRate() const override { return 90; }
  // Every monster is on its side, whatever its ID.
  bool IsSameSide(const TLcfgUnitItem& other) const override { return other.IsMonster(); }
  bool IsActor() const override { return false; }
  bool IsMonster() const override { return true; }
  // Counts its calls in `choices` and always picks a freshly reset basic action, so tests get a
  // predictable choice.
  void ChooseAction() override {
    ++choices;
    Action.Reset();
    Action.Kind = TActionKind::Basic;
  }

  // Public so a test can set a number directly; the overrides above return these as they stand.
  int maxHp = 100, maxMp = 20, attack = 50, defense = 20, intelligence = 30, agility = 40;
  std::vector<int> ranks;
  int choices = 0;

private:
  // One shared, empty schema serves every FakeMonster.
  static inline const TRecordSchema kNoFields{"FakeMonster", {}};
};

class TestWorld : public TLcfgBattlerWorld {
public:
  // The seed fixes the random stream, so a test's rolls repeat from run to run. The database
  // starts empty, and tests fill it with the builders below.
  explicit TestWorld(uint64_t seed = 7) : rng(seed) { db.ClearAll(); }

  const TLcfGameDatabase& Database() const override { return db; }
  Random& Rng() override { return rng; }
  TGameMode GameMode() const override { return mode; }
  bool CanTeleport() const override { return teleport; }
  bool CanEscape() const override { return escape; }
  TLcfgPlayer& Actors() override { return actors; }
  TLcfgPartyInfo& Party() override { return party; }
  // Returns non-owning pointers into `monsters`. They stay valid while the vector holds its
  // unique_ptrs, even when the vector grows.
  std::vector<TLcfgUnitItem*> Monsters() override {
    std::vector<TLcfgUnitItem*> list;
    for (auto& m : monsters) list.push_back(m.get());
    return list;
  }
  // Only joins folder, name and ".png"; it never checks that the file exists.
  std::string FindFace(const std::string& name) const override { return faceFolder + name + ".png"; }

  // The ID is the monster's 1-based position in the list. HP starts full because both Hp and maxHp
  // get `hp`.
  FakeMonster& AddMonster(int hp = 100) {
    monsters.push_back(std::make_unique<FakeMonster>(*this));
    FakeMonster& m = *monsters.back();
    m.SetID(static_cast<int32_t>(monsters.size()));
    m.Hp = m.maxHp = hp;
    return m;
  }

  TLcfGameDatabase db;
  Random rng;
  TGameMode mode = TGameMode::Field;
  bool teleport = false;
  bool escape = false;
  std::string faceFolder = "FaceSet/";
  std::vector<std::unique_ptr<FakeMonster>> monsters;
  // `actors` and `party` are declared last, so by the time they are built with `*this`, db, rng
  // and the other members are already constructed.
  TLcfgPlayer actors{*this};
  TLcfgPartyInfo party{*this};
};

// Database builders: each makes (or takes over) the record with that ID, cleared.
inline TLcfPlayerItem& MakeActor(TLcfGameDatabase& db, int id, const std::string& name = "Hero") {
  // FindOrCreate followed by Clear means calling it again for an existing ID resets that record
  // instead of adding a duplicate.
  TLcfPlayerItem& a = db.Actors.FindOrCreate(id);
  a.Clear();
  a.Name = name;
  return a;
}

inline TLcfItemItem& MakeItem(TLcfGameDatabase& db, int id, TItemType type, const std::string& name = "Item") {
  TLcfItemItem& i = db.Items.FindOrCreate(id);
  i.Clear();
  i.Name = name;
  i.ItemType = type;
  return i;
}

inline TLcfSkillItem& MakeSkill(TLcfGameDatabase& db, int id, TSkillScope scope, const std::string& name = "Skill") {
  TLcfSkillItem& s = db.Skills.FindOrCreate(id);
  s.Clear();
  s.Name = name;
  s.Scope = scope;
  return s;
}

inline TLcfStatusItem& MakeCondition(TLcfGameDatabase& db, int id, int priority,
                                     TStatusRestriction restriction = TStatusRestriction::None) {
  TLcfStatusItem& c = db.Conditions.FindOrCreate(id);
  c.Clear();
  c.Name = "Condition" + std::to_string(id);
  c.Priority = priority;
  c.Restriction = restriction;
  return c;
}

inline TLcfAttribItem& MakeAttribute(TLcfGameDatabase& db, int id, TAttribType type) {
  TLcfAttribItem& a = db.Attributes.FindOrCreate(id);
  a.Clear();
  a.AttribType = type;
  return a;
}

// A 192 x 192 face picture whose 48 x 48 cell k is filled with colour index k + 1.
inline void WriteFacePicture(const std::string& path) {
  constexpr int kSize = 192, kCell = 48;
  std::vector<uint8_t> indices(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) indices[y * kSize + x] = static_cast<uint8_t>(y / kCell * 4 + x / kCell + 1);
  std::vector<uint8_t> palette(768);
  // Only the red channel is set, to the index itself, so each cell's index can be read back from
  // its colour.
  for (int i = 0; i < 256; ++i) palette[i * 3] = static_cast<uint8_t>(i);
  SaveIndexedPng(path, kSize, kSize, indices, palette);
}

}  // namespace kestel::testing
