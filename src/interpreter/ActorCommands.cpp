// Actor commands and their target loop.
#include "interpreter/ActorCommands.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "battlers/BattlerValues.h"
#include "battlers/LGD_PartyInfo.h"
#include "battlers/LGD_Player.h"
#include "game/LGD_System.h"
#include "interpreter/ScriptContext.h"
#include "interpreter/StateCommands.h"
#include "presentation/MessagePool.h"
#include "world/LGD_Party.h"

namespace kestel {
namespace actor {

namespace {

enum TActorScope : int32_t { asParty = 0, asActor = 1, asActorInVariable = 2 };
// Parameter 2 of most target commands: raise or learn or equip or inflict (0), the opposite (1).
enum TWay : int32_t { wyUp = 0, wyDown = 1 };
constexpr int kAllSlots = 5;
// Damage: the defense and intelligence factors are counted in these parts.
constexpr int kDefenseParts = 400, kIntelligenceParts = 800;

TLcfgPlayer& Actors(const TCommandStep& step) { return step.Game.Battlers.Actors(); }
int32_t Param(const TCommandStep& step, int i) { return step.Line.Param(i); }

// The amount signed by the direction: negative means down. Other directions answer nothing.
std::optional<int64_t> SignedAmount(const TCommandStep& step, int kindParam) {
  const int64_t amount = SourceValue(step, kindParam);
  switch (Param(step, 2)) {
    case wyUp: return amount;
    case wyDown: return -amount;
    default: return std::nullopt;
  }
}

// A negative amount turns an addition into a subtraction, so that experience and level always
// move together (a raw negative gain would lower the experience below the level's).
void Experience(const TCommandStep& step, TLcfgPlayerItem& actor) {
  const std::optional<int64_t> n = SignedAmount(step, 3);
  if (!n) return;
  if (*n < 0) return actor.LoseExp(ClampTo(-*n));
  std::vector<std::string> lines;
  actor.GainExp(ClampTo(*n), Param(step, 5) ? &lines : nullptr);
  for (std::string& line : lines) step.Game.Pool.Add(std::move(line));
}

void Level(const TCommandStep& step, TLcfgPlayerItem& actor) {
  const std::optional<int64_t> n = SignedAmount(step, 3);
  if (!n) return;
  if (*n < 0) return actor.LoseLevels(ClampTo(-*n));
  std::vector<std::string> lines;
  actor.GainLevels(ClampTo(*n), Param(step, 5) ? &lines : nullptr);
  for (std::string& line : lines) step.Game.Pool.Add(std::move(line));
}

void Parameters(const TCommandStep& step, TLcfgPlayerItem& actor) {
  if (const std::optional<int64_t> n = SignedAmount(step, 4))
    actor.ChangeBonus(static_cast<TUnitParam>(Param(step, 3)), ClampTo(*n));
}

void Skills(const TCommandStep& step, TLcfgPlayerItem& actor) {
  const int32_t skill = SourceValue(step, 3);
  switch (Param(step, 2)) {
    case wyUp: actor.LearnSkill(skill); break;
    case wyDown: actor.ForgetSkill(skill); break;
    default: break;
  }
}

// The slot an item goes into: its own, or the second hand for a second weapon that fits there.
// -1 for an item that is not worn.
int SlotFor(const TLcfgPlayerItem& actor, const TLcfItemItem& item, const TLcfGameDatabase& db) {
  if (!item.IsWeapon() && !item.IsArmour()) return -1;
  const int own = static_cast<int>(item.ItemType) - static_cast<int>(TItemType::Weapon);
  if (!item.IsWeapon() || !actor.HasTwoWeapons()) return own;
  const int firstHand = actor.EquipmentAt(static_cast<int>(TEquipSlot::Weapon));
  if (firstHand == 0 || actor.EquipmentAt(static_cast<int>(TEquipSlot::Shield)) != 0) return own;
  const TLcfItemItem* held = db.Items.Find(firstHand);
  if (item.IsTwoHanded() || (held && held->IsTwoHanded())) return own;
  return static_cast<int>(TEquipSlot::Shield);
}

void Equipment(const TCommandStep& step, TLcfgPlayerItem& actor) {
  switch (Param(step, 2)) {
    case wyUp: {
      const int32_t id = SourceValue(step, 3);
      const TLcfGameDatabase& db = step.Game.Battlers.Database();
      const TLcfItemItem* item = db.Items.Find(id);
      if (!item) return;
      if (const int slot = SlotFor(actor, *item, db); slot >= 0) actor.Equip(slot, id);
      return;
    }
    case wyDown: {
      const int32_t slot = Param(step, 3);
      if (slot != kAllSlots) return actor.Unequip(slot);
      for (int s = 0; s < TLcfgPlayerItem::kSlots; ++s) actor.Unequip(s);
      return;
    }
    default: return;
  }
}

// Raising leaves the dead alone and never goes below 1; lowering to 0 kills with parameter 5
// set and leaves 1 HP without it.
void Hp(const TCommandStep& step, TLcfgPlayerItem& actor) {
  const int32_t amount = SourceValue(step, 3);
  switch (Param(step, 2)) {
    case wyUp: actor.HealHp(amount); break;
    case wyDown: actor.DamageHp(amount, Param(step, 5) != 0); break;
    default: break;
  }
}

void Mp(const TCommandStep& step, TLcfgPlayerItem& actor) {
  const int32_t amount = SourceValue(step, 3);
  switch (Param(step, 2)) {
    case wyUp: actor.GainMp(amount); break;
    case wyDown: actor.LoseMp(amount); break;
    default: break;
  }
}

void Condition(const TCommandStep& step, TLcfgPlayerItem& actor) {
  switch (Param(step, 2)) {
    case wyUp: actor.AddCondition(Param(step, 3)); break;
    case wyDown: actor.RemoveCondition(Param(step, 3)); break;
    default: break;
  }
}

void Recovery(const TCommandStep&, TLcfgPlayerItem& actor) { actor.FullRecovery(); }

// base - defense factor x defense / 400 - intelligence factor x intelligence / 800, at least
// 0, then spread by the variance (tenths); the result may be stored, and it is dealt as a
// blow that can kill.
void Damage(const TCommandStep& step, TLcfgPlayerItem& actor) {
  int64_t damage = Param(step, 2);
  damage -= int64_t{Param(step, 3)} * actor.Defense() / kDefenseParts;
  damage -= int64_t{Param(step, 4)} * actor.Intelligence() / kIntelligenceParts;
  damage = std::max<int64_t>(damage, 0);
  if (const int32_t variance = Param(step, 5); variance > 0) {
    const int64_t c = std::clamp<int64_t>(damage * variance / 10, 1, INT32_MAX - 1);
    damage += step.Game.Rng.Next(static_cast<int32_t>(c + 1)) - c / 2;
    // A variance beyond the editor's 10 could spread below zero and heal.
    damage = std::max<int64_t>(damage, 0);
  }
  const int32_t dealt = ClampTo(damage);
  if (Param(step, 6) != 0) step.Game.System.SetVariable(Param(step, 7), dealt);
  actor.DamageHp(dealt, true);
}

using TActorEffect = void (*)(const TCommandStep&, TLcfgPlayerItem&);

struct TEffectRow {
  EventCode Code;
  TActorEffect Effect;
};

constexpr TEffectRow kEffects[] = {
    {EventCode::ChangeExperience, Experience},
    {EventCode::ChangeLevel, Level},
    {EventCode::ChangeParameters, Parameters},
    {EventCode::ChangeSkills, Skills},
    {EventCode::ChangeEquipment, Equipment},
    {EventCode::ChangeHp, Hp},
    {EventCode::ChangeMp, Mp},
    {EventCode::ChangeCondition, Condition},
    {EventCode::FullRecovery, Recovery},
    {EventCode::Damage, Damage},
};

TActorEffect EffectOf(int32_t code) {
  for (const TEffectRow& row : kEffects)
    if (CodeNumber(row.Code) == code) return row.Effect;
  return nullptr;
}

// The actors a target command works on; one actor need not be in the party.
std::vector<TLcfgPlayerItem*> Targets(const TCommandStep& step) {
  std::vector<TLcfgPlayerItem*> targets;
  switch (Param(step, 0)) {
    case asParty: {
      const TLcfgPartyInfo& party = step.Game.Party;
      for (int i = 0; i < party.MemberCount(); ++i)
        if (TLcfgPlayerItem* member = party.MemberAt(i)) targets.push_back(member);
      break;
    }
    case asActor: targets.push_back(&Actors(step).Get(Param(step, 1))); break;
    case asActorInVariable: targets.push_back(&Actors(step).Get(step.Game.System.Variable(Param(step, 1)))); break;
    default: break;
  }
  return targets;
}

}  // namespace

void ForEachTarget(const TCommandStep& step) {
  const TActorEffect effect = EffectOf(step.Line.Code);
  if (!effect) return;
  for (TLcfgPlayerItem* actor : Targets(step)) effect(step, *actor);
  CheckAllDeadOnField(step);
}

void ChangeName(const TCommandStep& step) { Actors(step).Get(Param(step, 0)).SetName(step.Line.Text); }

void ChangeTitle(const TCommandStep& step) { Actors(step).Get(Param(step, 0)).SetTitle(step.Line.Text); }

void ChangeGraphic(const TCommandStep& step) {
  Actors(step).Get(Param(step, 0)).SetCharset(step.Line.Text, Param(step, 1), Param(step, 2) != 0);
  if (step.Game.Player) step.Game.Player->RefreshGraphic();
}

void ChangeFace(const TCommandStep& step) {
  const int32_t id = Param(step, 0);
  Actors(step).Get(id).SetFace(step.Line.Text, Param(step, 1));
  TLcfgPartyInfo& party = step.Game.Party;
  if (const int position = party.PositionOf(id); position >= 0) party.RefreshFace(position);
}

}  // namespace actor
}  // namespace kestel
