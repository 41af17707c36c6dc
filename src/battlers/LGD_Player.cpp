/*
 * Keeps each actor's saved state on top of its database record: level, experience, stat bonuses,
 * skills, equipment, HP and MP, and overrides of name, title, charset and face. It answers the
 * battler rules from both. An override holds kUseDatabase or an empty file while it equals the
 * record, so the getters fall back to the database. Equipment changes move items through the
 * party's inventory. ChooseAction scores known skills and plain attacks for an actor the computer
 * controls. TLcfgPlayer holds one item per database actor and creates any that are missing with
 * new-game values after a reset or a load.
 */
#include "battlers/LGD_Player.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "battlers/BattlerValues.h"
#include "battlers/LGD_PartyInfo.h"

namespace kestel {

// Raw 16-bit lists are written as the file stores them.
static_assert(std::endian::native == std::endian::little);

namespace {

using P = TLcfgPlayerItem;

// The experience total past which a level is out of reach.
constexpr int kExpCeiling = 1000000;

// Bonuses in the order of TUnitParam.
constexpr int32_t P::*kBonuses[] = {&P::MaxHpBonus,   &P::MaxMpBonus,        &P::AttackBonus,
                                    &P::DefenseBonus, &P::IntelligenceBonus, &P::AgilityBonus};
// Equipment parameters of an item in the order of TUnitParam from attack on.
constexpr int32_t TLcfItemItem::*kItemParams[] = {&TLcfItemItem::Attack, &TLcfItemItem::Defense,
                                                  &TLcfItemItem::Intelligence, &TLcfItemItem::Agility};
// The item type each slot takes.
constexpr TItemType kSlotTypes[TLcfgPlayerItem::kSlots] = {TItemType::Weapon, TItemType::Shield,
                                                           TItemType::Armour, TItemType::Helmet,
                                                           TItemType::Accessory};

}  // namespace

using namespace fields;

// Skills and condition turns travel as byte blocks with separate counts, packed by BeforeSave and
// unpacked by AfterLoad. Equipment is stored directly as 16-bit words.
const TFieldRow TLcfgPlayerItem::kRows[] = {
    Text<&P::NameOverride>(1, "NameOverride"),
    Text<&P::TitleOverride>(2, "TitleOverride"),
    Str<&P::CharsetFile>(11, "CharsetFile"),
    Int<&P::CharsetIndex>(12, "CharsetIndex", 0),
    Int<&P::CharsetTranslucent>(13, "CharsetTranslucent", 0),
    Str<&P::FaceFile>(21, "FaceFile"),
    Int<&P::FaceIndex>(22, "FaceIndex", 0),
    AlwaysInt<&P::Level>(31, "Level"),
    AlwaysInt<&P::Exp>(32, "Exp"),
    AlwaysInt<&P::MaxHpBonus>(33, "MaxHpBonus"),
    AlwaysInt<&P::MaxMpBonus>(34, "MaxMpBonus"),
    Int<&P::AttackBonus>(41, "AttackBonus", 0),
    Int<&P::DefenseBonus>(42, "DefenseBonus", 0),
    Int<&P::IntelligenceBonus>(43, "IntelligenceBonus", 0),
    Int<&P::AgilityBonus>(44, "AgilityBonus", 0),
    AlwaysInt<&P::skillCount_>(51, "SkillCount"),
    Block<&P::skillBytes_>(52, "Skills", TFieldHint::Words),
    Raw<&P::Equipment>(61, "Equipment", 0, TFieldHint::Words),
    AlwaysInt<&P::Hp>(71, "Hp"),
    AlwaysInt<&P::Mp>(72, "Mp"),
    Int<&P::conditionCount_>(81, "ConditionCount", 0),
    Block<&P::conditionBytes_>(82, "ConditionTurns", TFieldHint::Words),
};
const TRecordSchema TLcfgPlayerItem::kSchema{"TLcfgPlayerItem", kRows};

// State ------------------------------------------------------------------------------------------

void P::Clear() {
  TCatalogBaseItem::Clear();
  // Level goes back to 1 and the skill list is emptied; values taken from the record are only set
  // by ResetToNewGame.
  ClearUnit();
  Level = 1;
  Exp = 0;
  MaxHpBonus = MaxMpBonus = 0;
  skillCount_ = 0;
  Skills.clear();
}

// The record is looked up by ID on every call, so it always reflects the current database.
const TLcfPlayerItem& P::Record() const { return Db().Actors.Get(ID); }

void P::ResetToNewGame() {
  Clear();
  const TLcfPlayerItem& r = Record();
  NameOverride = TitleOverride = kUseDatabase;
  Level = std::clamp(r.InitialLevel, 1, kLevelLimit);
  // Setting Exp to the starting level's requirement keeps later GainExp and LoseExp consistent
  // with Level. HP and MP start at the curve value without bonuses. Every skill with a learning
  // level at or below the start is learned.
  Exp = ExpForLevel(Level);
  Hp = r.Curve(TCurveRow::MaxHp, Level);
  Mp = r.Curve(TCurveRow::MaxMp, Level);
  for (int i = 0; i < r.Learning.Count(); ++i) {
    const TLcfPlayerLearningItem& l = *r.Learning.Items(i);
    if (l.Level <= Level) LearnSkill(l.SkillID);
  }
  // Worn from the start without touching the inventory or the two-handed rule.
  for (int slot = 0; slot < kSlots; ++slot)
    Equipment[slot] = CanEquip(slot, r.InitialEquipment[slot]) ? r.InitialEquipment[slot] : 0;
}

void P::AfterLoad() {
  // Saved skills are sorted, made unique and stripped of 0, so {7, 0, 3, 7} becomes {3, 7};
  // LearnSkill's binary search depends on this order.
  Skills = BytesToWords(skillBytes_);
  std::sort(Skills.begin(), Skills.end());
  Skills.erase(std::unique(Skills.begin(), Skills.end()), Skills.end());
  std::erase(Skills, 0);
  conditionTurns_ = BytesToWords(conditionBytes_);
  skillBytes_.clear();
  conditionBytes_.clear();
  // A damaged save must not put the level where the curve cannot be evaluated cheaply.
  Level = std::clamp(Level, 1, kLevelLimit);
  // HP and MP are only kept from going negative here, not cut to their maxima.
  Exp = std::clamp(Exp, 0, kMaxExp);
  for (auto bonus : kBonuses) this->*bonus = std::clamp(this->*bonus, -kMaxBonus, kMaxBonus);
  Hp = std::max(Hp, 0);
  Mp = std::max(Mp, 0);
}

void P::BeforeSave() {
  // Counts are taken from the live vectors just before packing, so they match their blocks.
  skillCount_ = static_cast<int32_t>(Skills.size());
  skillBytes_ = WordsToBytes(Skills);
  conditionCount_ = static_cast<int32_t>(conditionTurns_.size());
  conditionBytes_ = WordsToBytes(conditionTurns_);
}

// Identity and looks -----------------------------------------------------------------------------

std::string P::GetName() const { return NameOverride == kUseDatabase ? Record().Name : NameOverride; }

// Giving the record's own name clears the override, so a later change in the database shows
// through. SetTitle works the same way.
void P::SetName(const std::string& name) { NameOverride = name == Record().Name ? kUseDatabase : name; }

std::string P::GetTitle() const { return TitleOverride == kUseDatabase ? Record().Title : TitleOverride; }

void P::SetTitle(const std::string& title) { TitleOverride = title == Record().Title ? kUseDatabase : title; }

TCharsetRef P::GetCharset() const {
  // An empty CharsetFile means no override: the record's file, index and transparency flag are
  // used together.
  if (CharsetFile.empty()) {
    const TLcfPlayerItem& r = Record();
    return {r.CharSetName, r.CharSetIndex, r.CharSetTransparent != 0};
  }
  return {CharsetFile, CharsetIndex, CharsetTranslucent != 0};
}

void P::SetCharset(const std::string& file, int index, bool translucent) {
  const TLcfPlayerItem& r = Record();
  // Setting exactly the record's charset clears all three override fields. Any other choice is
  // stored in full, with translucency saved as kTranslucent.
  if (file == r.CharSetName && index == r.CharSetIndex && translucent == (r.CharSetTransparent != 0)) {
    CharsetFile.clear();
    CharsetIndex = 0;
    CharsetTranslucent = 0;
    return;
  }
  CharsetFile = file;
  CharsetIndex = index;
  CharsetTranslucent = translucent ? kTranslucent : 0;
}

TFaceRef P::GetFace() const {
  if (FaceFile.empty()) return {Record().FaceName, Record().FaceIndex};
  return {FaceFile, FaceIndex};
}

void P::SetFace(const std::string& file, int index) {
  const TLcfPlayerItem& r = Record();
  // Like the charset, setting the record's own face clears the override.
  if (file == r.FaceName && index == r.FaceIndex) {
    FaceFile.clear();
    FaceIndex = 0;
    return;
  }
  FaceFile = file;
  FaceIndex = index;
}

std::string P::SkillCommandName() const {
  const TLcfPlayerItem& r = Record();
  // Actors without their own skill command fall back to a shared vocabulary entry.
  return r.OwnSkillCommand ? r.SkillCommandName : Db().Vocabulary.Text(107);
}

// Experience and level ---------------------------------------------------------------------------

int P::ExpForLevel(int level) const {
  // Level 1 needs no experience, and a level past kLevelLimit returns kExpCeiling.
  if (level <= 1) return 0;
  if (level > kLevelLimit) return kExpCeiling;
  const TLcfPlayerItem& r = Record();
  // The factor's decay depends on the target level, so each level is evaluated on its own.
  // The bounds keep a damaged curve finite; real curves pass the ceiling long before them.
  constexpr double kBound = 1e15;
  int64_t sum = 0;
  double e = r.ExpBase;
  double f = 1.5 + r.ExpInflation * 0.01;
  // Each step adds the correction plus the truncated term, grows the term by f, and shrinks f's
  // excess over 1 by level × 0.002 + 0.8. With base 30 and inflation 20, f starts at 1.7; for
  // level 3 the terms are 30 and then 51, so the requirement is 81 plus twice the correction.
  for (int i = 1; i < level; ++i) {
    sum += r.ExpCorrection + static_cast<int64_t>(std::trunc(e));
    e = std::clamp(e * f, -kBound, kBound);
    f = std::clamp((level * 0.002 + 0.8) * (f - 1) + 1, -kBound, kBound);
    // Once the running sum passes kMaxExp the level counts as out of reach, and no further terms
    // are added.
    if (sum > kMaxExp) return kExpCeiling;
  }
  return ClampTo(sum);
}

int P::MaxLevel() const {
  // Searches down from the record's maximum, capped at kLevelLimit, for the highest level whose
  // requirement fits within kMaxExp.
  for (int level = std::min(Record().MaxLevel, kLevelLimit); level >= 1; --level)
    if (ExpForLevel(level) <= kMaxExp) return level;
  return 1;
}

void P::GainExp(int n, std::vector<std::string>* messages) {
  // Experience is clamped first, then the level rises one step at a time, so a large gain can
  // cross several levels. Messages are one level-up line with the level between \x01 markers, one
  // line per new skill, then an empty line.
  Exp = ClampTo(int64_t{Exp} + n, 0, kMaxExp);
  const int old = Level;
  const int max = MaxLevel();
  while (Level < max && Exp >= ExpForLevel(Level + 1)) ++Level;
  if (Level > old) {
    const TLcfVocabulary& words = Db().Vocabulary;
    if (messages)
      messages->push_back(GetName() + "  " + words.Text(123) + "\x01" + std::to_string(Level) + "\x01" +
                          words.Text(36));
    const TLcfPlayerLearning& learning = Record().Learning;
    for (int i = 0; i < learning.Count(); ++i) {
      const TLcfPlayerLearningItem& l = *learning.Items(i);
      // Only learning levels in (old, new] are taught: going from 3 to 5 teaches the skills of
      // levels 4 and 5.
      if (l.Level <= old || l.Level > Level) continue;
      LearnSkill(l.SkillID);
      if (messages) messages->push_back(Db().Skills.Get(l.SkillID).Name + words.Text(37));
    }
    if (messages) messages->push_back("");
  }
  CutToMaxima();
}

void P::LoseExp(int n) {
  Exp = ClampTo(int64_t{Exp} - n, 0, kMaxExp);
  while (Level > 1 && Exp < ExpForLevel(Level)) --Level;
  CutToMaxima();
}

void P::GainLevels(int n, std::vector<std::string>* messages) {
  // The target is capped one level above kLevelLimit, whose requirement is kExpCeiling. The
  // difference in experience is what gets passed: from level 5 with 120 Exp, reaching level 7 that
  // needs 200 adds 80.
  const int target = ClampTo(int64_t{Level} + n, INT_MIN, kLevelLimit + 1);
  GainExp(ClampTo(int64_t{ExpForLevel(target)} - Exp), messages);
}

void P::LoseLevels(int n) {
  // A target of 1 or below has requirement 0, so every point of experience is taken.
  const int target = ClampTo(int64_t{Level} - n);
  LoseExp(ClampTo(int64_t{Exp} - ExpForLevel(target)));
}

void P::ChangeBonus(TUnitParam which, int n) {
  const int i = static_cast<int>(which);
  // A parameter outside the bonus table changes nothing, but CutToMaxima still runs.
  if (i >= 0 && i < static_cast<int>(std::size(kBonuses))) {
    int32_t& bonus = this->*kBonuses[i];
    bonus = ClampTo(int64_t{bonus} + n, -kMaxBonus, kMaxBonus);
  }
  CutToMaxima();
}

int P::Bonus(TUnitParam which) const {
  const int i = static_cast<int>(which);
  return i >= 0 && i < static_cast<int>(std::size(kBonuses)) ? this->*kBonuses[i] : 0;
}

// Skills -----------------------------------------------------------------------------------------

void P::LearnSkill(int id) {
  // Keeps Skills ascending and free of repeats; IDs outside 1..65535 are ignored.
  if (id < 1 || id > 0xFFFF) return;
  auto it = std::lower_bound(Skills.begin(), Skills.end(), id);
  if (it == Skills.end() || *it != id) Skills.insert(it, static_cast<uint16_t>(id));
}

void P::ForgetSkill(int id) {
  auto it = std::find(Skills.begin(), Skills.end(), id);
  if (it != Skills.end()) Skills.erase(it);
}

bool P::KnowsSkill(int id) const { return std::find(Skills.begin(), Skills.end(), id) != Skills.end(); }

int P::SkillAt(int i) const { return i >= 0 && i < SkillCount() ? Skills[i] : 0; }

// Equipment --------------------------------------------------------------------------------------

int P::EquipmentAt(int slot) const { return slot >= 0 && slot < kSlots ? Equipment[slot] : 0; }

const TLcfItemItem* P::ItemIn(int slot) const {
  const int id = EquipmentAt(slot);
  // An ID the database does not know reads as an empty slot.
  return id == 0 ? nullptr : Db().Items.Find(id);
}

template <class F>
void P::ForWeapons(F f) const {
  // Only slots 0 and 1 are checked for weapons.
  for (int slot = 0; slot < 2; ++slot)
    if (const TLcfItemItem* item = ItemIn(slot); item && item->IsWeapon()) f(*item);
}

template <class F>
void P::ForArmour(F f) const {
  for (int slot = 0; slot < kSlots; ++slot)
    if (const TLcfItemItem* item = ItemIn(slot); item && item->IsArmour()) f(*item);
}

bool P::Fits(int slot, const TLcfItemItem& item) const {
  // The item must be allowed for this actor. A slot number outside the table accepts any allowed
  // item. The shield slot also takes a weapon when the actor has two weapons.
  if (!item.MayBeUsedBy(ID)) return false;
  if (slot < 0 || slot >= kSlots) return true;
  if (item.ItemType == kSlotTypes[slot]) return true;
  return slot == static_cast<int>(TEquipSlot::Shield) && item.IsWeapon() && HasTwoWeapons();
}

bool P::CanEquip(int slot, int itemId) const {
  // 0 (an empty slot) fits anywhere; an unknown or out-of-range ID never does.
  if (itemId == 0) return true;
  const TLcfItemItem* item = itemId > 0 && itemId <= 0xFFFF ? Db().Items.Find(itemId) : nullptr;
  return item && Fits(slot, *item);
}

void P::ApplyTwoHanded(int slot, bool toInventory) {
  // After slot 0 or 1 changes, if both hands hold items and either is two-handed, the other hand
  // is emptied. A two-handed sword put in slot 0 beside a shield sends the shield to the inventory
  // when toInventory is set.
  if (slot != 0 && slot != 1) return;
  if (Equipment[0] == 0 || Equipment[1] == 0) return;
  const TLcfItemItem* a = ItemIn(0);
  const TLcfItemItem* b = ItemIn(1);
  if (!(a && a->IsTwoHanded()) && !(b && b->IsTwoHanded())) return;
  uint16_t& other = Equipment[1 - slot];
  if (toInventory) World().Party().GainItem(other, 1);
  other = 0;
}

void P::Equip(int slot, int itemId) {
  if (slot < 0 || slot >= kSlots) return;
  // Items move only when the change is allowed and different. GainItem ignores ID 0 and LoseItem
  // ignores items not carried, so emptying or filling a slot needs no special case. The two-handed
  // rule runs even when nothing changed.
  if (CanEquip(slot, itemId) && Equipment[slot] != itemId) {
    TLcfgPartyInfo& party = World().Party();
    party.GainItem(Equipment[slot], 1);
    Equipment[slot] = static_cast<uint16_t>(itemId);
    party.LoseItem(itemId, 1);
  }
  ApplyTwoHanded(slot, true);
}

void P::SetEquipmentRaw(int slot, int itemId) {
  // Skips CanEquip and the inventory; the two-handed rule empties the other hand without returning
  // its item.
  if (slot < 0 || slot >= kSlots || itemId < 0 || itemId > 0xFFFF) return;
  Equipment[slot] = static_cast<uint16_t>(itemId);
  ApplyTwoHanded(slot, false);
}

int P::EquipCandidateCount(int slot) const {
  const TLcfgPartyInfo& party = World().Party();
  // Starts at 1 for the empty choice, then adds each carried item kind that fits the slot.
  int count = 1;
  for (int i = 0; i < party.ItemKindCount(); ++i)
    if (const TLcfItemItem* item = Db().Items.Find(party.ItemIdAt(i)); item && Fits(slot, *item)) ++count;
  return count;
}

int P::EquipCandidate(int slot, int n) const {
  const TLcfgPartyInfo& party = World().Party();
  // n counts from 0 over the fitting carried items in inventory order; 0 when n runs past them.
  for (int i = 0; i < party.ItemKindCount(); ++i) {
    const TLcfItemItem* item = Db().Items.Find(party.ItemIdAt(i));
    if (!item || !Fits(slot, *item)) continue;
    if (n-- == 0) return item->ID;
  }
  return 0;
}

bool P::IsWearing(int itemId) const {
  return itemId != 0 && std::find(Equipment.begin(), Equipment.end(), itemId) != Equipment.end();
}

int P::WeaponAnimation() const {
  // Slot 0's item comes first; with two weapons, a weapon in slot 1 is next; otherwise the
  // record's unarmed animation.
  if (const TLcfItemItem* w = ItemIn(0)) return w->AnimationID;
  if (HasTwoWeapons())
    if (const TLcfItemItem* w = ItemIn(1); w && w->IsWeapon()) return w->AnimationID;
  return Record().UnarmedAnimation;
}

int P::SecondWeaponAnimation() const {
  // 0 unless the actor has two weapons and slot 0 is filled.
  if (!HasTwoWeapons() || Equipment[0] == 0) return 0;
  const TLcfItemItem* w = ItemIn(1);
  return w ? w->AnimationID : 0;
}

// Battler rules ----------------------------------------------------------------------------------

int P::MaxHp() const {
  // The curve value plus the bonus, summed in 64 bits; maximum HP is at least 1, and MaxMp below
  // is at least 0.
  return ClampTo(int64_t{Record().Curve(TCurveRow::MaxHp, Level)} + MaxHpBonus, 1, kMaxActorParameter);
}

int P::MaxMp() const {
  return ClampTo(int64_t{Record().Curve(TCurveRow::MaxMp, Level)} + MaxMpBonus, 0, kMaxActorParameter);
}

// The curve row, the bonus and each equipped item's matching value are summed in 64 bits and kept
// in 1..kMaxActorParameter. The item lookup is offset from attack, since kItemParams covers attack
// through agility.
int P::ActorParameter(TUnitParam which) const {
  const int i = static_cast<int>(which);
  int64_t value = int64_t{Record().Curve(i, Level)} + Bonus(which);
  for (int slot = 0; slot < kSlots; ++slot)
    if (const TLcfItemItem* item = ItemIn(slot))
      value += item->*kItemParams[i - static_cast<int>(TUnitParam::Attack)];
  return ClampTo(value, 1, kMaxActorParameter);
}

int P::AttributeRank(int attribute) const {
  int rank = Record().AttributeRank(attribute);
  // Armour raises the rank by one step at most, however many pieces carry the attribute, and the
  // result stays in 0..4.
  for (int slot = 0; slot < kSlots; ++slot) {
    if (const TLcfItemItem* item = ItemIn(slot); item && !item->IsWeapon() && item->HasAttribute(attribute)) {
      ++rank;
      break;
    }
  }
  return std::clamp(rank, 0, 4);
}

bool P::AttackHasAttribute(int attribute) const {
  bool has = false;
  ForWeapons([&](const TLcfItemItem& w) { has = has || w.HasAttribute(attribute); });
  return has;
}

int P::AttackConditionChance(int condition) const {
  int chance = 0;
  // The strongest chance among weapons carrying the condition; ConditionGuard does the same over
  // armour.
  ForWeapons([&](const TLcfItemItem& w) {
    if (w.HasCondition(condition)) chance = std::max(chance, w.ConditionChance);
  });
  return chance;
}

int P::ConditionGuard(int condition) const {
  int chance = 0;
  ForArmour([&](const TLcfItemItem& a) {
    if (a.HasCondition(condition)) chance = std::max(chance, a.ConditionChance);
  });
  return chance;
}

double P::CriticalChance() const {
  const TLcfPlayerItem& r = Record();
  // The base chance is 100 divided by the rate when enabled, so a rate of 20 gives 5. The weapon
  // bonus added is the largest among the weapons, or 0 when unarmed.
  double chance = r.CriticalEnabled && r.CriticalRate > 0 ? 100.0 / r.CriticalRate : 0.0;
  bool armed = false;
  int bonus = 0;
  ForWeapons([&](const TLcfItemItem& w) {
    bonus = armed ? std::max(bonus, w.CriticalBonus) : w.CriticalBonus;
    armed = true;
  });
  return chance + bonus;
}

int P::HitRate() const {
  bool armed = false;
  int rate = 0;
  ForWeapons([&](const TLcfItemItem& w) {
    rate = armed ? std::max(rate, w.WeaponHitRate) : w.WeaponHitRate;
    armed = true;
  });
  // The best weapon's rate even when it is below 90; 90 only when unarmed.
  return armed ? rate : 90;
}

bool P::AnyWeaponHas(uint8_t TLcfItemItem::*flag) const {
  bool any = false;
  ForWeapons([&](const TLcfItemItem& w) { any = any || w.*flag != 0; });
  return any;
}

bool P::AnyArmourHas(uint8_t TLcfItemItem::*flag) const {
  bool any = false;
  ForArmour([&](const TLcfItemItem& a) { any = any || a.*flag != 0; });
  return any;
}

bool P::FirstStrike() const { return AnyWeaponHas(&TLcfItemItem::FirstStrike); }
bool P::AttacksTwice() const { return AnyWeaponHas(&TLcfItemItem::AttackTwice); }
bool P::AttacksAll() const { return AnyWeaponHas(&TLcfItemItem::AttackAll); }
bool P::IgnoresEvasion() const { return AnyWeaponHas(&TLcfItemItem::IgnoreEvasion); }
bool P::PreventsCritical() const { return AnyArmourHas(&TLcfItemItem::PreventCritical); }
bool P::RaisesEvasion() const { return AnyArmourHas(&TLcfItemItem::RaiseEvasion); }
bool P::HalvesMpCost() const { return AnyArmourHas(&TLcfItemItem::HalfMpCost); }
bool P::NoTerrainDamage() const { return AnyArmourHas(&TLcfItemItem::NoTerrainDamage); }

int P::AttackMpCost() const {
  int64_t cost = 0;
  // Each weapon's MP cost adds up, so two weapons cost the sum of both.
  ForWeapons([&](const TLcfItemItem& w) { cost += w.WeaponMpCost; });
  return ClampTo(cost);
}

bool P::MayUseItem(int itemId) const {
  if (itemId == 0) return false;
  const TLcfItemItem* item = Db().Items.Find(itemId);
  if (!item) return false;
  // Medicine skips the per-actor check; the party's mode rules decide the rest.
  if (item->ItemType != TItemType::Medicine && !item->MayBeUsedBy(ID)) return false;
  return World().Party().CanUseItem(itemId);
}

// Computer control -------------------------------------------------------------------------------

void P::ChooseAction() {
  // Resetting first means an actor that cannot act keeps no earlier choice. A berserk actor
  // attacks a random monster index, living or not; a confused one attacks a random party position,
  // which may be itself.
  Action.Reset();
  if (!CanAct()) return;  // the reset action is "no action"
  Random& rng = World().Rng();
  const std::vector<TLcfgUnitItem*> monsters = World().Monsters();
  TLcfgPartyInfo& party = World().Party();

  if (IsBerserk()) {
    Action.Kind = TActionKind::Basic;
    Action.BasicType = TBasicAction::Attack;
    Action.TargetKind = TTargetKind::Monster;
    Action.TargetIndex = rng.Next(static_cast<int32_t>(monsters.size()));
    return;
  }
  if (IsConfused()) {
    Action.Kind = TActionKind::Basic;
    Action.BasicType = TBasicAction::Attack;
    Action.TargetKind = TTargetKind::Ally;
    Action.TargetIndex = rng.Next(party.MemberCount());
    return;
  }

  // The first living monster gets a bonus in both the skill and the attack scores.
  const TLcfgUnitItem* firstLiving = nullptr;
  for (const TLcfgUnitItem* m : monsters)
    if (m->IsAlive()) {
      firstLiving = m;
      break;
    }
  std::vector<TLcfgUnitItem*> members;
  for (int i = 0; i < party.MemberCount(); ++i) members.push_back(party.MemberAt(i));
  const double maxMp = MaxMp();

  // Value of a damaging skill on one monster, and of a helping skill on one member.
  auto harm = [&](const TLcfSkillItem& s, const TLcfgUnitItem& t) {
    // The share of the target's HP taken, 1.5 for a kill, less MP cost over four times max MP. For
    // 40 damage on 100 HP, cost 10 and max MP 50: 0.4 − 0.05 = 0.35, or 1.025 on the first living
    // monster.
    if (!t.IsAlive() || !s.AffectsHp) return 0.0;
    double v = static_cast<double>(std::min(SkillEffect(s.ID, t), t.Hp)) / t.Hp;
    if (v == 1.0) v = 1.5;
    if (maxMp > 0) v = std::max(v - s.MpCost / maxMp / 4, 0.0);
    if (&t == firstLiving) v = v * 1.5 + 0.5;
    return v;
  };
  auto help = [&](const TLcfSkillItem& s, const TLcfgUnitItem& t) {
    // Fallen allies count only for skills carrying the death condition. Living ones score the
    // healed share of missing HP, less MP cost over eight times max MP: 30 healing on 60/100 HP
    // scores 0.3 before the cost.
    if (!t.IsAlive()) return s.HasCondition(kDeath) ? 1 + s.BaseValue / 1000.0 : 0.0;
    if (!s.AffectsHp) return 0.0;
    const int max = std::max(1, t.MaxHp());
    double v = static_cast<double>(std::min(SkillEffect(s.ID, t), max - t.Hp)) / max;
    if (maxMp > 0) v = std::max(v - s.MpCost / maxMp / 8, 0.0);
    return v;
  };

  // Every known skill's value, with its value on each target for the choice of one.
  std::vector<double> skillValues(Skills.size(), 0.0);
  std::vector<std::vector<double>> targetValues(Skills.size());
  // Unknown, non-ordinary or unusable skills keep 0. One-target scopes take their best target and
  // group scopes sum all targets; a positive total gains a random 0..0.99.
  for (size_t k = 0; k < Skills.size(); ++k) {
    const TLcfSkillItem* s = Db().Skills.Find(Skills[k]);
    if (!s || s->SkillKind != TSkillKind::Ordinary || !CanUseSkill(s->ID)) continue;
    std::vector<double>& each = targetValues[k];
    double total = 0;
    switch (s->Scope) {
      case TSkillScope::OneEnemy:
      case TSkillScope::AllEnemies:
        for (const TLcfgUnitItem* m : monsters) each.push_back(harm(*s, *m));
        break;
      case TSkillScope::User: each.push_back(help(*s, *this)); break;
      case TSkillScope::OneAlly:
      case TSkillScope::AllAllies:
        for (const TLcfgUnitItem* m : members) each.push_back(help(*s, *m));
        break;
    }
    const bool one = s->Scope == TSkillScope::OneEnemy || s->Scope == TSkillScope::OneAlly;
    for (double v : each) total = one ? std::max(total, v) : total + v;
    if (total > 0) total += rng.Next(100) / 100.0;
    skillValues[k] = total;
  }
  double best = 0;
  for (double v : skillValues) best = std::max(best, v);

  std::vector<double> attackValues;
  double attack = 0;
  // Fallen monsters score 0. Others use the same share, kill and first-living bonuses, then × 1.5
  // plus a random 0..0.99.
  for (const TLcfgUnitItem* m : monsters) {
    double v = 0;
    if (m->IsAlive()) {
      v = static_cast<double>(std::min(AttackDamage(*m), m->Hp)) / m->Hp;
      if (v == 1.0) v = 1.5;
      if (m == firstLiving) v = v * 1.5 + 0.5;
      if (v > 0) v = rng.Next(100) / 100.0 + v * 1.5;
    }
    attackValues.push_back(v);
    attack = std::max(attack, v);
  }

  // The first of the largest values above 0; the first target when none is.
  auto bestTarget = [](const std::vector<double>& values) {
    // Only a value above 0 can win, so with no positive value the answer is index 0.
    int index = 0;
    double top = 0;
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i] > top) top = values[i], index = static_cast<int>(i);
    return index;
  };

  // A skill wins only when strictly better than the best attack, so ties go to the attack, and the
  // first skill holding the best value is used. A self-targeted skill aims at the actor's own
  // party position, or 0 when it has none.
  if (attack < best) {
    const size_t k = std::find(skillValues.begin(), skillValues.end(), best) - skillValues.begin();
    const TLcfSkillItem& s = Db().Skills.Get(Skills[k]);
    Action.Kind = TActionKind::Skill;
    Action.SkillId = s.ID;
    switch (s.Scope) {
      case TSkillScope::OneEnemy:
        Action.TargetKind = TTargetKind::Monster;
        Action.TargetIndex = bestTarget(targetValues[k]);
        break;
      case TSkillScope::AllEnemies: Action.TargetKind = TTargetKind::AllMonsters; break;
      case TSkillScope::User:
        Action.TargetKind = TTargetKind::Ally;
        Action.TargetIndex = std::max(0, party.PositionOf(ID));
        break;
      case TSkillScope::OneAlly:
        Action.TargetKind = TTargetKind::Ally;
        Action.TargetIndex = bestTarget(targetValues[k]);
        break;
      case TSkillScope::AllAllies: Action.TargetKind = TTargetKind::AllAllies; break;
    }
    return;
  }
  Action.Kind = TActionKind::Basic;
  Action.BasicType = TBasicAction::Attack;
  // Weapons that hit every monster target them all; otherwise the monster with the highest score
  // is attacked.
  if (AttacksAll()) {
    Action.TargetKind = TTargetKind::AllMonsters;
  } else {
    Action.TargetKind = TTargetKind::Monster;
    Action.TargetIndex = bestTarget(attackValues);
  }
}

// The list of actors ------------------------------------------------------------------------------

TLcfgPlayerItem& TLcfgPlayer::Get(int32_t id) const {
  TLcfgPlayerItem* actor = Find(id);
  // Get throws for an unknown ID, where Find answers null.
  if (!actor) throw Error("Invalid Hero");
  return *actor;
}

std::unique_ptr<TCatalogItem> TLcfgPlayer::CreateItem(int32_t id) const {
  auto actor = std::make_unique<TLcfgPlayerItem>(world_);
  actor->SetID(id);
  // A new actor starts cleared; AddMissing then gives it new-game values.
  actor->Clear();
  return actor;
}

void TLcfgPlayer::AddMissing() {
  const TLcfPlayer& actors = world_.Database().Actors;
  // Only database actors without an entry are created, each with new-game values; existing entries
  // stay as they are.
  for (int i = 0; i < actors.Count(); ++i) {
    const int32_t id = actors.Items(i)->ID;
    if (!Find(id)) FindOrCreate(id).ResetToNewGame();
  }
}

void TLcfgPlayer::Reset() {
  // Every actor is rebuilt from the database with new-game values.
  Clear();
  AddMissing();
}

void TLcfgPlayer::LoadFromStream(TByteReader& stream) {
  TCatalog::LoadFromStream(stream);
  // Database actors absent from the loaded data are created with new-game values.
  AddMissing();
}

}  // namespace kestel
