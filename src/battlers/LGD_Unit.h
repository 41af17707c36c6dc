// TLcfgUnitItem: the base of everything that fights, actors and monsters. It holds HP and MP, the
// battle changes of the four parameters, the conditions with their turn counters, the shifts of
// attribute resistance and the action of the current turn, and it answers the rules shared by
// both sides: damage and healing, effective parameters, condition priorities, whether a battler
// can act, the damage of a plain attack and the effect value of a skill. What differs between
// actors and monsters it asks of virtual operations the subclasses answer.
//
// The menus, the event commands and the battle call it; nothing of the base is saved (actors save
// their part themselves).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Random.h"
#include "data/Catalog.h"
#include "data/DataBaseObj.h"

namespace kestel {

class TLcfgUnitItem;
class TLcfgPlayer;
class TLcfgPartyInfo;

// The scene numbers that change what a battler may do (the game-wide SceneId).
enum class TGameMode : uint8_t { Field = 0, Menu = 1, Battle = 2 };

// The parameters, numbered as the event commands and the curves number them.
enum class TUnitParam : int { MaxHp = 0, MaxMp = 1, Attack = 2, Defense = 3, Intelligence = 4, Agility = 5 };

// What actors, monsters and the party read from the rest of the game. The root answers it from
// the database, the system state, the teleport list and the player character; tests answer it
// from plain fields.
class TLcfgBattlerWorld {
public:
  virtual ~TLcfgBattlerWorld() = default;
  virtual const TLcfGameDatabase& Database() const = 0;
  virtual Random& Rng() = 0;
  virtual TGameMode GameMode() const = 0;
  // Teleport skills and items may be used: teleporting is allowed, a teleport target is
  // registered besides the escape target, and the player is not in a vehicle.
  virtual bool CanTeleport() const = 0;
  // Escape skills and items may be used: escaping is allowed, the escape target lies on a map
  // and the player is not in a vehicle.
  virtual bool CanEscape() const = 0;
  virtual TLcfgPlayer& Actors() = 0;
  virtual TLcfgPartyInfo& Party() = 0;
  // The monsters of the running battle in troop order; empty outside a battle.
  virtual std::vector<TLcfgUnitItem*> Monsters() = 0;
  // The path of face picture `name` (the "FaceSet" folder).
  virtual std::string FindFace(const std::string& name) const = 0;
  // Switch `id` of the game-wide state is on (monster actions test switches).
  virtual bool SwitchOn(int /*id*/) const { return false; }
};

enum class TActionKind : uint8_t { Basic = 0, Skill = 1, Transform = 2, Item = 3, None = 4, Auto = 5 };
enum class TBasicAction : uint8_t {
  Attack = 0, DoubleAttack = 1, Defend = 2, Observe = 3, Charge = 4, SelfDestruct = 5, Escape = 6,
  Nothing = 7
};
enum class TTargetKind : uint8_t { None = 0, Ally = 1, AllAllies = 2, Monster = 3, AllMonsters = 4 };

// The action a battler takes this turn.
struct TLcfgUnitActItem {
  TActionKind Kind = TActionKind::None;
  TBasicAction BasicType = TBasicAction::Attack;
  int32_t SkillId = 0;
  int32_t TransformId = 0;
  int32_t ItemId = 0;
  int32_t SkillTopRow = 0;  // first visible row of the battle skill window when chosen
  int32_t SwitchOnId = 0;
  int32_t SwitchOffId = 0;
  TTargetKind TargetKind = TTargetKind::None;
  int32_t TargetIndex = 0;  // party position (Ally) or monster index from 0 (Monster)

  void Reset() { *this = TLcfgUnitActItem{}; }
  bool IsPlainAttack() const { return Kind == TActionKind::Basic && BasicType == TBasicAction::Attack; }
};

class TLcfgUnitItem : public TCatalogItem {
public:
  static constexpr int kMaxParameter = 9999;
  static constexpr int32_t kDeath = 1;  // the knock-out condition

  explicit TLcfgUnitItem(TLcfgBattlerWorld& world) : world_(world) {}

  // Answered by actors and monsters.
  virtual std::string GetName() const = 0;
  virtual int MaxHp() const = 0;
  virtual int MaxMp() const = 0;
  virtual int BaseAttack() const = 0;
  virtual int BaseDefense() const = 0;
  virtual int BaseIntelligence() const = 0;
  virtual int BaseAgility() const = 0;
  virtual int AttributeRank(int attribute) const = 0;  // 0..4 before shifts
  virtual int ConditionRank(int condition) const = 0;  // 0..4
  virtual bool AttackHasAttribute(int /*attribute*/) const { return false; }
  virtual int AttackConditionChance(int /*condition*/) const { return 0; }
  virtual int ConditionGuard(int /*condition*/) const { return 0; }
  virtual double CriticalChance() const = 0;  // percent
  virtual int HitRate() const = 0;            // percent
  virtual bool StrongDefense() const { return false; }
  virtual bool FirstStrike() const { return false; }
  virtual bool AttacksTwice() const { return false; }
  virtual bool AttacksAll() const { return false; }
  virtual bool IgnoresEvasion() const { return false; }
  virtual bool PreventsCritical() const { return false; }
  virtual bool RaisesEvasion() const { return false; }
  virtual bool HalvesMpCost() const { return false; }
  virtual bool NoTerrainDamage() const { return false; }
  virtual int AttackMpCost() const { return 0; }
  virtual bool IsSameSide(const TLcfgUnitItem& other) const = 0;
  virtual bool IsActor() const = 0;
  virtual bool IsMonster() const = 0;
  virtual bool MayUseItem(int /*itemId*/) const { return false; }
  virtual bool CanUseSkill(int skillId) const;
  // Fills Action by itself (computer control, berserk, confusion).
  virtual void ChooseAction() = 0;

  // HP and MP. Each answers the change made.
  int HealHp(int n);                 // nothing for the dead; never below 1
  int DamageHp(int n, bool canKill);  // HP lost; without canKill HP stays at least 1
  int GainMp(int n);
  int LoseMp(int n);
  int HpColor() const;  // 5 dead, 4 at a quarter of max HP or less, else 0
  int MpColor() const;
  // Every condition cleared (no side effects), HP and MP full.
  void FullRecovery();
  // HP and MP cut down to their maxima.
  void CutToMaxima();

  // Effective parameters: base + change within 1..9999, halved once by a halving condition.
  int Attack() const { return Parameter(TUnitParam::Attack); }
  int Defense() const { return Parameter(TUnitParam::Defense); }
  int Intelligence() const { return Parameter(TUnitParam::Intelligence); }
  int Agility() const { return Parameter(TUnitParam::Agility); }
  int Parameter(TUnitParam which) const;
  int BaseParameter(TUnitParam which) const;
  // The battle change of attack..agility moves within -(base div 2)..base; the answer is the
  // change made (LowerParameter answers the drop as a positive number).
  int RaiseParameter(TUnitParam which, int n);
  int LowerParameter(TUnitParam which, int n);

  // Attribute resistance: the shift moves the rank one step at most either way.
  int AttributeShift(int attribute) const;
  int EffectiveAttributeRank(int attribute) const {
    return AttributeRank(attribute) + AttributeShift(attribute);
  }
  bool WeakenAttribute(int attribute);
  bool StrengthenAttribute(int attribute);

  // Conditions: 0 not held, n >= 1 held with n - 1 turns passed.
  int ConditionTurns(int id) const;
  void SetConditionTurns(int id, int turns);  // the battle counts turns; 0 lets go silently
  bool HasCondition(int id) const { return ConditionTurns(id) > 0; }
  std::vector<int> HeldConditions() const;  // the held conditions the database has, by ID
  void AddCondition(int id);
  void RemoveCondition(int id);
  int TopCondition() const;  // highest priority, the larger ID among equals; 0 when none
  std::string ConditionName() const;
  int ConditionColor() const;
  int HitRateFactor() const;  // smallest hit-rate percent of the held conditions, from 100
  bool CanAct() const;
  bool IsBerserk() const;
  bool IsConfused() const;
  bool IsControllable() const { return CanAct() && !IsBerserk() && !IsConfused(); }
  bool IsPermanentlyDisabled() const;
  bool IsAlive() const { return Visible != 0 && Hp > 0; }

  // Battle bookkeeping.
  void ClearBattleState();
  void RollInitiative();

  // Damage and effect values.
  int AttackDamage(const TLcfgUnitItem& target) const;
  int SkillEffect(int skillId, const TLcfgUnitItem& target) const;
  bool SkillHelps(int skillId) const;
  // MP a skill costs this battler.
  int SkillMpCost(const TLcfSkillItem& skill) const;

  uint8_t Visible = 1;
  TLcfgUnitActItem Action;
  int32_t Hp = 0;
  int32_t Mp = 0;
  int32_t AttackMod = 0;
  int32_t DefenseMod = 0;
  int32_t IntelligenceMod = 0;
  int32_t AgilityMod = 0;
  int32_t Initiative = 0;
  uint8_t Charged = 0;  // the next plain attack does double damage

protected:
  TLcfgBattlerWorld& World() const { return world_; }
  const TLcfGameDatabase& Db() const { return world_.Database(); }
  // Everything of the base back to a fresh battler with 0 HP and MP.
  void ClearUnit();

  // Attribute n's shift + 1 at [n - 1]; grows when written.
  std::vector<uint16_t> attributeShifts_;
  // Condition n's turns at [n - 1]; grows when written.
  std::vector<uint16_t> conditionTurns_;

private:
  int32_t* Mod(TUnitParam which);
  int ModOf(TUnitParam which) const;
  bool AnyHeld(bool (*test)(const TLcfStatusItem&)) const;
  // Sets the value only; death keeps HP at 1 or more when it lets go.
  void DropCondition(int id);
  TLcfgBattlerWorld& world_;
};

}  // namespace kestel
