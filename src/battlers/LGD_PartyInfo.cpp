/*
 * Keeps the party-wide save section: the members in order with their face sheets, the carried
 * items, the gold, the countdown timer and the play counters. Items live in three parallel vectors
 * (IDs ascending, counts, spent uses) that every change keeps at the same length and order. Before
 * saving, BeforeSave packs the member and item ID lists into byte blocks with their counts. After
 * loading, AfterLoad unpacks them, drops entries that do not hold up and clamps values. Members
 * are actor IDs resolved through the battler world's actor list, so faces and statistics read each
 * actor's current state.
 */
#include "battlers/LGD_PartyInfo.h"

#include <algorithm>
#include <cmath>

#include "battlers/BattlerValues.h"

namespace kestel {
namespace {

using Q = TLcfgPartyInfo;

// The timer counts frames at this rate; SetTimer and TickTimer convert between seconds and frames
// with it.
constexpr int kFramesPerSecond = 60;

}  // namespace

using namespace fields;

// Each row ties a field to a chunk number and name. Members and ItemIds have no rows of their own;
// they travel through the count fields and byte blocks that BeforeSave fills and AfterLoad reads.
const TFieldRow TLcfgPartyInfo::kRows[] = {
    AlwaysInt<&Q::memberCount_>(1, "MemberCount"),
    Block<&Q::memberBytes_>(2, "Members", TFieldHint::Words),
    AlwaysInt<&Q::itemKindCount_>(11, "ItemKindCount"),
    Block<&Q::itemIdBytes_>(12, "ItemIds", TFieldHint::Words),
    Block<&Q::ItemCounts>(13, "ItemCounts"),
    Block<&Q::ItemUses>(14, "ItemUses"),
    Int<&Q::Gold>(21, "Gold", 0),
    Int<&Q::TimerFrames>(23, "TimerFrames", 0),
    Byte<&Q::TimerRunning>(24, "TimerRunning", 0),
    Byte<&Q::TimerVisible>(25, "TimerVisible", 0),
    Byte<&Q::TimerInBattle>(26, "TimerInBattle", 0),
    Int<&Q::BattleCount>(32, "BattleCount", 0),
    Int<&Q::DefeatCount>(33, "DefeatCount", 0),
    Int<&Q::EscapeCount>(34, "EscapeCount", 0),
    Int<&Q::VictoryCount>(35, "VictoryCount", 0),
    Int<&Q::TurnCount>(41, "TurnCount", 0),
    Int<&Q::StepCount>(42, "StepCount", 0),
};
const TRecordSchema TLcfgPartyInfo::kSchema{"TLcfgPartyInfo", kRows};

// Each face sheet is sized once to a single 48-pixel face cell and made transparent. Clear does
// not touch them.
Q::TLcfgPartyInfo(TLcfgBattlerWorld& world) : world_(world) {
  for (TVeliskSheet& face : FaceSheets) {
    face.SetSize(kFaceSize, kFaceSize);
    face.Transparent = true;
  }
  Clear();
}

void Q::Clear() {
  TCatalogBaseItem::Clear();
  // Members and ItemIds are not schema rows, so they are emptied here beside the base clear.
  memberCount_ = itemKindCount_ = 0;
  Members.clear();
  ItemIds.clear();
}

void Q::ResetParty() {
  Clear();
  const TLcfGameDatabase& db = Db();
  // Starting members are taken in the database's party order. An ID above the actor count is
  // skipped, and AddMember also drops repeats and anything past four members.
  for (int i = 0; i < db.System.PartyCount(); ++i) {
    const int id = db.System.PartyMember(i);
    if (id <= db.Actors.Count()) AddMember(id);
  }
}

void Q::AfterLoad() {
  // The blocks are what counts; the count chunks in front of them are not trusted.
  Members.clear();
  // Saved IDs are kept in order. One that is not a known actor, repeats an earlier member, or
  // comes after four members is dropped: a saved list 3, 3, 7 with actor 7 missing yields just 3.
  for (uint16_t id : BytesToWords(memberBytes_))
    if (Members.size() < kMaxMembers && world_.Actors().Find(id) && !IsMember(id)) Members.push_back(id);
  // The three item lists run in parallel; an entry without a count, or with none left, is not
  // carried.
  const std::vector<uint16_t> ids = BytesToWords(itemIdBytes_);
  // Counts and uses are moved out first, so the three vectors can be rebuilt in place from the
  // filtered entries.
  const std::vector<uint8_t> counts = std::move(ItemCounts);
  const std::vector<uint8_t> uses = std::move(ItemUses);
  ItemIds.clear();
  ItemCounts.clear();
  ItemUses.clear();
  // The loop stops at the shorter of the ID and count lists, and a missing use entry becomes 0.
  // For example, IDs {5, 0, 8} with counts {3, 2, 0} keep only item 5 with count 3.
  for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
    if (ids[i] == 0 || counts[i] == 0) continue;
    ItemIds.push_back(ids[i]);
    // Counts above 99 are cut, so a saved 150 becomes 99.
    ItemCounts.push_back(std::min<uint8_t>(counts[i], kMaxItemCount));
    ItemUses.push_back(i < uses.size() ? uses[i] : 0);
  }
  // The byte blocks only carry data across the file, so BeforeSave must rebuild them before the
  // next save.
  memberBytes_.clear();
  itemIdBytes_.clear();
  Gold = std::clamp(Gold, 0, kMaxGold);
  TimerFrames = std::clamp(TimerFrames, 0, kMaxTimerFrames);
  // Face pictures are not saved, so every member's face is loaded again here.
  for (int p = 0; p < MemberCount(); ++p) RefreshFace(p);
}

void Q::BeforeSave() {
  // Counts are taken from the live vectors, so each saved count matches its block's length.
  memberCount_ = MemberCount();
  memberBytes_ = WordsToBytes(Members);
  itemKindCount_ = ItemKindCount();
  itemIdBytes_ = WordsToBytes(ItemIds);
}

// Members ----------------------------------------------------------------------------------------

int Q::PositionOf(int actorId) const {
  // A linear search is enough, since the list never holds more than four entries.
  auto it = std::find(Members.begin(), Members.end(), actorId);
  return it == Members.end() ? -1 : static_cast<int>(it - Members.begin());
}

int Q::MemberId(int position) const {
  return position >= 0 && position < MemberCount() ? Members[position] : 0;
}

TLcfgPlayerItem* Q::MemberAt(int position) const {
  const int id = MemberId(position);
  // Answers the world's actor object itself, so changes made through it show wherever that actor
  // is used.
  return id == 0 ? nullptr : &world_.Actors().Get(id);
}

void Q::AddMember(int actorId) {
  if (MemberCount() >= kMaxMembers || IsMember(actorId)) return;
  // IDs that do not fit the 16-bit member list or have no actor entry are refused. The newcomer's
  // face loads at the last position.
  if (actorId < 1 || actorId > 0xFFFF || !world_.Actors().Find(actorId)) return;
  Members.push_back(static_cast<uint16_t>(actorId));
  RefreshFace(MemberCount() - 1);
}

void Q::RemoveMember(int actorId) {
  const int position = PositionOf(actorId);
  if (position < 0) return;
  Members.erase(Members.begin() + position);
  // Faces are kept per position, so each member that moved up reloads into the sheet of its new
  // place. The sheet at the old last position keeps its picture.
  for (int p = position; p < MemberCount(); ++p) RefreshFace(p);
}

void Q::RefreshFace(int position) {
  const TLcfgPlayerItem* member = MemberAt(position);
  if (!member) return;
  TVeliskSheet& sheet = FaceSheets[position];
  const TFaceRef face = member->GetFace();
  if (face.File.empty()) {
    sheet.Clear();
    return;
  }
  // Face files hold four 48-pixel cells per row, so index 5 reads the cell at x 48, y 48. Negative
  // indices count as 0.
  const int index = std::max(0, face.Index);
  sheet.LoadFromFile(world_.FindFace(face.File), index % 4 * kFaceSize, index / 4 * kFaceSize, true);
}

// Items ------------------------------------------------------------------------------------------

int Q::IndexOf(int itemId) const {
  auto it = std::find(ItemIds.begin(), ItemIds.end(), itemId);
  return it == ItemIds.end() ? -1 : static_cast<int>(it - ItemIds.begin());
}

int Q::ItemIdAt(int i) const { return i >= 0 && i < ItemKindCount() ? ItemIds[i] : 0; }

int Q::ItemCountAt(int i) const { return i >= 0 && i < ItemKindCount() ? ItemCounts[i] : 0; }

int Q::ItemCount(int itemId) const { return ItemCountAt(IndexOf(itemId)); }

// Adding to a carried item raises its count and leaves its spent uses alone. A new item is
// inserted at its sorted place with 0 uses: with IDs {2, 9}, item 5 goes in at index 1 of all
// three vectors.
void Q::GainItem(int itemId, int n) {
  if (itemId < 1 || itemId > 0xFFFF || n <= 0) return;
  const int i = IndexOf(itemId);
  if (i >= 0) {
    // n is cut to 99 before adding, so the sum stays small; 95 plus 10 gives 99.
    ItemCounts[i] = static_cast<uint8_t>(std::min(kMaxItemCount, ItemCounts[i] + std::min(n, kMaxItemCount)));
    return;
  }
  auto at = std::upper_bound(ItemIds.begin(), ItemIds.end(), itemId);
  const auto k = at - ItemIds.begin();
  ItemIds.insert(at, static_cast<uint16_t>(itemId));
  ItemCounts.insert(ItemCounts.begin() + k, static_cast<uint8_t>(std::min(n, kMaxItemCount)));
  ItemUses.insert(ItemUses.begin() + k, 0);
}

// Losing any amount restarts the spent-use counter. An item whose count reaches 0 leaves all three
// lists, so no entry with count 0 remains.
void Q::LoseItem(int itemId, int n) {
  const int i = IndexOf(itemId);
  if (n <= 0 || i < 0) return;
  ItemCounts[i] = static_cast<uint8_t>(std::max(0, ItemCounts[i] - std::min(n, kMaxItemCount)));
  ItemUses[i] = 0;
  if (ItemCounts[i] == 0) {
    ItemIds.erase(ItemIds.begin() + i);
    ItemCounts.erase(ItemCounts.begin() + i);
    ItemUses.erase(ItemUses.begin() + i);
  }
}

// A Uses value of 0 means the item is never used up here. Each call counts one use (capped at
// 255); when the count reaches Uses, one copy is lost and the counter restarts, so with Uses 3
// every third spend removes a copy.
void Q::SpendItem(int itemId) {
  if (itemId == 0) return;
  const int uses = Db().Items.Get(itemId).Uses;
  const int i = IndexOf(itemId);
  if (uses == 0 || i < 0) return;
  if (ItemUses[i] < 0xFF) ++ItemUses[i];
  if (ItemUses[i] >= uses) LoseItem(itemId, 1);
}

int Q::EquippedCount(int itemId) const {
  if (itemId == 0) return 0;
  int count = 0;
  for (int p = 0; p < MemberCount(); ++p) {
    const TLcfgPlayerItem& m = *MemberAt(p);
    // Every slot counts, so one actor holding the item in two slots adds 2.
    count += static_cast<int>(std::count(m.Equipment.begin(), m.Equipment.end(), itemId));
  }
  return count;
}

// Teleport and escape skills follow the world's permission and switch skills their own map flag;
// other special kinds are refused. An ordinary skill must not target enemies, must have a member
// allowed to use the item who can act, and must change HP, MP or mark a condition.
bool Q::MenuCanUseSkillItem(const TLcfItemItem& item) const {
  const TLcfSkillItem& skill = Db().Skills.Get(item.SkillID);
  switch (skill.SkillKind) {
    case TSkillKind::Teleport: return world_.CanTeleport();
    case TSkillKind::Escape: return world_.CanEscape();
    case TSkillKind::Switch: return skill.UsableOnMap != 0;
    case TSkillKind::Ordinary: break;
    default: return false;
  }
  if (skill.Scope == TSkillScope::OneEnemy || skill.Scope == TSkillScope::AllEnemies) return false;
  bool someoneCan = false;
  for (int p = 0; p < MemberCount() && !someoneCan; ++p) {
    const TLcfgPlayerItem& m = *MemberAt(p);
    someoneCan = item.MayBeUsedBy(m.ID) && m.CanAct();
  }
  if (!someoneCan) return false;
  const bool changesCondition =
      std::find(skill.Conditions.begin(), skill.Conditions.end(), 1) != skill.Conditions.end();
  return changesCondition || skill.AffectsHp || skill.AffectsMp;
}

bool Q::CanUseItem(int itemId) const {
  if (itemId == 0) return false;
  const TLcfItemItem& item = Db().Items.Get(itemId);
  // In the menu, medicine, skill books and seeds are always usable. In battle, medicine counts
  // unless map-only, switch items need their battle flag, and skill items need an ordinary or
  // battle-usable switch skill. Other modes allow nothing.
  switch (world_.GameMode()) {
    case TGameMode::Menu:
      switch (item.ItemType) {
        case TItemType::Medicine:
        case TItemType::SkillBook:
        case TItemType::Seed: return true;
        case TItemType::SwitchItem: return item.UsableOnMap != 0;
        case TItemType::SkillItem: return MenuCanUseSkillItem(item);
        default: return false;
      }
    case TGameMode::Battle:
      switch (item.ItemType) {
        case TItemType::Medicine: return item.MapOnly == 0;
        case TItemType::SwitchItem: return item.UsableInBattle != 0;
        case TItemType::SkillItem: {
          const TLcfSkillItem& skill = Db().Skills.Get(item.SkillID);
          return skill.SkillKind == TSkillKind::Ordinary ||
                 (skill.SkillKind == TSkillKind::Switch && skill.UsableInBattle != 0);
        }
        default: return false;
      }
    default: return false;
  }
}

// Gold and timer ---------------------------------------------------------------------------------

void Q::GainGold(int n) { Gold = ClampTo(int64_t{Gold} + n, 0, kMaxGold); }

// The difference is taken in 64 bits before clamping, so losing more than is held leaves 0 instead
// of wrapping.
void Q::LoseGold(int n) { Gold = ClampTo(int64_t{Gold} - n, 0, kMaxGold); }

void Q::SetTimer(int seconds) {
  // The timer starts on the last frame of the given second: 5 seconds gives 5 × 60 + 59 = 359
  // frames, and it reads 5 seconds for 60 frames. Negative input gives 0.
  TimerFrames = ClampTo(int64_t{seconds} * kFramesPerSecond + kFramesPerSecond - 1, 0, kMaxTimerFrames);
}

void Q::StartTimer(bool visible, bool inBattle) {
  TimerRunning = 1;
  TimerVisible = visible ? 1 : 0;
  TimerInBattle = inBattle ? 1 : 0;
}

void Q::StopTimer() { TimerRunning = TimerVisible = TimerInBattle = 0; }

// Reports a second when the new frame count is the last frame of a second. Going from 60 to 59
// frames reports one and then stops the timer, since it now shows 0 seconds.
bool Q::TickTimer() {
  if (!TimerRunning || TimerFrames <= 0) return false;
  --TimerFrames;
  const bool second = TimerFrames % kFramesPerSecond == kFramesPerSecond - 1;
  if (TimerSeconds() == 0) StopTimer();
  return second;
}

// Counters and statistics ------------------------------------------------------------------------

bool Q::IsTurn(int period, int start) const {
  const int64_t turn = TurnCount;
  if (period == 0) return turn == start;
  // The modulo is taken in 64 bits. With period 3 and start 5, turns 5, 8 and 11 match, while turn
  // 2 has the same remainder but comes before the start.
  return turn >= start && turn % period == int64_t{start} % period;
}

int Q::AverageAgility() const {
  // Integer average rounded down; an empty party or an average of 0 gives 1.
  if (Members.empty()) return 1;
  int64_t sum = 0;
  for (int p = 0; p < MemberCount(); ++p) sum += MemberAt(p)->Agility();
  return std::max<int64_t>(1, sum / MemberCount());
}

int Q::AverageLevel() const {
  if (Members.empty()) return 1;
  int64_t sum = 0;
  for (int p = 0; p < MemberCount(); ++p) sum += MemberAt(p)->Level;
  return ClampTo(std::max<int64_t>(1, sum / MemberCount()));
}

int Q::Fatigue() const {
  if (Members.empty()) return 0;
  int64_t hp = 0, maxHp = 0, mp = 0, maxMp = 0;
  for (int p = 0; p < MemberCount(); ++p) {
    const TLcfgPlayerItem& m = *MemberAt(p);
    hp += m.Hp;
    maxHp += m.MaxHp();
    mp += m.Mp;
    maxMp += m.MaxMp();
  }
  const double mpScale = maxMp == 0 ? 1.0 : static_cast<double>(maxMp);
  // Freshness weighs HP twice and MP once: HP 50/100 and MP 20/40 give (1.0 + 0.5) × 100 / 3 = 50,
  // so fatigue is 50. A party maximum MP of 0 divides by 1 instead.
  const double fresh = (static_cast<double>(hp) / static_cast<double>(maxHp) * 2 + mp / mpScale) * 100 / 3;
  return 100 - static_cast<int>(std::trunc(fresh));
}

// An empty party answers false.
bool Q::CanCommandAnyone() const {
  for (int p = 0; p < MemberCount(); ++p)
    if (MemberAt(p)->CanTakeCommands()) return true;
  return false;
}

bool Q::ApplyStepDamage() {
  bool flash = false;
  for (int p = 0; p < MemberCount(); ++p) {
    TLcfgPlayerItem& m = *MemberAt(p);
    for (int id : m.HeldConditions()) {
      const TLcfStatusItem& c = Db().Conditions.Get(id);
      // Each held condition is tested against the current step count. MapHpSteps 10 strikes on
      // steps 10, 20 and so on, and HP and MP can both strike on the same step.
      if (c.MapHpSteps > 0 && StepCount % c.MapHpSteps == 0) {
        m.DamageHp(c.MapHpPoints, false);
        flash = true;
      }
      if (c.MapMpSteps > 0 && StepCount % c.MapMpSteps == 0) {
        m.LoseMp(c.MapMpPoints);
        flash = true;
      }
    }
  }
  return flash;
}

}  // namespace kestel
