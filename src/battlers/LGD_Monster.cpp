/*
 * The monster side of a battle. Each monster item takes its stats and picture from its database
 * record by id, keeps its own flash, blink, collapse and explode counters that Tick counts down
 * once per update, and picks its turn's action by a weighted random draw over the record's actions
 * whose conditions hold. TLcfgMonster owns the troop's items, builds them from a troop record in
 * SetupTroop, and answers counts and lookups by zero-based index. It also plays one battle
 * animation at a time: Update advances the monsters' counters and the animation counter, and Draw
 * reads them to paint the shown monsters in depth order and then the animation frame.
 */
#include "battlers/LGD_Monster.h"

#include <algorithm>
#include <cmath>

#include "battlers/BattlerValues.h"
#include "battlers/LGD_PartyInfo.h"
#include "common/Error.h"
#include "game/LGD_System.h"
#include "presentation/LGD_Screen.h"

namespace kestel {
namespace {

using M = TLcfgMonsterItem;

// Monsters are drawn deeper than everything else while they explode.
constexpr int kExplodeDepth = 1000;
// Target choice among monsters: draws before giving up on finding one the skill helps.
constexpr int kTargetDraws = 100;
// A plain monster attack: its sound on the first frame, then a pause of this many frames.
constexpr int kPlainAttackFrames = 20;
// Actions rated this far below the best one keep a weight.
constexpr int kRatingWindow = 10;

// True for the scopes aimed at the party, the monsters' enemies; ChooseAction uses it to exempt
// those skills from the check that a skill helps somebody.
bool AtEnemies(TSkillScope scope) { return scope == TSkillScope::OneEnemy || scope == TSkillScope::AllEnemies; }

}  // namespace

// TLcfgMonsterItem --------------------------------------------------------------------------------

M::TLcfgMonsterItem(TLcfgBattlerWorld& world, TLcfgMonster& owner) : TLcfgUnitItem(world), owner_(owner) {
  Sheet.AutoSize = true;
  Sheet.Transparent = true;
}

const TLcfMonsterItem& M::Record() const { return Db().Monsters.Get(MonsterId); }

std::string M::GetName() const { return Record().Name; }

// A rate r means one critical in r hits, so a rate of 4 gives 100 / 4 = 25. A disabled critical or
// a rate of zero or less gives 0, which also keeps the division defined.
double M::CriticalChance() const {
  const TLcfMonsterItem& r = Record();
  if (!r.CriticalEnabled || r.CriticalRate <= 0) return 0;
  return 100.0 / r.CriticalRate;
}

// An empty graphic name leaves the sheet cleared, so Draw skips the monster. Otherwise the image
// is required from the "Monster" images and hue-shifted only when the record asks for it.
void M::LoadPicture() {
  const TLcfMonsterItem& r = Record();
  if (r.GraphicName.empty()) {
    Sheet.Clear();
    return;
  }
  Sheet.LoadFromFile(owner_.Resources().RequireResourceFile(r.GraphicName, "Monster", TResourceKind::Images), true);
  if (r.Hue != 0) Sheet.ShiftHue(r.Hue);
}

// The flash colour resets to 100s with strength 0, so no tint shows, and every counter is cleared
// before the new record's full HP and MP are set.
void M::Load(int monsterId) {
  ClearUnit();
  FlashRed = FlashGreen = FlashBlue = 100;
  FlashStrength = 0;
  FlashFrames = BlinkFrames = CollapseFrames = ExplodeFrames = 0;
  MonsterId = monsterId;
  Hp = MaxHp();
  Mp = MaxMp();
  LoadPicture();
}

// The unit's state stays. HP is cut down only when the new maximum is lower. The new picture then
// flashes with strength 31 fading over 20 frames.
void M::Transform(int monsterId) {
  MonsterId = monsterId;
  Hp = std::min(Hp, MaxHp());
  Mp = std::max(Mp, MaxMp());
  LoadPicture();
  StartFlash(31, 31, 31, 31, 20);
}

void M::StartFlash(int red, int green, int blue, double strength, int frames) {
  FlashRed = red;
  FlashGreen = green;
  FlashBlue = blue;
  FlashStrength = strength;
  FlashFrames = frames;
}

// The strength falls evenly to zero over the remaining frames. For example, strength 30 with 3
// frames left gives 20, then 10, then 0. A flash started with 0 frames is gone after the next
// Tick, because strength / 1 takes all of it.
void M::Tick() {
  if (FlashFrames > 0) --FlashFrames;
  FlashStrength -= FlashStrength / (FlashFrames + 1);
  for (int32_t* frames : {&BlinkFrames, &CollapseFrames, &ExplodeFrames})
    if (*frames > 0) --*frames;
}

// DrawOrder sorts ascending, so larger keys are drawn later, on top. The 1000 added while
// exploding puts an exploding monster over every other one.
int M::DrawOrderKey() const {
  return Sheet.Height() / 2 + Y + (ExplodeFrames > 0 ? kExplodeDepth : 0);
}

// Redraws random party positions until one is alive; the scan for any living member beforehand is
// what lets the loop end.
int M::RandomLivingMember() const {
  TLcfgPartyInfo& party = World().Party();
  const int size = party.MemberCount();
  bool anyAlive = false;
  for (int i = 0; i < size; ++i) anyAlive = anyAlive || party.MemberAt(i)->IsAlive();
  // The battle ends before a party without a living member is attacked; 0 keeps it defined.
  if (!anyAlive) return 0;
  for (;;) {
    const int p = World().Rng().Next(size);
    if (party.MemberAt(p)->IsAlive()) return p;
  }
}

// Range conditions hold for ConditionA <= value <= ConditionB. For example, with 0..50, HP 120 of
// 300 gives 120 * 100 / 300 = 40, which holds. The 64-bit product keeps large HP from overflowing.
bool M::ActionConditionHolds(const TLcfMonsterActItem& act) const {
  const int a = act.ConditionA, b = act.ConditionB;
  auto within = [a, b](int64_t v) { return a <= v && v <= b; };
  const TLcfgPartyInfo& party = World().Party();
  switch (act.ConditionKind) {
    case TMonsterActCondition::Always: return true;
    case TMonsterActCondition::Switch: return World().SwitchOn(act.ConditionSwitch);
    case TMonsterActCondition::Turns: return party.IsTurn(a, b);
    case TMonsterActCondition::MonsterCount: return within(owner_.AliveCount());
    case TMonsterActCondition::OwnHpPercent:
      // A maximum of zero gives false instead of a division by zero.
      return MaxHp() > 0 && within(int64_t{Hp} * 100 / MaxHp());
    // Without MP there is no percentage to compare: the condition does not hold.
    case TMonsterActCondition::OwnMpPercent:
      return MaxMp() > 0 && within(int64_t{Mp} * 100 / MaxMp());
    case TMonsterActCondition::PartyLevel: return within(party.AverageLevel());
    case TMonsterActCondition::PartyFatigue: return within(party.Fatigue());
  }
  // Reached only by a condition kind that none of the cases names.
  return false;
}

void M::ChooseAction() {
  // Reset comes first, so a monster that cannot act, or finds nothing to choose, keeps the reset
  // action.
  Action.Reset();
  if (!CanAct()) return;
  Random& rng = World().Rng();
  if (IsBerserk() || Charged) {
    Action.Kind = TActionKind::Basic;
    Action.BasicType = TBasicAction::Attack;
    Action.TargetKind = TTargetKind::Ally;
    Action.TargetIndex = RandomLivingMember();
    return;
  }
  if (IsConfused()) {
    Action.Kind = TActionKind::Basic;
    Action.BasicType = TBasicAction::Attack;
    Action.TargetKind = TTargetKind::Monster;
    Action.TargetIndex = owner_.Count() > 0 ? rng.Next(owner_.Count()) : 0;
    return;
  }

  const TLcfMonsterAct& acts = Record().Actions;
  const TLcfSkill& skills = Db().Skills;
  // First pass: each action whose condition holds, and whose skill can be used, gets its rating as
  // weight, and the best rating is tracked.
  std::vector<int64_t> weight(static_cast<size_t>(acts.Count()), 0);
  int64_t best = 0;
  for (int i = 0; i < acts.Count(); ++i) {
    const TLcfMonsterActItem& act = *acts.Items(i);
    if (!ActionConditionHolds(act)) continue;
    if (act.ActKind == TMonsterActKind::Skill && !CanUseSkill(act.SkillID)) continue;
    weight[i] = act.Rating;
    best = std::max(best, weight[i]);
  }
  // No eligible action rated above zero means no choice: the reset action stays.
  if (best <= 0) return;
  for (int i = 0; i < acts.Count(); ++i) {
    // Only ratings within the window of the best keep weight: rating + 10 - best, floored at 0.
    // With a best of 9, a rating of 9 weighs 10 and a rating of 1 weighs 2. With a best of 20, a
    // rating of 9 weighs 0.
    if (weight[i] > 0) weight[i] = std::max<int64_t>(0, weight[i] + kRatingWindow - best);
    const TLcfMonsterActItem& act = *acts.Items(i);
    if (weight[i] == 0 || act.ActKind != TMonsterActKind::Skill) continue;
    const TLcfSkillItem& s = skills.Get(act.SkillID);
    // Only ordinary skills have their targets checked.
    if (s.SkillKind != TSkillKind::Ordinary) continue;
    // Healing nobody who needs it is no choice at all.
    if (s.Scope == TSkillScope::User) {
      // A self-targeted skill needs to help the user. Other ally scopes need at least one troop
      // member it helps.
      if (!SkillHelps(act.SkillID)) weight[i] = 0;
    } else if (!AtEnemies(s.Scope)) {
      bool helps = false;
      for (int m = 0; m < owner_.Count(); ++m) helps = helps || owner_.MonsterAt(m).SkillHelps(act.SkillID);
      if (!helps) weight[i] = 0;
    }
  }
  int64_t sum = 0;
  for (int64_t w : weight) sum += w;
  if (sum <= 0) return;
  // A draw in 0..sum-1 walks the running weights. With weights 10, 0, 6, a draw of 12 passes the
  // first (leaving 2), passes the zero one and picks index 2. The bound is capped at INT32_MAX
  // because Next takes an int32.
  int64_t r = rng.Next(static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)));
  int chosen = 0;
  for (int i = 0; i < acts.Count(); ++i) {
    if (r < weight[i]) {
      chosen = i;
      break;
    }
    r -= weight[i];
  }

  const TLcfMonsterActItem& act = *acts.Items(chosen);
  switch (act.ActKind) {
    case TMonsterActKind::Basic: {
      Action.Kind = TActionKind::Basic;
      // The record's number is cast straight to the basic-action enum.
      Action.BasicType = static_cast<TBasicAction>(act.BasicAction);
      if (Action.BasicType == TBasicAction::Attack || Action.BasicType == TBasicAction::DoubleAttack) {
        Action.TargetKind = TTargetKind::Ally;
        Action.TargetIndex = RandomLivingMember();
      } else if (Action.BasicType == TBasicAction::SelfDestruct) {
        Action.TargetKind = TTargetKind::AllAllies;
      }
      break;
    }
    case TMonsterActKind::Skill: {
      Action.Kind = TActionKind::Skill;
      Action.SkillId = act.SkillID;
      const TLcfSkillItem& s = skills.Get(act.SkillID);
      // Non-ordinary skills leave the target unset.
      if (s.SkillKind != TSkillKind::Ordinary) break;
      switch (s.Scope) {
        case TSkillScope::OneEnemy:
          Action.TargetKind = TTargetKind::Ally;
          Action.TargetIndex = RandomLivingMember();
          break;
        case TSkillScope::AllEnemies: Action.TargetKind = TTargetKind::AllAllies; break;
        case TSkillScope::User:
          Action.TargetKind = TTargetKind::Monster;
          Action.TargetIndex = Index();
          break;
        case TSkillScope::OneAlly: {
          Action.TargetKind = TTargetKind::Monster;
          Action.TargetIndex = 0;
          // Up to 100 random draws for a troop member the skill helps; when none is found, the
          // target stays at index 0.
          for (int d = 0; d < kTargetDraws && owner_.Count() > 0; ++d) {
            const int m = rng.Next(owner_.Count());
            if (owner_.MonsterAt(m).SkillHelps(act.SkillID)) {
              Action.TargetIndex = m;
              break;
            }
          }
          break;
        }
        case TSkillScope::AllAllies: Action.TargetKind = TTargetKind::AllMonsters; break;
      }
      break;
    }
    case TMonsterActKind::Transform:
      Action.Kind = TActionKind::Transform;
      Action.TransformId = act.TransformID;
      break;
  }
  // The switch side effects apply whichever kind was chosen.
  if (act.SwitchOn) Action.SwitchOnId = act.SwitchOnID;
  if (act.SwitchOff) Action.SwitchOffId = act.SwitchOffID;
}

// TLcfgMonster ------------------------------------------------------------------------------------

TLcfgMonster::TLcfgMonster(TLcfgBattlerWorld& world, const TResourceFinder& resources)
    : Graphic(resources), world_(world), resources_(resources) {}

void TLcfgMonster::Clear() {
  list_.clear();
  TroopId = 0;
  AnimId = 0;
  AnimTarget = atActors;
  AnimCounter = 0;
  AnimPlaying = 0;
  Graphic.ClearAnimation();
}

namespace {

// The troops a database holds, for the message about one it lacks: "troops 1–6", or the
// count and the lowest and highest number when there are gaps.
std::string TroopsHeld(const TLcfMonGroup& troops) {
  // The troop list is taken as sorted by ID. IDs 1 to 6 give "troops 1–6". IDs 1, 2 and 5 give "3
  // troops within 1–5", because 5 - 1 + 1 is not 3.
  if (troops.Count() == 0) return "the database has no troops";
  const int32_t low = troops.Items(0)->ID;  // the list is sorted by ID
  const int32_t high = troops.Items(troops.Count() - 1)->ID;
  const std::string range = std::to_string(low) + "\u2013" + std::to_string(high);
  if (high - low + 1 == troops.Count()) return "the database has troops " + range;
  return "the database has " + std::to_string(troops.Count()) + " troops within " + range;
}

}  // namespace

void TLcfgMonster::SetupTroop(int troopId) {
  Clear();
  TroopId = troopId;
  const TLcfMonGroup& troops = Database().MonGroups;
  // An unknown id throws after Clear, so the troop is left empty.
  if (!troops.Find(troopId)) {
    throw Error(std::string(troops.InvalidMessage()) + ": troop " + std::to_string(troopId) +
                ": " + TroopsHeld(troops));
  }
  const TLcfMonGroupItem& troop = troops.Get(troopId);
  for (int i = 0; i < troop.Members.Count(); ++i) {
    const TLcfMonGroupMonsterItem& member = *troop.Members.Items(i);
    auto monster = std::make_unique<TLcfgMonsterItem>(world_, *this);
    // IDs are one-based positions in the troop, while Find and MonsterAt take zero-based indexes.
    monster->SetID(i + 1);
    monster->Load(member.MonsterID);
    monster->X = member.X;
    monster->Y = member.Y;
    // Members marked hidden start invisible.
    monster->Visible = member.Hidden ? 0 : 1;
    list_.push_back(std::move(monster));
  }
}

// Out of range gives null here; MonsterAt throws instead.
TLcfgMonsterItem* TLcfgMonster::Find(int index) const {
  return index >= 0 && index < Count() ? list_[static_cast<size_t>(index)].get() : nullptr;
}

TLcfgMonsterItem& TLcfgMonster::MonsterAt(int index) const {
  TLcfgMonsterItem* m = Find(index);
  if (!m) throw Error("Invalid Monster Chara");
  return *m;
}

std::vector<TLcfgUnitItem*> TLcfgMonster::Units() const {
  std::vector<TLcfgUnitItem*> units;
  for (const auto& m : list_) units.push_back(m.get());
  return units;
}

int TLcfgMonster::AliveCount() const {
  return static_cast<int>(std::count_if(list_.begin(), list_.end(), [](const auto& m) { return m->IsAlive(); }));
}

// The truncated mean of all members, living or not. Agilities 3 and 4 give 7 / 2 = 3. An empty
// troop or a mean of 0 answers 1, so the result is never 0.
int TLcfgMonster::AverageAgility() const {
  if (list_.empty()) return 1;
  int64_t sum = 0;
  for (const auto& m : list_) sum += m->Agility();
  const int64_t average = sum / static_cast<int64_t>(list_.size());
  return average == 0 ? 1 : ClampTo(average);
}

void TLcfgMonster::ChooseActions() {
  for (const auto& m : list_) m->ChooseAction();
}

void TLcfgMonster::PlayAnimation(int animId, int target) {
  AnimId = animId;
  AnimTarget = target;
  AnimCounter = 0;
  AnimPlaying = 1;
  // Id 0 has no animation data: Update treats it as the plain attack, with the enemy-attack sound
  // and a 20-frame pause.
  if (animId == 0) {
    Graphic.ClearAnimation();
    return;
  }
  // On the actors only the timings count: their sounds, without flashes.
  Graphic.PrepareAnimation(Database().Animations.Get(animId),
                           target == atActors ? TAnimFlashes::Skip : TAnimFlashes::Build);
}

// Every call ticks each monster once. The animation counter then advances one step, and each
// animation frame lasts two counters.
void TLcfgMonster::Update(TLcfgSystem& system, TLcfgScreen& screen) {
  for (const auto& m : list_) m->Tick();
  if (!AnimPlaying) return;
  ++AnimCounter;
  if (AnimId == 0) {
    if (AnimCounter == 1) system.PlaySound(TSystemSound::EnemyAttack);
    if (AnimCounter >= kPlainAttackFrames) AnimPlaying = 0;
    return;
  }
  // The animation lasts 2 × FrameCount counters; on the actors it also stops at twice the
  // effective length.
  bool playing = AnimCounter < 2 * Graphic.FrameCount();
  if (AnimTarget == atActors) playing = playing && AnimCounter < 2 * Graphic.EffectiveLength();
  if (!playing) {
    AnimPlaying = 0;
    return;
  }
  const int frame = AnimCounter / 2;
  const TAnimationFlash screenFlash = Graphic.ScreenFlash(frame);
  // A screen flash is set only when the frame has a positive level.
  if (screenFlash.Level > 0)
    screen.SetScreenFlash(screenFlash.Red, screenFlash.Green, screenFlash.Blue, screenFlash.Level, 0);
  const TAnimationFlash target = Graphic.TargetFlash(frame);
  // The flash is given 0 frames, so the next Tick clears it and each frame sets it again.
  auto flash = [&](TLcfgMonsterItem& m) { m.StartFlash(target.Red, target.Green, target.Blue, target.Level, 0); };
  // A target of 0 or more is one monster index, and atAllMonsters tints the whole troop. Any other
  // target tints no monster.
  if (AnimTarget >= 0) {
    if (TLcfgMonsterItem* m = Find(AnimTarget)) flash(*m);
  } else if (AnimTarget == atAllMonsters) {
    for (const auto& m : list_) flash(*m);
  }
  // Sounds play on odd counters, once per animation frame: counter 1 plays frame 0 and counter 3
  // plays frame 1.
  if (AnimCounter % 2 == 1) Graphic.PlayFrameSounds(frame, system);
}

std::vector<TLcfgMonsterItem*> TLcfgMonster::DrawOrder() const {
  std::vector<TLcfgMonsterItem*> shown;
  for (const auto& m : list_)
    if (m->IsShown()) shown.push_back(m.get());
  std::sort(shown.begin(), shown.end(), [](const TLcfgMonsterItem* a, const TLcfgMonsterItem* b) {
    const int ka = a->DrawOrderKey(), kb = b->DrawOrderKey();
    // Equal keys put the higher index first, so the lower index is drawn over it.
    return ka != kb ? ka < kb : a->Index() > b->Index();
  });
  return shown;
}

void TLcfgMonster::Draw(TVeliskBoard& board, const TLcfgScreen& screen) {
  const std::vector<TLcfgMonsterItem*> order = DrawOrder();
  for (TLcfgMonsterItem* m : order) {
    // A dead monster whose collapse has finished is skipped.
    if (m->Hp == 0 && m->CollapseFrames == 0) continue;
    // While blinking, remainders 5 to 9 hide the monster, so it shows five counts and hides five.
    if (m->BlinkFrames % 10 > 4) continue;
    int opacity = 255;
    // A collapse fades by 7 per remaining frame, so 30 frames give 210. An explosion fades by 12
    // per frame.
    if (m->CollapseFrames > 0) opacity = 7 * m->CollapseFrames;
    else if (m->ExplodeFrames > 0) opacity = 12 * m->ExplodeFrames;
    // A transparent record scales the opacity by 160 / 255, so full opacity becomes 160.
    if (m->Record().Transparent) opacity = opacity * 160 / 255;
    m->Sheet.Opacity = opacity;
    m->Sheet.ItemColor.SetFlash(m->FlashRed, m->FlashGreen, m->FlashBlue,
                                static_cast<int>(std::nearbyint(m->FlashStrength)), true);
    screen.ApplyScreenColors(m->Sheet);
    // The zoom grows as the explosion counts down: 20 frames left gives 1.0, 10 gives 1.5, and 1
    // gives 1.95.
    const double zoom = m->ExplodeFrames > 0 ? (20.0 - m->ExplodeFrames) / 20.0 + 1 : 1.0;
    const int w = m->Sheet.Width(), h = m->Sheet.Height();
    // An empty sheet, such as a cleared picture, has nothing to zoom.
    if (w == 0 || h == 0) continue;
    board.ZoomSheet(m->X + screen.ShakeX, m->Y + screen.ShakeY, zoom, h / 2.0, w / 2.0, m->Sheet.BoundsRect(),
                    m->Sheet);
  }
  // Plain attacks (id 0) and targets below atAllMonsters draw no animation here.
  if (!AnimPlaying || AnimId <= 0 || AnimTarget < atAllMonsters) return;
  const int frame = AnimCounter / 2;
  const TLcfAnimationItem* record = Graphic.Record();
  if (!record) return;
  if (record->AnimScope == TAnimScope::Screen) {
    // Screen-wide animations draw once at the fixed point 160, 80, whatever the target.
    Graphic.DrawAnimationFrame(board, 160, 80, frame);
  } else if (AnimTarget >= 0) {
    if (const TLcfgMonsterItem* m = Find(AnimTarget)) DrawAnimationOn(board, *m, frame);
  } else {
    for (TLcfgMonsterItem* m : order) DrawAnimationOn(board, *m, frame);
  }
}

// The animation is placed against the sheet's height. For example, Y 120 with height 60 gives 90
// for Top, 120 for Middle and 150 for Bottom.
void TLcfgMonster::DrawAnimationOn(TVeliskBoard& board, const TLcfgMonsterItem& monster, int frame) {
  const int h = monster.Sheet.Height();
  int y = monster.Y;
  switch (Graphic.Record()->AnimPosition) {
    case TAnimPosition::Top: y = monster.Y - h / 2; break;
    case TAnimPosition::Middle: break;
    case TAnimPosition::Bottom: y = monster.Y + h / 2; break;
  }
  Graphic.DrawAnimationFrame(board, monster.X, y, frame);
}

}  // namespace kestel
