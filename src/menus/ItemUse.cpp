/*
 * Applies an item's or a skill's effect to one member outside battle and reports whether anything
 * changed. Each function checks its own preconditions first, then counts a step as a change only
 * when the unit reports a real gain, a learned skill, a moved bonus or a removed condition. A
 * false result lets the caller buzz and keep the item.
 */
#include "menus/ItemUse.h"

#include <algorithm>
#include <cstdint>

#include "battlers/BattlerValues.h"

namespace kestel {

namespace {

// Removes every condition of `listed` (condition n at [n - 1]) the battler holds.
bool CureListed(TLcfgUnitItem& battler, const std::vector<uint8_t>& listed) {
  bool changed = false;
  // An empty list removes nothing and returns false. A flag counts only when the battler holds
  // that condition.
  for (size_t i = 0; i < listed.size(); ++i) {
    const int id = static_cast<int>(i) + 1;
    if (listed[i] && battler.HasCondition(id)) {
      battler.RemoveCondition(id);
      changed = true;
    }
  }
  return changed;
}

}  // namespace

bool ApplyMedicine(TLcfgPlayerItem& member, const TLcfItemItem& item) {
  if (!member.MayUseItem(item.ID)) return false;
  if (item.DeadOnly && member.Hp != 0) return false;
  // Taken before any healing, because the curing below is what can lift Hp above 0.
  const bool wasDead = member.Hp == 0;
  // Computed in 64 bits so that MaxHp times the percentage cannot overflow before ClampTo brings
  // it back to int. For example, MaxHp 200 with 10 % and 5 points gives 20 + 5 = 25.
  const int hp = ClampTo(int64_t{member.MaxHp()} * item.HpPercent / 100 + item.HpPoints);
  const int mp = ClampTo(int64_t{member.MaxMp()} * item.MpPercent / 100 + item.MpPoints);
  bool changed = false;
  if ((item.HpPercent > 0 || item.HpPoints > 0) && member.HealHp(hp) > 0) changed = true;
  if ((item.MpPercent > 0 || item.MpPoints > 0) && member.GainMp(mp) > 0) changed = true;
  if (CureListed(member, item.Conditions)) changed = true;
  // Curing death leaves 1 HP; the medicine's healing comes on top.
  if (wasDead && member.Hp > 0) member.HealHp(std::max(0, hp - 1));
  return changed;
}

bool ApplySkillBook(TLcfgPlayerItem& member, const TLcfItemItem& item) {
  if (!member.MayUseItem(item.ID) || member.Hp <= 0 || member.KnowsSkill(item.SkillID)) return false;
  member.LearnSkill(item.SkillID);
  // Reports what LearnSkill actually did, so a skill it did not add counts as no change.
  return member.KnowsSkill(item.SkillID);
}

bool ApplySeed(TLcfgPlayerItem& member, const TLcfItemItem& item) {
  if (!member.MayUseItem(item.ID) || member.Hp <= 0) return false;
  const std::pair<TUnitParam, int32_t> gains[] = {
      {TUnitParam::MaxHp, item.GainMaxHp},         {TUnitParam::MaxMp, item.GainMaxSp},
      {TUnitParam::Attack, item.GainAttack},       {TUnitParam::Defense, item.GainDefense},
      {TUnitParam::Intelligence, item.GainIntelligence}, {TUnitParam::Agility, item.GainAgility}};
  bool changed = false;
  for (const auto& [param, n] : gains) {
    const int before = member.Bonus(param);
    member.ChangeBonus(param, n);
    // A bonus that ChangeBonus leaves as it was, such as a gain of 0, is no change.
    if (member.Bonus(param) != before) changed = true;
  }
  return changed;
}

bool ApplySkill(const TLcfgUnitItem& user, const TLcfSkillItem& skill, TLcfgUnitItem& target) {
  const bool wasDead = target.Hp == 0;
  const int e = user.SkillEffect(skill.ID, target);
  bool changed = false;
  if (skill.AffectsHp && target.HealHp(e) > 0) changed = true;
  if (skill.AffectsMp && target.GainMp(e) > 0) changed = true;
  if (CureListed(target, skill.Conditions)) changed = true;
  // A revived target already holds 1 HP, so only the rest is added. With an HP effect of 50 it
  // gains 49 more. Otherwise the effect is read as a percentage of MaxHp: 50 on MaxHp 300 gives
  // 150 - 1 = 149.
  if (wasDead && target.Hp > 0)
    target.HealHp(skill.AffectsHp ? e - 1 : ClampTo(int64_t{e} * target.MaxHp() / 100 - 1));
  return changed;
}

}  // namespace kestel
