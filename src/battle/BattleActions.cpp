/*
 * Resolves one battler's turn in battle. Act checks that the battler can still take its chosen
 * action, runs its condition turn and then hands off to basic actions, skills, transforms or
 * items. Those reach the outcome steps (damage, heal, raise, lower, absorb, inflict, cure, weaken,
 * strengthen). Each step rolls its own chance, writes a line at MessageLine, waits on the stage
 * and returns whether it took effect, so a skill can show a failure line when none did.
 * MessageLine is shared state: Act resets it, then Skill, Item and Hit move it down as lines are
 * written.
 */
#include "battle/BattleActions.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleWords.h"
#include "game/LGD_System.h"
#include "presentation/LGD_Screen.h"

namespace kestel {
namespace {

// Every outcome step caps the amount it shows and applies at this value, so a damage of 1500 shows
// and takes 999.
constexpr int kMaxShown = 999;
// Hit rolls are made in hundredths of a percent.
constexpr int kHitRollRange = 10000;

// Only these two scopes count as hostile; self and ally scopes go down the friendly branch of
// SkillOnTarget and count as reviving in SkillEffect.
bool AtEnemies(TSkillScope scope) { return scope == TSkillScope::OneEnemy || scope == TSkillScope::AllEnemies; }

// Pads the number with kGap on both sides, so it sits apart from the name and the word around it.
std::string Number(int n) { return kGap + std::to_string(n) + kGap; }

// The four parameters a skill may change, with the byte that says so and the word for it.
struct TSkillParam {
  // The parameter that Raise or Lower changes for this entry.
  TUnitParam Param;
  // Pointer to the skill's byte that, when nonzero, makes the skill touch this parameter.
  uint8_t TLcfSkillItem::*Affects;
  // Vocabulary chunk that names the parameter in the result line.
  int Word;
};
// SkillOnTarget walks this table in order, so a skill touching several parameters changes and
// reports them as attack, defense, intelligence, then agility.
const TSkillParam kSkillParams[] = {
    {TUnitParam::Attack, &TLcfSkillItem::AffectsAttack, bwAttackWord},
    {TUnitParam::Defense, &TLcfSkillItem::AffectsDefense, bwDefenseWord},
    {TUnitParam::Intelligence, &TLcfSkillItem::AffectsIntelligence, bwIntelligenceWord},
    {TUnitParam::Agility, &TLcfSkillItem::AffectsAgility, bwAgilityWord},
};

// MaxMp and any parameter missing from the table both fall back to the MP word.
int WordOf(TUnitParam which) {
  if (which == TUnitParam::MaxMp) return bwMpWord;
  for (const TSkillParam& p : kSkillParams)
    if (p.Param == which) return p.Word;
  return bwMpWord;
}

// A miss chance m in percent, scaled by how much faster the target is than the one acting.
// A condition can halve an agility of 1 to 0: the scale then takes its limit as the actor's
// agility falls to 0 (a faster target is never hit), kept finite so the rolls stay defined.
double ScaleByAgility(double m, int targetAgility, int actorAgility) {
  // Worked example: target agility 60, actor 30, m 10 gives ((2 - 1) / 2 + 1) * 10 = 15. Equal
  // agility leaves m unchanged; a target at 15 against 30 gives 0.75 * m = 7.5.
  if (actorAgility > 0) return ((static_cast<double>(targetAgility) / actorAgility - 1) / 2 + 1) * m;
  constexpr double kBeyondAnyRoll = 1e6;
  // A target with no agility, or no miss chance, leaves m as it is.
  if (targetAgility <= 0 || m == 0) return m;  // both at 0: as fast as each other
  // The sign of m is kept, so a negative miss chance stays a sure hit and a positive one becomes a
  // sure miss.
  return m > 0 ? kBeyondAnyRoll : -kBeyondAnyRoll;
}

}  // namespace

const std::string& TLcfBattleActions::Word(int chunk) const { return Db().Vocabulary.Text(chunk); }

// Clamping lets callers pass MessageLine + 1 at the bottom of the stage; the text then overwrites
// the last line.
void TLcfBattleActions::Line(int line, const std::string& text) {
  stage_.SetLine(std::clamp(line, 0, TBattleStage::kLines - 1), text);
}

// Only a basic Defend action counts. Damage and AbsorbHp use this to halve the amount, or quarter
// it under StrongDefense.
bool TLcfBattleActions::Defending(const TLcfgUnitItem& battler) const {
  return battler.Action.Kind == TActionKind::Basic && battler.Action.BasicType == TBasicAction::Defend;
}

void TLcfBattleActions::PlayAnimation(int animId, int target) { parts_.Monsters.PlayAnimation(animId, target); }

// Allies, all allies and no target all play on the actors' side; only monster targets carry an
// index.
int TLcfBattleActions::AnimationTarget(const TLcfgUnitActItem& action) {
  if (action.TargetKind == TTargetKind::AllMonsters) return atAllMonsters;
  if (action.TargetKind == TTargetKind::Monster) return action.TargetIndex;
  return atActors;
}

// Calls f once for each target the action names. A missing single ally or monster gets no call.
// The all-monster case also passes monsters that are dead or hidden, so each callback checks
// IsAlive or Visible itself.
template <class F>
void TLcfBattleActions::ForTargets(const TLcfgUnitActItem& action, F f) {
  TLcfgPartyInfo& party = parts_.Party;
  TLcfgMonster& monsters = parts_.Monsters;
  switch (action.TargetKind) {
    case TTargetKind::Ally:
      if (TLcfgPlayerItem* member = party.MemberAt(action.TargetIndex)) f(*member);
      break;
    case TTargetKind::AllAllies:
      for (int i = 0; i < party.MemberCount(); ++i) f(*party.MemberAt(i));
      break;
    case TTargetKind::Monster:
      if (TLcfgMonsterItem* m = monsters.Find(action.TargetIndex)) f(*m);
      break;
    case TTargetKind::AllMonsters:
      for (int i = 0; i < monsters.Count(); ++i) f(monsters.MonsterAt(i));
      break;
    case TTargetKind::None: break;
  }
}

// Acting --------------------------------------------------------------------------------------------

void TLcfBattleActions::Act(TLcfgUnitItem& battler) {
  TLcfgPartyInfo& party = parts_.Party;
  TLcfgUnitActItem& action = battler.Action;
  // Each guard below ends the turn silently, before any flash, condition turn or message. They
  // stop a skill the battler can no longer use, an item the party no longer holds, an ally index
  // past the party's end, or a monster skill that SkillHelps says would not help its monster
  // target.
  if (battler.IsMonster() && MonstersSkipTurn) return;
  if (battler.IsActor() && !party.IsMember(battler.ID)) return;
  if (action.Kind == TActionKind::Skill && !battler.CanUseSkill(action.SkillId)) return;
  if (action.Kind == TActionKind::Item && !party.HasItem(action.ItemId)) return;
  if (action.TargetKind == TTargetKind::Ally && action.TargetIndex >= party.MemberCount()) return;
  if (battler.IsMonster() && action.Kind == TActionKind::Skill && action.TargetKind == TTargetKind::Monster) {
    const TLcfgMonsterItem* target = parts_.Monsters.Find(action.TargetIndex);
    if (target && !target->SkillHelps(action.SkillId)) return;
  }

  // The action is chosen again only after the guards, so the guards above checked the action as it
  // stood before this choice.
  if (action.Kind == TActionKind::Auto || battler.IsBerserk() || battler.IsConfused()) battler.ChooseAction();
  auto* monster = battler.IsMonster() ? static_cast<TLcfgMonsterItem*>(&battler) : nullptr;
  // White flash for 10 frames, marking the monster that acts.
  if (monster) monster->StartFlash(31, 31, 31, 10, 10);
  // Conditions tick before the action. Their drain can kill the battler before its action runs.
  ConditionTurn(battler);

  if (action.Kind == TActionKind::None) {
    // A battler left with no action re-flashes in its own colours with zero lengths and does
    // nothing more.
    if (monster) monster->StartFlash(monster->FlashRed, monster->FlashGreen, monster->FlashBlue, 0, 0);
    return;
  }
  stage_.ClearLines(0);
  MessageLine = 0;
  stage_.Wait(4, 4);
  switch (action.Kind) {
    case TActionKind::Basic: BasicAction(battler); break;
    case TActionKind::Skill: Skill(battler, action.SkillId, false); break;
    case TActionKind::Transform:
      if (monster) Transform(*monster);
      break;
    case TActionKind::Item: Item(battler, action.ItemId); break;
    default: break;
  }
  TLcfgSystem& system = parts_.System;
  // The action's switches are set once it got past the None check, whether it hit, missed or
  // failed.
  if (action.SwitchOnId > 0) system.SetSwitch(action.SwitchOnId, true);
  if (action.SwitchOffId > 0) system.SetSwitch(action.SwitchOffId, false);
}

void TLcfBattleActions::ConditionTurn(TLcfgUnitItem& battler) {
  // The top condition is read before any removal, so its recovery message shows even when this
  // turn removes it.
  const int top = battler.TopCondition();
  const std::string name = battler.GetName();
  for (int id : battler.HeldConditions()) {
    const TLcfStatusItem& c = Db().Conditions.Get(id);
    const int turns = battler.ConditionTurns(id);
    // A condition must have been held more than HoldTurns turns before it rolls RecoveryChance
    // percent to wear off. A condition that recovers skips its drain for this turn.
    if (c.HoldTurns < turns && Rng().Next(100) < c.RecoveryChance) {
      battler.RemoveCondition(id);
      if (id == top) {
        stage_.ClearLines(0);
        stage_.Wait(4, 4);
        Line(0, name + c.RecoveryMessage);
        stage_.Wait(20, 60);
      }
      continue;
    }
    battler.SetConditionTurns(id, turns + 1);
    // Computed in 64 bits before dividing. Example: MaxHp 500, BattleHpPercent 10 and
    // BattleHpPoints 5 take 55 HP.
    battler.DamageHp(static_cast<int>(int64_t{battler.MaxHp()} * c.BattleHpPercent / 100 + c.BattleHpPoints), false);
    battler.LoseMp(static_cast<int>(int64_t{battler.MaxMp()} * c.BattleMpPercent / 100 + c.BattleMpPoints));
  }
  // The continue message shows only while the top condition is still held after this turn.
  if (top > 0 && battler.HasCondition(top)) {
    const std::string& message = Db().Conditions.Get(top).ContinueMessage;
    if (!message.empty()) {
      stage_.ClearLines(0);
      stage_.Wait(4, 4);
      Line(0, name + message);
      stage_.Wait(20, 60);
    }
  }
}

// When the chosen ally or monster is gone or dead, the action is retargeted to the living one with
// the lowest index. The result is false only when none is alive, which makes Attack and ordinary
// skills stop. Every other target kind passes unchanged.
bool TLcfBattleActions::CheckTarget(TLcfgUnitItem& battler) {
  TLcfgUnitActItem& action = battler.Action;
  if (action.TargetKind == TTargetKind::Ally) {
    TLcfgPartyInfo& party = parts_.Party;
    const TLcfgPlayerItem* target = party.MemberAt(action.TargetIndex);
    if (target && target->IsAlive()) return true;
    for (int i = 0; i < party.MemberCount(); ++i) {
      if (party.MemberAt(i)->IsAlive()) {
        action.TargetIndex = i;
        return true;
      }
    }
    return false;
  }
  if (action.TargetKind == TTargetKind::Monster) {
    TLcfgMonster& monsters = parts_.Monsters;
    const TLcfgMonsterItem* target = monsters.Find(action.TargetIndex);
    if (target && target->IsAlive()) return true;
    for (int i = 0; i < monsters.Count(); ++i) {
      if (monsters.MonsterAt(i).IsAlive()) {
        action.TargetIndex = i;
        return true;
      }
    }
    return false;
  }
  return true;
}

// Basic actions ---------------------------------------------------------------------------------------

void TLcfBattleActions::BasicAction(TLcfgUnitItem& battler) {
  const std::string name = battler.GetName();
  auto* monster = battler.IsMonster() ? static_cast<TLcfgMonsterItem*>(&battler) : nullptr;
  switch (battler.Action.BasicType) {
    case TBasicAction::Attack:
    case TBasicAction::DoubleAttack: Attack(battler); break;
    case TBasicAction::Defend:
      Line(0, name + Word(bwDefends));
      stage_.Wait(20, 60);
      break;
    case TBasicAction::Observe:
      Line(0, name + Word(bwObserves));
      stage_.Wait(20, 60);
      break;
    case TBasicAction::Charge:
      Line(0, name + Word(bwCharges));
      stage_.Wait(20, 60);
      // Hit doubles the next non-critical hit while Charged is set and clears it after any hit.
      battler.Charged = 1;
      break;
    case TBasicAction::SelfDestruct:
      // Self-destruct and escape only apply to monsters; an actor given them does nothing.
      if (monster) SelfDestruct(*monster);
      break;
    case TBasicAction::Escape:
      if (monster) MonsterEscape(*monster);
      break;
    case TBasicAction::Nothing: break;
  }
}

void TLcfBattleActions::Attack(TLcfgUnitItem& attacker) {
  if (!CheckTarget(attacker)) return;
  Line(0, attacker.GetName() + Word(bwAttacks));
  const int cost = attacker.AttackMpCost();
  // A halved cost rounds up, so a cost of 5 takes 3 MP.
  attacker.LoseMp(attacker.HalvesMpCost() ? static_cast<int>((int64_t{cost} + 1) / 2) : cost);
  if (attacker.IsMonster()) {
    // Monsters always play animation 0 on the actors' side.
    PlayAnimation(0, atActors);
    stage_.Wait(20, 40);
    stage_.WaitAnimation();
  } else {
    const auto& actor = static_cast<const TLcfgPlayerItem&>(attacker);
    const int target = AnimationTarget(attacker.Action);
    const int first = actor.WeaponAnimation(), second = actor.SecondWeaponAnimation();
    if (first > 0) PlayAnimation(first, target);
    // A second weapon's animation waits for the first to finish before it starts.
    if (second > 0) {
      stage_.WaitAnimation();
      PlayAnimation(second, target);
    }
    stage_.Wait(20, 40);
    stage_.WaitAnimation();
  }
  // Each hit on each target is rolled separately. The second hit is skipped if the first killed
  // the target or left the attacker with no action.
  const bool twice = attacker.AttacksTwice() || attacker.Action.BasicType == TBasicAction::DoubleAttack;
  ForTargets(attacker.Action, [&](TLcfgUnitItem& target) {
    if (!target.IsAlive()) return;
    Hit(attacker, target);
    if (twice && target.IsAlive() && attacker.Action.Kind != TActionKind::None) Hit(attacker, target);
  });
}

double TLcfBattleActions::MissChance(const TLcfgUnitItem& attacker, const TLcfgUnitItem& target) const {
  // Percent miss chance from the hit rate. Example: hit rate 90 with factor 100 gives 10. It can
  // fall below 0 or rise above 100.
  double m = 100 - (int64_t{attacker.HitRate()} * attacker.HitRateFactor() / 100);
  if (!attacker.IgnoresEvasion()) {
    m = ScaleByAgility(m, target.Agility(), attacker.Agility());
    if (target.RaisesEvasion()) m += 25;
  }
  // A target that cannot act is never missed, whatever the agility or evasion.
  if (!target.CanAct()) m = 0;
  return m;
}

void TLcfBattleActions::Hit(TLcfgUnitItem& attacker, TLcfgUnitItem& target) {
  Random& rng = Rng();
  MessageLine = 1;
  stage_.ClearLines(1);
  stage_.Wait(4, 4);
  // Both rolls use hundredths of a percent, so a miss chance of 10 misses when the roll is below
  // 1000 of 10000.
  if (rng.Next(kHitRollRange) < MissChance(attacker, target) * 100) {
    Miss(target);
    return;
  }
  double k = attacker.CriticalChance();
  // Criticals never land on the attacker's own side or on a target that prevents them.
  if (target.PreventsCritical() || attacker.IsSameSide(target)) k = 0;
  const bool critical = rng.Next(kHitRollRange) < k * 100;
  if (critical) {
    Line(1, Word(target.IsActor() ? bwCriticalOnActor : bwCriticalOnMonster));
    MessageLine = 2;
    stage_.Wait(10, 10);
  }
  int64_t d = attacker.AttackDamage(target);
  // A critical triples the damage and takes the place of the charge bonus, which would double it.
  if (critical) d *= 3;
  else if (attacker.Charged) d *= 2;
  attacker.Charged = 0;
  // Spread of about 40%, at least 1. Taking Next(n) as 0 to n - 1, as the percent rolls use it, a
  // base of 100 gives spread 40 and damage 80 to 120.
  const int64_t spread = std::max<int64_t>(1, 4 * d / 10);
  d = d + rng.Next(static_cast<int32_t>(std::min<int64_t>(spread + 1, INT32_MAX))) - spread / 2;
  // The hit always lands at 100% with 10 tenths, so a target that survives always gets its
  // RecoverOnHit rolls.
  Damage(target, static_cast<int>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX)), 10, 100);
  if (target.Hp <= 0) return;
  // Only a surviving target rolls the attacker's attack conditions, and only those it does not
  // already hold.
  for (int i = 0; i < Db().Conditions.Count(); ++i) {
    const int c = Db().Conditions.Items(i)->ID;
    const int chance = attacker.AttackConditionChance(c);
    if (chance >= 1 && !target.HasCondition(c)) Inflict(target, c, chance);
  }
}

void TLcfBattleActions::SelfDestruct(TLcfgMonsterItem& monster) {
  Line(0, monster.GetName() + Word(bwSelfDestructs));
  monster.Visible = 0;
  parts_.System.PlaySound(TSystemSound::EnemyDeath);
  monster.StartExplosion();
  stage_.Wait(20, 40);
  TLcfgPartyInfo& party = parts_.Party;
  for (int i = 0; i < party.MemberCount(); ++i) {
    TLcfgPlayerItem& member = *party.MemberAt(i);
    if (!member.IsAlive()) continue;
    MessageLine = 1;
    stage_.ClearLines(1);
    stage_.Wait(4, 4);
    // Base damage is attack less half the member's defense, never below 0. Attack 80 against
    // defense 40 gives 60, spread 24, so 48 to 72 with Next(n) in 0 to n - 1.
    const int64_t b = std::max<int64_t>(0, int64_t{monster.Attack()} - member.Defense() / 2);
    const int64_t spread = std::max<int64_t>(1, 4 * b / 10);
    const int64_t d = b + Rng().Next(static_cast<int32_t>(spread + 1)) - spread / 2;
    Damage(member, static_cast<int>(d), 10, 100);
  }
}

void TLcfBattleActions::MonsterEscape(TLcfgMonsterItem& monster) {
  Line(0, monster.GetName() + Word(bwEscapes));
  // The escaping monster is hidden at once; the collapse only plays it out.
  monster.Visible = 0;
  parts_.System.PlaySound(TSystemSound::Escape);
  monster.StartCollapse();
  stage_.Wait(36, 60);
}

void TLcfBattleActions::Transform(TLcfgMonsterItem& monster) {
  stage_.ClearLines(0);
  stage_.Wait(4, 4);
  Line(0, monster.GetName() + Word(bwTransforms));
  monster.Transform(monster.Action.TransformId);
  stage_.Wait(20, 60);
}

// Skills and items --------------------------------------------------------------------------------------

void TLcfBattleActions::Skill(TLcfgUnitItem& user, int skillId, bool fromItem) {
  const TLcfSkillItem& skill = Db().Skills.Get(skillId);
  Line(0, user.GetName() + skill.UseMessage1);
  MessageLine = 1;
  if (!skill.UseMessage2.empty()) {
    stage_.Wait(20, 40);
    Line(1, skill.UseMessage2);
    MessageLine = 2;
  }
  // Skills cast from an item cost no MP.
  if (!fromItem) user.LoseMp(user.SkillMpCost(skill));
  SkillEffect(user, skillId);
}

void TLcfBattleActions::SkillEffect(TLcfgUnitItem& user, int skillId) {
  const TLcfSkillItem& skill = Db().Skills.Get(skillId);
  switch (skill.SkillKind) {
    case TSkillKind::Ordinary: {
      // A friendly skill that cures death skips CheckTarget, so a dead ally stays its target
      // instead of being swapped for a living one.
      const bool revives = !AtEnemies(skill.Scope) && skill.HasCondition(TLcfgUnitItem::kDeath);
      if (!revives && !CheckTarget(user)) return;
      if (skill.AnimationID > 0) PlayAnimation(skill.AnimationID, AnimationTarget(user.Action));
      stage_.Wait(20, 40);
      stage_.WaitAnimation();
      ForTargets(user.Action, [&](TLcfgUnitItem& target) { SkillOnTarget(user, skill, target); });
      break;
    }
    case TSkillKind::Switch:
      parts_.System.PlaySound(skill.Sound);
      // Switch skills set their switch on, play their sound and touch no target.
      parts_.System.SetSwitch(skill.SwitchID, true);
      stage_.Wait(20, 60);
      break;
    // Teleport and escape skills do nothing in battle.
    default: break;
  }
}

void TLcfBattleActions::SkillOnTarget(TLcfgUnitItem& user, const TLcfSkillItem& skill, TLcfgUnitItem& target) {
  if (!target.Visible) return;
  // e is the skill's strength against this target, as the user computes it; r is the chance in
  // percent that each outcome step rolls.
  const int e = user.SkillEffect(skill.ID, target);
  int r = skill.HitRate;
  const bool atEnemies = AtEnemies(skill.Scope);
  constexpr int kEvadedFailure = 3;
  // Skills whose failure message is the evasion line roll like an attack, with the skill's hit
  // rate. Rate 90 with factor 100 and equal agility gives m 10 and r 90. A target that cannot act
  // gives r 100.
  if (skill.FailureMessage == kEvadedFailure && atEnemies) {
    const int64_t c = int64_t{user.HitRateFactor()} * r / 100;
    double m = 100.0 - static_cast<double>(c);
    if (!user.IgnoresEvasion()) {
      m = ScaleByAgility(m, target.Agility(), user.Agility());
      if (target.RaisesEvasion()) m += 25;
    }
    if (!target.CanAct()) m = 0;
    r = 100 - static_cast<int>(std::trunc(m));
  }

  // Set when any step took effect. When none did, the failure line at the end shows.
  bool any = false;
  if (!atEnemies) {
    // Dead allies are skipped unless the skill cures death.
    if (target.Hp == 0 && !skill.HasCondition(TLcfgUnitItem::kDeath)) return;
    ClearResultLines();
    const bool wasDead = target.Hp == 0;
    if (skill.AffectsHp) any = Heal(target, e, r) || any;
    if (skill.AffectsMp) any = Raise(target, TUnitParam::MaxMp, r, e) || any;
    for (const TSkillParam& p : kSkillParams)
      if (skill.*p.Affects) any = Raise(target, p.Param, r, e) || any;
    for (size_t i = 0; i < skill.Conditions.size(); ++i)
      if (skill.Conditions[i] == 1 && Db().Conditions.Find(static_cast<int32_t>(i + 1)))
        any = Cure(target, static_cast<int>(i + 1), r) || any;
    if (skill.ChangesAttributeRank)
      for (size_t i = 0; i < skill.Attributes.size(); ++i)
        if (skill.Attributes[i] == 1) any = Strengthen(target, static_cast<int>(i + 1), r) || any;
    // When a step above brought a dead target back, it gets e - 1 more HP if the skill affects HP,
    // otherwise e percent of max HP less one.
    if (wasDead && target.Hp > 0) {
      if (skill.AffectsHp) target.HealHp(e - 1);
      else target.HealHp(static_cast<int>(int64_t{target.MaxHp()} * e / 100 - 1));
    }
  } else {
    // On the enemy side each step after the first is skipped once the target is dead.
    if (!target.IsAlive()) return;
    ClearResultLines();
    if (skill.AffectsHp && skill.Absorb) any = AbsorbHp(user, target, r, e) || any;
    if (target.IsAlive() && skill.AffectsMp && skill.Absorb) any = AbsorbMp(user, target, r, e) || any;
    if (target.IsAlive() && skill.AffectsHp && !skill.Absorb) any = Damage(target, e, skill.AttackInfluence, r) || any;
    if (target.IsAlive() && skill.AffectsMp && !skill.Absorb) any = Lower(target, TUnitParam::MaxMp, r, e) || any;
    // Parameter, condition and attribute steps run only if an HP or MP step took, or if the skill
    // touches neither.
    if (target.IsAlive() && (any || (!skill.AffectsHp && !skill.AffectsMp))) {
      for (const TSkillParam& p : kSkillParams)
        if (skill.*p.Affects) any = Lower(target, p.Param, r, e) || any;
      for (size_t i = 0; i < skill.Conditions.size() && target.IsAlive(); ++i)
        if (skill.Conditions[i] == 1 && Db().Conditions.Find(static_cast<int32_t>(i + 1)))
          any = Inflict(target, static_cast<int>(i + 1), r) || any;
      if (target.IsAlive() && skill.ChangesAttributeRank)
        for (size_t i = 0; i < skill.Attributes.size(); ++i)
          if (skill.Attributes[i] == 1) any = Weaken(target, static_cast<int>(i + 1), r) || any;
    }
  }
  if (any) return;
  ClearResultLines();
  stage_.Wait(4, 4);
  static constexpr int kFailureWords[] = {bwSkillFailed1, bwSkillFailed2, bwSkillFailed3, bwEvaded};
  // The failure type is clamped to the four words; only the evasion type plays the evasion sound.
  const int type = std::clamp(skill.FailureMessage, 0, 3);
  Line(MessageLine, target.GetName() + Word(kFailureWords[type]));
  if (type == kEvadedFailure) parts_.System.PlaySound(TSystemSound::Evasion);
  stage_.Wait(20, 60);
}

void TLcfBattleActions::Item(TLcfgUnitItem& user, int itemId) {
  // The item is spent before its effect runs, whatever the effect turns out to be.
  parts_.Party.SpendItem(itemId);
  const TLcfItemItem& item = Db().Items.Get(itemId);
  // A skill item that shows the skill's own messages skips the item line and goes through Skill
  // with fromItem, so it costs no MP.
  const bool skillMessages = item.ItemType == TItemType::SkillItem && item.ShowSkillMessage;
  if (!skillMessages) {
    Line(0, user.GetName() + "  " + item.Name + Word(bwUsesItem));
    MessageLine = 1;
  }
  switch (item.ItemType) {
    case TItemType::SkillItem:
      // Stored on the action so that later steps which read the action see the item's skill.
      user.Action.SkillId = item.SkillID;
      if (skillMessages) Skill(user, item.SkillID, true);
      else SkillEffect(user, item.SkillID);
      break;
    case TItemType::Medicine:
      parts_.System.PlaySound(TSystemSound::Item);
      stage_.Wait(20, 60);
      ForTargets(user.Action, [&](TLcfgUnitItem& target) { Medicine(item, target); });
      break;
    case TItemType::SwitchItem:
      parts_.System.PlaySound(TSystemSound::Item);
      parts_.System.SetSwitch(item.SwitchID, true);
      stage_.Wait(20, 60);
      break;
    default: break;
  }
}

void TLcfBattleActions::Medicine(const TLcfItemItem& item, TLcfgUnitItem& target) {
  ClearResultLines();
  // Items for the dead only skip living targets; items the target may not use do nothing.
  if (item.DeadOnly && target.Hp > 0) return;
  if (!item.MayBeUsedBy(target.ID)) return;
  const bool wasDead = target.Hp == 0;
  // The HP amount is computed once and used both for healing and for revival.
  const int64_t hp = int64_t{target.MaxHp()} * item.HpPercent / 100 + item.HpPoints;
  // Heal refuses a dead target, so only a cure of a condition below can bring one back.
  if (item.HpPercent > 0 || item.HpPoints > 0) Heal(target, static_cast<int>(hp), 100);
  if (item.MpPercent > 0 || item.MpPoints > 0)
    Raise(target, TUnitParam::MaxMp, 100, static_cast<int>(int64_t{target.MaxMp()} * item.MpPercent / 100 + item.MpPoints));
  for (size_t i = 0; i < item.Conditions.size(); ++i)
    if (item.Conditions[i] == 1 && Db().Conditions.Find(static_cast<int32_t>(i + 1)))
      Cure(target, static_cast<int>(i + 1), 100);
  // A target that came back gets the item's HP amount less one, never negative.
  if (wasDead && target.Hp > 0) target.HealHp(static_cast<int>(std::max<int64_t>(0, hp - 1)));
}

// Outcome steps -------------------------------------------------------------------------------------------

bool TLcfBattleActions::Damage(TLcfgUnitItem& target, int n, int recoverTenths, int chance) {
  Random& rng = Rng();
  // A failed chance roll shows nothing and returns false.
  if (rng.Next(100) >= chance) return false;
  ClearResultLines();
  // A defender takes half, or a quarter under StrongDefense: 100 becomes 50 or 25.
  if (Defending(target)) n = target.StrongDefense() ? n / 4 : n / 2;
  // A damage below zero would heal: it shows and does nothing.
  const int d = std::clamp(n, 0, kMaxShown);
  const std::string name = target.GetName();
  if (target.IsMonster()) {
    const std::string line = d < 1 ? name + Word(bwMonsterNoDamage) : name + "  " + Number(d) + Word(bwMonsterDamage);
    stage_.Wait(4, 4);
    Line(MessageLine, line);
    parts_.System.PlaySound(TSystemSound::EnemyDamage);
    static_cast<TLcfgMonsterItem&>(target).StartBlink(20);
  } else {
    const std::string line = d < 1 ? name + Word(bwActorNoDamage) : name + "  " + Number(d) + Word(bwActorDamage);
    stage_.Wait(4, 4);
    Line(MessageLine, line);
    parts_.System.PlaySound(TSystemSound::ActorDamage);
    // The screen shakes only when an actor actually loses HP.
    if (d > 0) parts_.Screen.SetShake(3, 5, 8);
  }
  stage_.Wait(20, 40);
  target.DamageHp(d, true);
  // The death message, or any recovery from the hit, goes on the line below the damage line.
  if (target.Hp == 0) DeathMessage(target, MessageLine + 1);
  else if (rng.Next(10) < recoverTenths) RecoverOnHit(target, MessageLine + 1);
  stage_.Wait(0, 20);
  return true;
}

bool TLcfBattleActions::Heal(TLcfgUnitItem& target, int n, int chance) {
  if (Rng().Next(100) >= chance) return false;
  const int amount = std::min(kMaxShown, n);
  // Fails on a dead target or a zero amount, so the caller's failure line can show. The line shows
  // the HP that HealHp actually restored.
  if (target.Hp == 0 || amount == 0) return false;
  ClearResultLines();
  const int h = target.HealHp(amount);
  stage_.Wait(4, 4);
  Line(MessageLine, target.GetName() + "  " + Word(bwHpWord) + "- " + Number(h) + Word(bwRecovered));
  stage_.Wait(20, 60);
  return true;
}

bool TLcfBattleActions::Raise(TLcfgUnitItem& target, TUnitParam which, int chance, int n) {
  if (Rng().Next(100) >= chance) return false;
  const int v = std::min(kMaxShown, n);
  const bool mp = which == TUnitParam::MaxMp;
  // An MP gain counts as taken even when it adds nothing; a parameter raise that changes nothing
  // fails.
  const int change = mp ? target.GainMp(v) : target.RaiseParameter(which, v);
  if (!mp && change == 0) return false;
  ClearResultLines();
  stage_.Wait(4, 4);
  Line(MessageLine, target.GetName() + "  " + Word(WordOf(which)) + "- " + Number(change) +
                        Word(mp ? bwRecovered : bwRaised));
  stage_.Wait(20, 60);
  return true;
}

bool TLcfBattleActions::Lower(TLcfgUnitItem& target, TUnitParam which, int chance, int n) {
  if (Rng().Next(100) >= chance) return false;
  const int v = std::min(kMaxShown, n);
  // Unlike Raise, a zero change fails for MP too.
  const int change = which == TUnitParam::MaxMp ? target.LoseMp(v) : target.LowerParameter(which, v);
  if (change == 0) return false;
  ClearResultLines();
  stage_.Wait(4, 4);
  Line(MessageLine, target.GetName() + "  " + Word(WordOf(which)) + "- " + Number(change) + Word(bwLowered));
  stage_.Wait(20, 60);
  return true;
}

bool TLcfBattleActions::AbsorbHp(TLcfgUnitItem& user, TLcfgUnitItem& target, int chance, int n) {
  if (Rng().Next(100) >= chance) return false;
  if (Defending(target)) n = target.StrongDefense() ? n / 4 : n / 2;
  // Never drains more HP than the target has: target HP 30 and n 100 drain 30, and the user gains
  // 30.
  const int d = std::min(target.Hp, std::min(kMaxShown, n));
  if (d <= 0) return false;
  ClearResultLines();
  stage_.Wait(4, 4);
  Line(MessageLine, target.GetName() + "  " + Word(bwHpWord) + " ?" + Number(d) +
                        Word(target.IsMonster() ? bwMonsterDrained : bwActorDrained));
  stage_.Wait(20, 40);
  target.DamageHp(d, true);
  user.HealHp(d);
  if (target.Hp == 0) DeathMessage(target, MessageLine + 1);
  stage_.Wait(0, 20);
  return true;
}

bool TLcfBattleActions::AbsorbMp(TLcfgUnitItem& user, TLcfgUnitItem& target, int chance, int n) {
  if (Rng().Next(100) >= chance) return false;
  // Drains no more MP than the target holds; the target loses it before the user gains it.
  const int d = std::min(target.Mp, std::min(kMaxShown, n));
  if (d <= 0) return false;
  target.LoseMp(d);
  user.GainMp(d);
  ClearResultLines();
  stage_.Wait(4, 4);
  Line(MessageLine, target.GetName() + "  " + Word(bwMpWord) + " ?" + Number(d) +
                        Word(target.IsMonster() ? bwMonsterDrained : bwActorDrained));
  stage_.Wait(20, 60);
  return true;
}

bool TLcfBattleActions::Inflict(TLcfgUnitItem& target, int condition, int chance) {
  const TLcfStatusItem& c = Db().Conditions.Get(condition);
  const std::string name = target.GetName();
  // A condition already held counts as success, so a skill does not show its failure line for it.
  if (target.HasCondition(condition)) {
    if (!c.AlreadyMessage.empty()) {
      ClearResultLines();
      stage_.Wait(4, 4);
      Line(MessageLine, name + c.AlreadyMessage);
      stage_.Wait(20, 60);
    }
    return true;
  }
  // Effective chance is the chance times the rank's percent, then less the guard: 80 with ChanceOf
  // 50 gives 40, and guard 25 turns that into 30%.
  const int64_t scaled = int64_t{chance} * c.ChanceOf(target.ConditionRank(condition)) / 100;
  const int guard = target.ConditionGuard(condition);
  if (Rng().Next(100) >= scaled * (100 - guard) / 100) return false;
  target.AddCondition(condition);
  // AddCondition may not stick; that counts as failure.
  if (!target.HasCondition(condition)) return false;
  ClearResultLines();
  // A condition that leaves the target at 0 HP shows the death message in place of the condition's
  // own message.
  if (target.Hp == 0) DeathMessage(target, MessageLine);
  stage_.Wait(4, 4);
  if (target.Hp > 0) {
    Line(MessageLine, name + (target.IsMonster() ? c.MonsterMessage : c.ActorMessage));
    stage_.Wait(20, 60);
  }
  return true;
}

bool TLcfBattleActions::Cure(TLcfgUnitItem& target, int condition, int chance) {
  if (Rng().Next(100) >= chance || !target.HasCondition(condition)) return false;
  target.RemoveCondition(condition);
  ClearResultLines();
  stage_.Wait(4, 4);
  Line(MessageLine, target.GetName() + Db().Conditions.Get(condition).RecoveryMessage);
  stage_.Wait(20, 60);
  return true;
}

bool TLcfBattleActions::Weaken(TLcfgUnitItem& target, int attribute, int chance) {
  if (Rng().Next(100) >= chance || !target.WeakenAttribute(attribute)) return false;
  ClearResultLines();
  stage_.Wait(4, 4);
  Line(MessageLine, target.GetName() + "--" + Db().Attributes.Get(attribute).Name + Word(bwAttributeWeakened));
  stage_.Wait(20, 60);
  return true;
}

bool TLcfBattleActions::Strengthen(TLcfgUnitItem& target, int attribute, int chance) {
  if (Rng().Next(100) >= chance || !target.StrengthenAttribute(attribute)) return false;
  ClearResultLines();
  stage_.Wait(4, 4);
  Line(MessageLine, target.GetName() + "--" + Db().Attributes.Get(attribute).Name + Word(bwAttributeStrengthened));
  stage_.Wait(20, 60);
  return true;
}

void TLcfBattleActions::Miss(TLcfgUnitItem& target) {
  ClearResultLines();
  stage_.Wait(4, 4);
  Line(MessageLine, target.GetName() + Word(bwEvaded));
  parts_.System.PlaySound(TSystemSound::Evasion);
  stage_.Wait(20, 60);
}

void TLcfBattleActions::DeathMessage(TLcfgUnitItem& target, int line) {
  const TLcfStatusItem* death = Db().Conditions.Find(TLcfgUnitItem::kDeath);
  // Without a death condition in the database, the line shows the name alone.
  const std::string message = death ? (target.IsMonster() ? death->MonsterMessage : death->ActorMessage) : "";
  Line(line, target.GetName() + message);
  if (target.IsMonster()) {
    parts_.System.PlaySound(TSystemSound::EnemyDeath);
    static_cast<TLcfgMonsterItem&>(target).StartCollapse();
  }
  // The wait gives a monster's collapse time to play out.
  stage_.Wait(36, 40);
}

void TLcfBattleActions::RecoverOnHit(TLcfgUnitItem& target, int fromLine) {
  // Each held condition rolls its own RecoverOnHit percent. Every recovery clears from fromLine,
  // clamped to the stage, before its line is written.
  for (int id : target.HeldConditions()) {
    const TLcfStatusItem& c = Db().Conditions.Get(id);
    if (Rng().Next(100) >= c.RecoverOnHit) continue;
    target.RemoveCondition(id);
    stage_.ClearLines(std::min(fromLine, TBattleStage::kLines - 1));
    stage_.Wait(4, 4);
    Line(fromLine, target.GetName() + c.RecoveryMessage);
    stage_.Wait(20, 40);
  }
}

}  // namespace kestel
