// TLcfBattleActions: what happens when one battler's turn comes: the checks that skip it, the
// condition turn, and its action (attack, defend, observe, charge, self-destruct, escape, skill,
// transformation, item) with the hit, critical and damage rolls, the effects on HP, MP,
// parameters, conditions and attributes, and every message line, sound, animation and wait.
// The battle scene makes one and calls Act for each battler in turn order.
#pragma once

#include <string>

#include "battle/BattleStage.h"
#include "battlers/LGD_Monster.h"
#include "battlers/LGD_PartyInfo.h"

namespace kestel {

class TLcfBattleActions {
public:
  TLcfBattleActions(const TBattleParts& parts, TBattleStage& stage) : parts_(parts), stage_(stage) {}

  // The battler's whole turn.
  void Act(TLcfgUnitItem& battler);
  // The start of every action: conditions wear off, count a turn and hurt.
  void ConditionTurn(TLcfgUnitItem& battler);
  // A dead or missing one-target choice moves to the first living one; false when none lives.
  bool CheckTarget(TLcfgUnitItem& battler);

  void BasicAction(TLcfgUnitItem& battler);
  void Attack(TLcfgUnitItem& attacker);
  void Hit(TLcfgUnitItem& attacker, TLcfgUnitItem& target);
  void SelfDestruct(TLcfgMonsterItem& monster);
  void MonsterEscape(TLcfgMonsterItem& monster);
  void Transform(TLcfgMonsterItem& monster);
  // With the usage messages; an item's skill costs no MP.
  void Skill(TLcfgUnitItem& user, int skillId, bool fromItem);
  void SkillEffect(TLcfgUnitItem& user, int skillId);
  void SkillOnTarget(TLcfgUnitItem& user, const TLcfSkillItem& skill, TLcfgUnitItem& target);
  void Item(TLcfgUnitItem& user, int itemId);
  void Medicine(const TLcfItemItem& item, TLcfgUnitItem& target);

  // Outcome steps; each answers whether it took effect.
  bool Damage(TLcfgUnitItem& target, int n, int recoverTenths, int chance);
  bool Heal(TLcfgUnitItem& target, int n, int chance);
  bool Raise(TLcfgUnitItem& target, TUnitParam which, int chance, int n);
  bool Lower(TLcfgUnitItem& target, TUnitParam which, int chance, int n);
  bool AbsorbHp(TLcfgUnitItem& user, TLcfgUnitItem& target, int chance, int n);
  bool AbsorbMp(TLcfgUnitItem& user, TLcfgUnitItem& target, int chance, int n);
  bool Inflict(TLcfgUnitItem& target, int condition, int chance);
  bool Cure(TLcfgUnitItem& target, int condition, int chance);
  bool Weaken(TLcfgUnitItem& target, int attribute, int chance);
  bool Strengthen(TLcfgUnitItem& target, int attribute, int chance);
  void Miss(TLcfgUnitItem& target);
  void DeathMessage(TLcfgUnitItem& target, int line);
  void RecoverOnHit(TLcfgUnitItem& target, int fromLine);

  // The miss chance of a plain attack in percent.
  double MissChance(const TLcfgUnitItem& attacker, const TLcfgUnitItem& target) const;

  // The line the next result goes on.
  int MessageLine = 0;
  // The first turn of a battle the party opened: monsters do nothing.
  bool MonstersSkipTurn = false;

private:
  const TLcfGameDatabase& Db() const { return parts_.World.Database(); }
  Random& Rng() { return parts_.World.Rng(); }
  const std::string& Word(int chunk) const;
  // The battlers an action aims at, in party or list order.
  template <class F>
  void ForTargets(const TLcfgUnitActItem& action, F f);
  // The monster list's animation target for an action's targets.
  static int AnimationTarget(const TLcfgUnitActItem& action);
  void PlayAnimation(int animId, int target);
  void ClearResultLines() { stage_.ClearLines(MessageLine); }
  void Line(int line, const std::string& text);
  bool Defending(const TLcfgUnitItem& battler) const;

  TBattleParts parts_;
  TBattleStage& stage_;
};

// The gap a code-1 byte draws around numbers in battle messages.
inline constexpr char kGap = '\x01';

}  // namespace kestel
