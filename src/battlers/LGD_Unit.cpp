/*
 * Implements the battler rules shared by actors and monsters: clamped HP and MP changes, battle
 * parameters, attribute rank shifts, conditions and their effects, initiative, and the attack and
 * skill damage formulas. Conditions live in conditionTurns_, indexed by ID minus one, where a
 * nonzero entry means held; ForHeld walks that list against the condition table, and most queries
 * are built on it. Attribute shifts are kept the same way, but stored one above the real shift.
 * AddCondition and RemoveCondition also keep the battle action consistent, so condition changes
 * should go through them rather than SetConditionTurns.
 */
#include "battlers/LGD_Unit.h"

#include <algorithm>
#include <climits>

#include "battlers/BattlerValues.h"

namespace kestel {
namespace {

using U = TLcfgUnitItem;
using S = TLcfStatusItem;

// The four parameters that change in battle: the change, the base and the halving byte.
struct TParamRow {
  // Members are reached through these pointers, so one table row serves Parameter, BaseParameter
  // and RaiseParameter alike.
  TUnitParam Param;
  int32_t U::*Mod;
  int (U::*Base)() const;
  uint8_t S::*Halve;
};
const TParamRow kParams[] = {
    {TUnitParam::Attack, &U::AttackMod, &U::BaseAttack, &S::HalveAttack},
    {TUnitParam::Defense, &U::DefenseMod, &U::BaseDefense, &S::HalveDefense},
    {TUnitParam::Intelligence, &U::IntelligenceMod, &U::BaseIntelligence, &S::HalveIntelligence},
    {TUnitParam::Agility, &U::AgilityMod, &U::BaseAgility, &S::HalveAgility},
};

// Null for MaxHp and MaxMp, which have no row; callers fall back to MaxHp() and MaxMp() or answer
// 0.
const TParamRow* ParamRow(TUnitParam which) {
  for (const TParamRow& row : kParams)
    if (row.Param == which) return &row;
  return nullptr;
}

// Calls f for every held condition the database has, in ID order.
template <class F>
void ForHeld(const std::vector<uint16_t>& turns, const TLcfStatus& table, F f) {
  // Entry i belongs to condition ID i + 1; entries for IDs the table lacks are skipped.
  for (size_t i = 0; i < turns.size(); ++i) {
    if (turns[i] == 0) continue;
    if (const TLcfStatusItem* c = table.Find(static_cast<int32_t>(i + 1))) f(*c);
  }
}

// d times the largest rate of the physical attributes `carried` names, then the same for the
// magical ones, each rate for the target's effective rank.
template <class Carried>
int64_t ApplyAttributes(int64_t d, const TLcfAttrib& attributes, const U& target, Carried carried) {
  // Physical first, then magical. For example, d 35 with physical rates 150 and 50 takes 150 and
  // gives 52; a magical rate of 200 then gives 104. Integer division truncates at each step.
  for (TAttribType type : {TAttribType::Physical, TAttribType::Magical}) {
    bool found = false;
    int64_t best = 0;
    for (int i = 0; i < attributes.Count(); ++i) {
      const TLcfAttribItem& a = *attributes.Items(i);
      if (a.AttribType != type || !carried(a.ID)) continue;
      const int64_t rate = a.RateOf(target.EffectiveAttributeRank(a.ID));
      if (!found || rate > best) best = rate;
      found = true;
    }
    // A type with no carried attribute leaves d unchanged, not multiplied by zero.
    if (found) d = d * best / 100;
  }
  return d;
}

// Grows the list to at least max(id, minSize) entries, filling new ones with `fill`, so every ID
// up to the table's last can be indexed. Ids below 1 are ignored.
void SetEntry(std::vector<uint16_t>& list, int id, int value, int fill, int minSize) {
  if (id < 1) return;
  const size_t need = static_cast<size_t>(std::max(id, minSize));
  if (list.size() < need) list.resize(need, static_cast<uint16_t>(fill));
  list[id - 1] = static_cast<uint16_t>(value);
}

bool IsPersistent(const TLcfStatusItem& c) { return c.Persistence == 1; }

// The highest ID of a table: the lists of a battler reach that far.
int LastId(const TCatalog& table) { return table.Count() > 0 ? table.Items(table.Count() - 1)->ID : 0; }

}  // namespace

// HP and MP -------------------------------------------------------------------------------------

int U::HealHp(int n) {
  // A dead unit is not healed, and a living one never drops below 1 HP this way, even when MaxHp
  // is 0.
  if (Hp == 0) return 0;
  const int old = Hp;
  Hp = ClampTo(int64_t{Hp} + n, 1, std::max(1, MaxHp()));
  return Hp - old;
}

// When canKill is false, a blow that would kill leaves 1 HP instead. Otherwise HP 0 adds kDeath,
// and AddCondition then clears the battle changes.
int U::DamageHp(int n, bool canKill) {
  if (Hp == 0) return 0;
  const int old = Hp;
  Hp = ClampTo(int64_t{Hp} - n, 0, std::max(0, MaxHp()));
  if (Hp == 0) {
    // AddCondition also sets Hp to 0 and may suppress other conditions.
    if (canKill) AddCondition(kDeath);
    else Hp = 1;
  }
  return old - Hp;
}

int U::GainMp(int n) {
  const int old = Mp;
  // The 64-bit sum keeps a huge n from overflowing before the clamp.
  Mp = ClampTo(int64_t{Mp} + n, 0, std::max(0, MaxMp()));
  return Mp - old;
}

int U::LoseMp(int n) {
  const int old = Mp;
  Mp = ClampTo(int64_t{Mp} - n, 0, std::max(0, MaxMp()));
  return old - Mp;
}

int U::HpColor() const {
  // The colour codes are returned as they stand. A living unit gets the low colour at a quarter of
  // MaxHp or less.
  if (Hp == 0) return 5;
  return Hp <= MaxHp() / 4 ? 4 : 0;
}

int U::MpColor() const {
  const int max = MaxMp();
  // The max > 0 check keeps a unit without MP from always showing the low colour.
  return max > 0 && Mp <= max / 4 ? 4 : 0;
}

void U::FullRecovery() {
  // Clearing the turns list drops every condition, death included, before HP and MP are refilled.
  conditionTurns_.clear();
  Hp = MaxHp();
  Mp = MaxMp();
}

void U::CutToMaxima() {
  Hp = std::min(Hp, MaxHp());
  Mp = std::min(Mp, MaxMp());
}

// Parameters ------------------------------------------------------------------------------------

int U::BaseParameter(TUnitParam which) const {
  if (which == TUnitParam::MaxHp) return MaxHp();
  if (which == TUnitParam::MaxMp) return MaxMp();
  const TParamRow* row = ParamRow(which);
  return row ? (this->*row->Base)() : 0;
}

int U::Parameter(TUnitParam which) const {
  const TParamRow* row = ParamRow(which);
  if (!row) return BaseParameter(which);
  // Base plus battle change is clamped to 1..kMaxParameter and then halved if any held condition
  // halves it. For example, 120 and -30 give 90, and a halving condition makes it 45.
  int value = ClampTo(int64_t{(this->*row->Base)()} + this->*row->Mod, 1, kMaxParameter);
  bool halved = false;
  ForHeld(conditionTurns_, Db().Conditions, [&](const S& c) { halved = halved || c.*row->Halve != 0; });
  return halved ? value / 2 : value;
}

int U::RaiseParameter(TUnitParam which, int n) {
  const TParamRow* row = ParamRow(which);
  if (!row) return 0;
  const int base = (this->*row->Base)();
  int32_t& mod = this->*row->Mod;
  const int old = mod;
  // The change stays within -(base/2)..base, so with base 100 the parameter can move between 50
  // and 200. The return value is the part of n that was applied.
  mod = ClampTo(int64_t{mod} + n, -(base / 2), base);
  return mod - old;
}

int U::LowerParameter(TUnitParam which, int n) {
  // Negating INT_MIN would overflow, so it is mapped to INT_MAX.
  return -RaiseParameter(which, n == INT_MIN ? INT_MAX : -n);
}

// Attributes ------------------------------------------------------------------------------------

int U::AttributeShift(int attribute) const {
  if (attribute < 1 || static_cast<size_t>(attribute) > attributeShifts_.size()) return 0;
  // Stored values are shift + 1, so a zero from an empty or short list reads as -1 only when
  // written; missing entries answer 0.
  return attributeShifts_[attribute - 1] - 1;
}

bool U::WeakenAttribute(int attribute) {
  const int last = LastId(Db().Attributes);
  if (attribute < 1 || attribute > last) return false;
  const int shift = AttributeShift(attribute);
  // The shift stays within -1..1: weakening needs a shift of 0 or more and a positive rank.
  if (AttributeRank(attribute) <= 0 || shift < 0) return false;
  // Writes the new shift (shift - 1) plus the storage offset of 1. For example, shift 0 stored as
  // 1 becomes 0, which reads back as -1.
  SetEntry(attributeShifts_, attribute, shift - 1 + 1, 1, last);
  return true;
}

bool U::StrengthenAttribute(int attribute) {
  const int last = LastId(Db().Attributes);
  if (attribute < 1 || attribute > last) return false;
  const int shift = AttributeShift(attribute);
  // Strengthening needs a shift of 0 or less and a rank no higher than 3.
  if (AttributeRank(attribute) > 3 || shift > 0) return false;
  SetEntry(attributeShifts_, attribute, shift + 1 + 1, 1, last);
  return true;
}

// Conditions ------------------------------------------------------------------------------------

int U::ConditionTurns(int id) const {
  if (id < 1 || static_cast<size_t>(id) > conditionTurns_.size()) return 0;
  return conditionTurns_[id - 1];
}

void U::SetConditionTurns(int id, int turns) {
  const int last = LastId(Db().Conditions);
  if (id < 1 || id > last) return;
  // Turns are clamped to fit the 16-bit entries.
  SetEntry(conditionTurns_, id, std::clamp(turns, 0, 0xFFFF), 0, last);
}

std::vector<int> U::HeldConditions() const {
  std::vector<int> held;
  ForHeld(conditionTurns_, Db().Conditions, [&](const S& c) { held.push_back(c.ID); });
  return held;
}

bool U::AnyHeld(bool (*test)(const TLcfStatusItem&)) const {
  bool any = false;
  ForHeld(conditionTurns_, Db().Conditions, [&](const S& c) { any = any || test(c); });
  return any;
}

void U::DropCondition(int id) {
  if (id >= 1 && static_cast<size_t>(id) <= conditionTurns_.size()) conditionTurns_[id - 1] = 0;
  // Dropping death brings a unit at 0 HP back to 1.
  if (id == kDeath) Hp = std::max(Hp, 1);
}

void U::AddCondition(int id) {
  const TLcfStatus& table = Db().Conditions;
  table.Get(id);  // an unknown condition is an error in the game data
  // These are taken before any change so the battle checks below compare against the unit's state
  // before the whole call.
  const bool wasBerserk = IsBerserk();
  const bool wasConfused = IsConfused();
  SetConditionTurns(id, 1);
  if (id == kDeath) Hp = 0;

  // A condition 10 or more points above another suppresses it, the new one included.
  int64_t top = INT64_MIN;
  // Only held conditions count. For example, with priorities 50 and 35, 35 <= 40, so the 35 one is
  // dropped.
  ForHeld(conditionTurns_, table, [&](const S& c) { top = std::max<int64_t>(top, c.Priority); });
  std::vector<int> dropped;
  ForHeld(conditionTurns_, table, [&](const S& c) {
    if (c.Priority <= top - 10) dropped.push_back(c.ID);
  });
  // Dropping is done after the walk so the turns list is not changed while ForHeld iterates it.
  for (int d : dropped) DropCondition(d);

  if (World().GameMode() == TGameMode::Battle) {
    // Measured against the state before the whole change, so a berserk condition that is
    // suppressed at once leaves the chosen action alone.
    if ((wasBerserk && !IsBerserk()) || (wasConfused && !IsConfused())) Action.Kind = TActionKind::None;
    // A berserk or confused unit gets a new chosen action unless it is already acting on its own.
    if ((IsBerserk() || IsConfused()) && Action.Kind != TActionKind::Auto) {
      Charged = 0;
      ChooseAction();
    }
    if (!CanAct()) {
      Charged = 0;
      Action.Kind = TActionKind::None;
    }
    if (Action.Kind == TActionKind::Skill && !CanUseSkill(Action.SkillId)) {
      Charged = 0;
      Action.Kind = TActionKind::None;
    }
  }
  // A dead unit, from kDeath or already at 0 HP, loses its battle changes, shifts and charge.
  if (Hp == 0) {
    AttackMod = DefenseMod = IntelligenceMod = AgilityMod = 0;
    attributeShifts_.clear();
    Charged = 0;
  }
}

void U::RemoveCondition(int id) {
  const bool wasBerserk = IsBerserk();
  const bool wasConfused = IsConfused();
  DropCondition(id);
  if (World().GameMode() == TGameMode::Battle &&
      ((wasBerserk && !IsBerserk()) || (wasConfused && !IsConfused())))
    Action.Kind = TActionKind::None;
}

int U::TopCondition() const {
  int top = 0;
  int64_t best = INT64_MIN;
  // Ascending IDs: >= lets the larger ID win among equal priorities.
  ForHeld(conditionTurns_, Db().Conditions, [&](const S& c) {
    if (c.Priority >= best) best = c.Priority, top = c.ID;
  });
  return top;
}

std::string U::ConditionName() const {
  const int top = TopCondition();
  // With nothing held, a fixed vocabulary entry names the state.
  if (top == 0) return Db().Vocabulary.Text(126);
  return Db().Conditions.Get(top).Name;
}

int U::ConditionColor() const {
  const int top = TopCondition();
  return top == 0 ? 0 : Db().Conditions.Get(top).Color;
}

int U::HitRateFactor() const {
  int factor = 100;
  // The lowest hit rate percent among held conditions wins; with none held the factor is 100.
  ForHeld(conditionTurns_, Db().Conditions, [&](const S& c) { factor = std::min(factor, c.HitRatePercent); });
  return factor;
}

bool U::CanAct() const {
  return !AnyHeld([](const S& c) { return c.Restriction == TStatusRestriction::CannotAct; });
}

bool U::IsBerserk() const {
  return AnyHeld([](const S& c) { return c.Restriction == TStatusRestriction::AttackEnemies; });
}

bool U::IsConfused() const {
  return AnyHeld([](const S& c) { return c.Restriction == TStatusRestriction::AttackAllies; });
}

bool U::IsPermanentlyDisabled() const {
  // A condition that stops action and has no recovery chance.
  return AnyHeld(
      [](const S& c) { return c.Restriction == TStatusRestriction::CannotAct && c.RecoveryChance == 0; });
}

// Battle bookkeeping ----------------------------------------------------------------------------

void U::ClearUnit() {
  // A full reset of the battle fields, HP, MP and conditions included, unlike ClearBattleState.
  Visible = 1;
  Action.Reset();
  Hp = Mp = 0;
  AttackMod = DefenseMod = IntelligenceMod = AgilityMod = 0;
  attributeShifts_.clear();
  conditionTurns_.clear();
  Initiative = 0;
  Charged = 0;
}

void U::ClearBattleState() {
  Action.Reset();
  AttackMod = DefenseMod = IntelligenceMod = AgilityMod = 0;
  std::vector<int> ending;
  ForHeld(conditionTurns_, Db().Conditions, [&](const S& c) {
    // Kept are only conditions that are persistent and have no recovery chance. The rest go
    // through RemoveCondition, so a lost berserk or confusion also drops the action.
    if (!IsPersistent(c) || c.RecoveryChance > 0) ending.push_back(c.ID);
  });
  for (int id : ending) RemoveCondition(id);
  attributeShifts_.clear();
  Charged = 0;
}

void U::RollInitiative() {
  const int agility = Agility();
  // The random part grows with agility: a unit with agility 40 adds World().Rng().Next(13) to 40.
  Initiative = agility + World().Rng().Next(agility / 4 + 3);
  // The 9999 bonus applies only to a plain attack, not to skills or items.
  if (FirstStrike() && Action.IsPlainAttack()) Initiative += 9999;
}

// Damage and effect values ----------------------------------------------------------------------

int U::AttackDamage(const TLcfgUnitItem& target) const {
  // For example, Attack 100 against Defense 60 gives 50 - 15 = 35 before attribute rates; a
  // negative result is cut to 0.
  const int64_t d = std::max(0, Attack() / 2 - target.Defense() / 4);
  auto carried = [this](int a) { return AttackHasAttribute(a); };
  return ClampTo(ApplyAttributes(d, Db().Attributes, target, carried));
}

int U::SkillEffect(int skillId, const TLcfgUnitItem& target) const {
  const TLcfSkillItem& s = Db().Skills.Get(skillId);
  const int64_t pa = s.AttackInfluence, pi = s.IntelligenceInfluence;
  // For example, base 10, attack influence 20 and Attack 100 give 110. With Defense 60 an enemy
  // target removes 60 * 20 / 40 = 30, leaving 80.
  int64_t e = int64_t{s.BaseValue} + Attack() * pa / 20 + Intelligence() * pi / 40;
  const bool atEnemies = s.Scope == TSkillScope::OneEnemy || s.Scope == TSkillScope::AllEnemies;
  if (atEnemies && !s.IgnoreDefense) e -= target.Defense() * pa / 40 + target.Intelligence() * pi / 80;
  e = std::max<int64_t>(e, 0);
  e = ApplyAttributes(e, Db().Attributes, target, [&s](int a) { return s.HasAttribute(a); });
  if (s.Variance >= 1) {
    // The spread h is Variance tenths of the effect, at least 1. With Variance 4 and e 80, h is
    // 32, and the effect becomes 80 + Next(33) - 16.
    const int h = ClampTo(std::max<int64_t>(1, s.Variance * e / 10), 1, INT_MAX - 1);
    e = e + World().Rng().Next(h + 1) - h / 2;
  }
  return ClampTo(e);
}

bool U::SkillHelps(int skillId) const {
  const TLcfSkillItem& s = Db().Skills.Get(skillId);
  // A switch skill always counts as helpful; other special kinds never do.
  if (s.SkillKind == TSkillKind::Switch) return true;
  if (s.SkillKind != TSkillKind::Ordinary) return false;
  if (s.Scope == TSkillScope::OneEnemy || s.Scope == TSkillScope::AllEnemies) return IsAlive();
  // A dead target is helped only by a skill whose condition list includes death.
  if (!IsAlive()) return s.HasCondition(kDeath);
  // Restoring HP or MP helps only where some is missing: a healer does not heal the unhurt.
  if ((s.AffectsHp && Hp < MaxHp()) || (s.AffectsMp && Mp < MaxMp())) return true;
  if (s.AffectsAttack || s.AffectsDefense || s.AffectsIntelligence || s.AffectsAgility) return true;
  // Any condition the skill marks that the target holds counts as help.
  for (size_t i = 0; i < s.Conditions.size(); ++i)
    if (s.Conditions[i] == 1 && HasCondition(static_cast<int>(i + 1))) return true;
  if (s.ChangesAttributeRank)
    for (uint8_t a : s.Attributes)
      if (a == 1) return true;
  return false;
}

int U::SkillMpCost(const TLcfSkillItem& skill) const {
  // Halving rounds up, so a cost of 5 becomes 3.
  return HalvesMpCost() ? static_cast<int>((int64_t{skill.MpCost} + 1) / 2) : skill.MpCost;
}

bool U::CanUseSkill(int skillId) const {
  if (skillId == 0) return false;
  const TLcfGameDatabase& db = Db();
  const TLcfSkillItem& s = db.Skills.Get(skillId);
  if (Mp < SkillMpCost(s)) return false;

  // Conditions that bar skills by their attack or intelligence influence.
  int limit1 = 11, limit2 = 11;
  ForHeld(conditionTurns_, db.Conditions, [&](const S& c) {
    if (c.LimitsSkills1) limit1 = std::min(limit1, c.SkillLimit1);
    if (c.LimitsSkills2) limit2 = std::min(limit2, c.SkillLimit2);
  });
  if (s.AttackInfluence >= limit1 || s.IntelligenceInfluence >= limit2) return false;

  // An actor's skill with physical attributes needs a weapon that carries them.
  if (IsActor() && !s.ChangesAttributeRank) {
    for (int i = 0; i < db.Attributes.Count(); ++i) {
      const TLcfAttribItem& a = *db.Attributes.Items(i);
      if (a.AttribType == TAttribType::Physical && s.HasAttribute(a.ID) && !AttackHasAttribute(a.ID))
        return false;
    }
  }

  switch (World().GameMode()) {
    case TGameMode::Menu:
      switch (s.SkillKind) {
        case TSkillKind::Teleport: return World().CanTeleport();
        case TSkillKind::Escape: return World().CanEscape();
        case TSkillKind::Switch: return s.UsableOnMap != 0;
        // In the menu an ordinary skill needs a non-enemy scope and must either restore HP or MP
        // or mark a persistent condition.
        case TSkillKind::Ordinary: {
          if (s.Scope == TSkillScope::OneEnemy || s.Scope == TSkillScope::AllEnemies) return false;
          if (s.AffectsHp || s.AffectsMp) return true;
          for (size_t i = 0; i < s.Conditions.size(); ++i) {
            if (s.Conditions[i] != 1) continue;
            const TLcfStatusItem* c = db.Conditions.Find(static_cast<int32_t>(i + 1));
            if (c && IsPersistent(*c)) return true;
          }
          return false;
        }
      }
      return false;
    case TGameMode::Battle:
      // In battle every ordinary skill passes here, and switch skills pass only when usable in
      // battle; any other mode allows no skill.
      return s.SkillKind == TSkillKind::Ordinary || (s.SkillKind == TSkillKind::Switch && s.UsableInBattle);
    default:
      return false;
  }
}

}  // namespace kestel
