// TLcfgPlayerItem: the run-time state of one actor of the database: level and experience, the
// parameter bonuses, learned skills, the five equipment slots, overrides of name, title, map
// graphic and face, and (through the base) HP, MP and conditions. It answers the battler rules
// for actors and chooses an action for actors the player does not command.
//
// TLcfgPlayer is the list of all actors, one per database actor ordered by ID, saved as one
// section of a save file. Event commands, the menus, the shop and the battle change them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battlers/LGD_Unit.h"

namespace kestel {

// A map graphic: file, index and whether it is drawn half-transparent.
struct TCharsetRef {
  std::string File;
  int Index = 0;
  bool Translucent = false;
};

// A face picture: file and cell.
struct TFaceRef {
  std::string File;
  int Index = 0;
};

// The five equipment slots.
enum class TEquipSlot : int { Weapon = 0, Shield = 1, Armour = 2, Helmet = 3, Accessory = 4 };

class TLcfgPlayerItem : public TLcfgUnitItem {
public:
  KESTEL_RECORD_SCHEMA
  static constexpr int kSlots = 5;
  static constexpr int kMaxExp = 999999;
  static constexpr int kMaxBonus = 999;
  static constexpr int kMaxActorParameter = 999;
  // Levels above this are never reached, whatever a damaged database says: the experience
  // curve is evaluated per level and must stay cheap.
  static constexpr int kLevelLimit = 999;
  // The override text that stands for the database's name or title.
  static constexpr const char* kUseDatabase = "\x01";
  static constexpr uint8_t kTranslucent = 3;

  explicit TLcfgPlayerItem(TLcfgBattlerWorld& world) : TLcfgUnitItem(world) {}

  // Every field to its cleared value (level 1, nothing learned or worn).
  void Clear() override;
  // The state of a new game from the database record (also for an actor a save lacks).
  void ResetToNewGame();
  // The database record; raises "Invalid Hero" when the database has no such actor.
  const TLcfPlayerItem& Record() const;

  // Identity and looks: each getter answers the override when one is set, else the database.
  std::string GetName() const override;
  void SetName(const std::string& name);
  std::string GetTitle() const;
  void SetTitle(const std::string& title);
  TCharsetRef GetCharset() const;
  void SetCharset(const std::string& file, int index, bool translucent);
  TFaceRef GetFace() const;
  void SetFace(const std::string& file, int index);
  std::string SkillCommandName() const;
  bool HasTwoWeapons() const { return Record().TwoWeapons != 0; }
  bool HasFixedEquipment() const { return Record().FixedEquipment != 0; }
  bool IsComputerControlled() const { return Record().AutoBattle != 0; }
  bool CanTakeCommands() const { return IsControllable() && !IsComputerControlled(); }

  // Experience and level. With `messages`, a level gained adds its lines there for the message
  // queue (an empty line ends the page).
  int ExpForLevel(int level) const;
  int MaxLevel() const;
  int ExpForNextLevel() const { return ExpForLevel(Level + 1); }
  void GainExp(int n, std::vector<std::string>* messages = nullptr);
  void LoseExp(int n);
  void GainLevels(int n, std::vector<std::string>* messages = nullptr);
  void LoseLevels(int n);
  // The bonus of max HP .. agility moves within -999..999; HP and MP are then cut to the maxima.
  void ChangeBonus(TUnitParam which, int n);
  int Bonus(TUnitParam which) const;

  // Skills, ascending by ID.
  void LearnSkill(int id);
  void ForgetSkill(int id);
  bool KnowsSkill(int id) const;
  int SkillAt(int i) const;  // 0 outside the list
  int SkillCount() const { return static_cast<int>(Skills.size()); }

  // Equipment.
  int EquipmentAt(int slot) const;  // 0 outside 0..4
  bool CanEquip(int slot, int itemId) const;
  // The old item goes to the inventory, one copy of the new one leaves it; then a two-handed
  // weapon pushes the other hand's item back to the inventory.
  void Equip(int slot, int itemId);
  void Unequip(int slot) { Equip(slot, 0); }
  // The same without the inventory (previews).
  void SetEquipmentRaw(int slot, int itemId);
  // 1 + the carried item kinds that fit the slot; the n-th of them (from 0) in inventory order.
  int EquipCandidateCount(int slot) const;
  int EquipCandidate(int slot, int n) const;
  bool IsWearing(int itemId) const;
  int ParameterSum() const { return Attack() + Defense() + Intelligence() + Agility(); }
  int WeaponAnimation() const;
  int SecondWeaponAnimation() const;

  // The battler rules for actors.
  int MaxHp() const override;
  int MaxMp() const override;
  int BaseAttack() const override { return ActorParameter(TUnitParam::Attack); }
  int BaseDefense() const override { return ActorParameter(TUnitParam::Defense); }
  int BaseIntelligence() const override { return ActorParameter(TUnitParam::Intelligence); }
  int BaseAgility() const override { return ActorParameter(TUnitParam::Agility); }
  int AttributeRank(int attribute) const override;
  int ConditionRank(int condition) const override { return Record().ConditionRank(condition); }
  bool AttackHasAttribute(int attribute) const override;
  int AttackConditionChance(int condition) const override;
  int ConditionGuard(int condition) const override;
  // A critical rate of 0 gives the actor no critical chance of its own (as if critical hits
  // were off); a weapon's bonus still counts.
  double CriticalChance() const override;
  int HitRate() const override;
  bool StrongDefense() const override { return Record().StrongDefense != 0; }
  bool FirstStrike() const override;
  bool AttacksTwice() const override;
  bool AttacksAll() const override;
  bool IgnoresEvasion() const override;
  bool PreventsCritical() const override;
  bool RaisesEvasion() const override;
  bool HalvesMpCost() const override;
  bool NoTerrainDamage() const override;
  int AttackMpCost() const override;
  bool IsSameSide(const TLcfgUnitItem& other) const override { return other.IsActor(); }
  bool IsActor() const override { return true; }
  bool IsMonster() const override { return false; }
  bool MayUseItem(int itemId) const override;
  void ChooseAction() override;

  // The saved fields (besides HP, MP and conditions of the base).
  std::string NameOverride;
  std::string TitleOverride;
  std::string CharsetFile;  // empty: the database's graphic
  int32_t CharsetIndex = 0;
  int32_t CharsetTranslucent = 0;  // kTranslucent or 0
  std::string FaceFile;  // empty: the database's face
  int32_t FaceIndex = 0;
  int32_t Level = 1;
  int32_t Exp = 0;
  int32_t MaxHpBonus = 0;
  int32_t MaxMpBonus = 0;
  int32_t AttackBonus = 0;
  int32_t DefenseBonus = 0;
  int32_t IntelligenceBonus = 0;
  int32_t AgilityBonus = 0;
  std::vector<uint16_t> Skills;  // ascending, no duplicates
  std::array<uint16_t, kSlots> Equipment{};

protected:
  void AfterLoad() override;
  void BeforeSave() override;

private:
  static const TFieldRow kRows[];

  int ActorParameter(TUnitParam which) const;
  const TLcfItemItem* ItemIn(int slot) const;  // nullptr when empty or unknown
  // Weapons are items of type 1 in the two hands; armour items of types 2..5 in any slot.
  template <class F>
  void ForWeapons(F f) const;
  template <class F>
  void ForArmour(F f) const;
  bool AnyWeaponHas(uint8_t TLcfItemItem::*flag) const;
  bool AnyArmourHas(uint8_t TLcfItemItem::*flag) const;
  // The item may go into the slot: the actor may wear it and its type suits the slot.
  bool Fits(int slot, const TLcfItemItem& item) const;
  // A two-handed weapon in either hand empties the hand not just equipped.
  void ApplyTwoHanded(int slot, bool toInventory);

  // Chunks derived around saving and loading.
  int32_t skillCount_ = 0;
  std::vector<uint8_t> skillBytes_;
  int32_t conditionCount_ = 0;
  std::vector<uint8_t> conditionBytes_;
};

// Every actor's run-time state, one per database actor, ordered by actor ID.
class TLcfgPlayer : public TCatalog {
public:
  explicit TLcfgPlayer(TLcfgBattlerWorld& world) : world_(world) {}

  TLcfgPlayerItem* Items(int index) const { return static_cast<TLcfgPlayerItem*>(TCatalog::Items(index)); }
  TLcfgPlayerItem* Find(int32_t id) const { return static_cast<TLcfgPlayerItem*>(TCatalog::Find(id)); }
  TLcfgPlayerItem& Get(int32_t id) const;  // raises "Invalid Hero"
  TLcfgPlayerItem& FindOrCreate(int32_t id) {
    return static_cast<TLcfgPlayerItem&>(TCatalog::FindOrCreate(id));
  }

  // New game: one actor per database actor, each in its new-game state.
  void Reset();
  // A saved list; database actors it lacks are added in their new-game state.
  void LoadFromStream(TByteReader& stream) override;
  const TRecordSchema& ItemSchema() const override { return TLcfgPlayerItem::kSchema; }

protected:
  std::unique_ptr<TCatalogItem> CreateItem(int32_t id) const override;

private:
  void AddMissing();

  TLcfgBattlerWorld& world_;
};

}  // namespace kestel
