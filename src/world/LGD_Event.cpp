// Map events at run time: page choice, triggers and the movement types of a page.
#include "world/LGD_Event.h"

#include "world/LGD_Map.h"
#include "world/LGD_MoveRoute.h"

namespace kestel {
namespace {

using E = TLcfgEventItem;
using namespace fields;

// The saved rows: those of every character first, then the event's own under chunks 101 to 108,
// each with its chunk number, name and default.
constexpr auto kEventRows = JoinRows(character_fields::kRows, std::to_array<TFieldRow>({
    Byte<&E::Started>(101, "Started", 0),
    Int<&E::PageRouteIndex>(102, "PageRouteIndex", 0),
    Byte<&E::StartedByAction>(103, "StartedByAction", 0),
    Nested<&E::ParallelScripter>(108, "ParallelScripter"),
}));

// The Transparency value RefreshPage gives a page marked transparent; a page not marked gets 0.
constexpr int kTransparentLevel = 3;
// A blocked random mover keeps its new direction after this many frames beyond its limit.
constexpr int kKeepDirectionAfter = 60;
// An up-and-down or left-and-right mover turns around after this many frames beyond it.
constexpr int kTurnAroundAfter = 20;

}  // namespace

const TRecordSchema TLcfgEventItem::kSchema{"TLcfgEventItem", kEventRows};

// Only the ID and the cleared fields are set here; the record link, the start cell and the page
// come from a later Clear, or from a save and AfterLoad.
TLcfgEventItem::TLcfgEventItem(TLcfgMap& map, int32_t id) : TLcfgCharacter(map) {
  SetID(id);
  ClearFields();
}

void TLcfgEventItem::ClearFields() {
  TLcfgCharacter::Clear();
  ParallelScripter.Clear();
}

// record_ points into the map unit's event list, so it is taken again on every reset and after
// every load.
void TLcfgEventItem::LinkRecord() { record_ = &Map().MapUnit().Events.Get(ID); }

void TLcfgEventItem::Clear() {
  ClearFields();
  // The generic reader clears first; what it reads must not be mixed with page values.
  if (loading_) return;
  // Outside loading, the event is rebuilt from its record: start cell, flags at zero, then a page
  // chosen from scratch.
  LinkRecord();
  X = record_->X;
  Y = record_->Y;
  Started = 0;
  PageRouteIndex = 0;
  StartedByAction = 0;
  // With page_ null, RefreshPage cannot return early on an unchanged page, and it takes previous
  // as none, so it sets the direction and zeroes PageRouteIndex.
  page_ = nullptr;
  RefreshPage();
}

void TLcfgEventItem::LoadFromStream(TByteReader& stream) {
  // loading_ makes the Clear that the generic reader calls skip LinkRecord and RefreshPage; it is
  // reset before rethrowing so later Clears work again.
  loading_ = true;
  try {
    TLcfgCharacter::LoadFromStream(stream);
  } catch (...) {
    loading_ = false;
    throw;
  }
  loading_ = false;
}

void TLcfgEventItem::AfterLoad() {
  // Only the page reference is not saved: everything the page once set stands as it was read.
  LinkRecord();
  // The page is chosen without RefreshPage, which would overwrite the graphic, direction,
  // frequency and route index that were read.
  page_ = ChoosePage();
  TLcfgCharacter::AfterLoad();
  if (page_) PageRouteIndex = ClampRouteIndex(PageRouteIndex, page_->MoveRoute);
  // While a forced route is active, the remembered frequency is the page's; otherwise it is the
  // Frequency as read.
  if (page_ && ForcedRouteActive) SetRememberedFrequency(page_->MoveFrequency);
  else SetRememberedFrequency(Frequency);
}

// Every condition whose flag is set must hold; no flags means the page always qualifies. The
// variable must be at least VariableValue (4 against 5 fails, 5 passes). Item and actor conditions
// fail without a party, while the timer condition passes when the timer is at most TimerSeconds,
// and a missing party counts as 0.
bool TLcfgEventItem::ConditionsHold(const TLcfEventCondition& c) const {
  const TLcfgSystem& system = Map().System();
  const TLcfgPartyInfo* party = Map().Party;
  const uint8_t f = c.Flags;
  if ((f & TLcfEventCondition::kSwitchA) && !system.Switch(c.SwitchA)) return false;
  if ((f & TLcfEventCondition::kSwitchB) && !system.Switch(c.SwitchB)) return false;
  if ((f & TLcfEventCondition::kVariable) && system.Variable(c.VariableID) < c.VariableValue) return false;
  if ((f & TLcfEventCondition::kItem) && !(party && party->HasItem(c.ItemID))) return false;
  if ((f & TLcfEventCondition::kActor) && !(party && party->IsMember(c.ActorID))) return false;
  if ((f & TLcfEventCondition::kTimer) && (party ? party->TimerSeconds() : 0) > c.TimerSeconds) return false;
  return true;
}

const TLcfEventPageItem* TLcfgEventItem::ChoosePage() const {
  // Pages are searched from the highest ID down, so the first match wins: with pages 1 and 3 both
  // holding, page 3 is chosen.
  for (int id = record_->Pages.Count(); id >= 1; --id) {
    const TLcfEventPageItem& page = record_->Pages.Get(id);
    if (ConditionsHold(page.Condition)) return &page;
  }
  return nullptr;
}

void TLcfgEventItem::RefreshPage() {
  const TLcfEventPageItem* chosen = ChoosePage();
  // A page-less event stops, is not started, and takes no part in blocking.
  if (!chosen) {
    Started = 0;
    Running = 0;
    page_ = nullptr;
    Through = 1;  // a page-less event blocks nothing
    return;
  }
  // The same page again resets nothing, so Started, the route index and a running parallel script
  // all carry on.
  if (chosen == page_) return;
  const TLcfEventPageItem* previous = page_;
  page_ = chosen;
  Started = 0;
  Running = 0;
  GraphicName = chosen->CharSetName;
  GraphicIndex = chosen->CharSetIndex;
  // The direction changes only when no step is in progress, and only for a first page or one whose
  // direction or pattern differs.
  if (Remaining == 0 &&
      (!previous || previous->Direction != chosen->Direction || previous->Pattern != chosen->Pattern)) {
    Direction = Facing = chosen->Direction;
  }
  if (chosen->AnimType == atFixedGraphic || chosen->AnimType == atSpin) Pattern = chosen->Pattern;
  Transparency = chosen->Transparent ? kTransparentLevel : 0;
  Frequency = chosen->MoveFrequency;
  Layer = chosen->Layer;
  ForbidOverlap = chosen->Overlap;
  AnimationType = chosen->AnimType;
  Speed = chosen->MoveSpeed;
  FixedFacing = chosen->AnimType == atFixedStepWhenMoving || chosen->AnimType == atFixedStepAlways ||
                chosen->AnimType == atFixedGraphic;
  if (FixedFacing) Facing = chosen->Direction;
  const int t = StopLimitFor(Frequency);
  // A random mover draws its stop limit: a draw r gives (r + 3) * t / 5, so t = 30 and r = 2 give
  // 30. A custom mover waits half of t.
  if (chosen->MoveType == mtRandom) StopLimit = (Map().Rng().Next(4) + 3) * t / 5;
  else if (chosen->MoveType == mtCustom) StopLimit = t / 2;
  else StopLimit = t;
  // The route position survives only if the new page's route equals the old one.
  if (!previous || !previous->MoveRoute.SameRoute(chosen->MoveRoute)) PageRouteIndex = 0;
  Through = ThroughSetting;
  // Stopping the old page's parallel script lets Update start the new page's script on its next
  // frame.
  ParallelScripter.Clear();
}

void TLcfgEventItem::Start() {
  if (!Active || Started || !page_) return;
  if (page_->Script.Count() <= 1) return;  // only the end line
  Started = 1;
  Running = 1;
  const int trigger = page_->Trigger;
  // For touch and action triggers, only Facing turns toward the player; Direction is restored, so
  // the path of movement stays as it was.
  if ((trigger == ptActionKey || trigger == ptPlayerTouch || trigger == ptEventTouch) &&
      !FixedFacing && AnimationType != atSpin) {
    const uint8_t direction = Direction;
    FacePlayer();
    Facing = Direction;
    Direction = direction;
  }
}

// This fires when the player stands on the event's own cell: the event is below or above the
// player, has an event-touch trigger, the map interpreter is idle, and the player is not on a
// forced route.
void TLcfgEventItem::CheckTouchFromBelow() {
  const TLcfgCharacter* player = Map().Player;
  if (!player || !Map().MapInterpreterIdle()) return;
  if (player->X != X || player->Y != Y || Layer == clSame || Trigger() != ptEventTouch) return;
  if (player->ForcedRouteActive) return;
  StopCount = 0;
  Start();
  StartedByAction = 0;
}

void TLcfgEventItem::CheckTouchAhead() {
  const TLcfgCharacter* player = Map().Player;
  if (!player || !Map().MapInterpreterIdle()) return;
  // The cell ahead uses the low three direction bits and wraps on looping maps; the event must be
  // on the player's layer.
  const int d = Direction & 7;
  const int ax = Map().WrapX(X + kDirectionDx[d]), ay = Map().WrapY(Y + kDirectionDy[d]);
  if (ax != player->X || ay != player->Y || Layer != clSame || Trigger() != ptEventTouch) return;
  StopCount = 0;
  Start();
  StartedByAction = 0;
}

void TLcfgEventItem::Move(int direction) {
  if (Remaining > 0) return;
  TLcfgCharacter::Move(direction);
  // A move that leaves no step in progress is followed by a check for the player on the cell
  // ahead.
  if (Remaining == 0) CheckTouchAhead();
}

void TLcfgEventItem::DecideMove() {
  if (!page_) return;
  // The forced route and the auto-start test run every frame, even in the middle of a step.
  RunMoveRoute(ForcedRoute, ForcedRouteIndex, true);
  if (Trigger() == ptAutoStart) {
    Start();
    StartedByAction = 0;
  }
  if (Remaining > 0) return;
  CheckTouchFromBelow();
  if (Running || ForcedRouteActive || page_->MoveType == mtFixed || StopCount < StopLimit) return;
  // While the map interpreter is busy, events move on their own only if MessageEventsMove is set.
  if (!Map().MapInterpreterIdle() && !Map().System().MessageEventsMove) return;

  const uint8_t remembered = Direction;
  const int t = StopLimitFor(Frequency);
  switch (page_->MoveType) {
    case mtRandom: {
      // An r of 8 or 9 pauses with a new random StopCount. An r of 0 or 1 turns left, 2 or 3 turns
      // right, 4 turns around, and anything else keeps the direction before stepping.
      const int r = Map().Rng().Next(10);
      if (r >= 8) {  // a pause
        StopCount = Map().Rng().Next(StopLimit);
        return;
      }
      if (r <= 1) TurnLeft();
      else if (r <= 3) TurnRight();
      else if (r == 4) TurnAround();
      Move(Direction);
      break;
    }
    case mtUpDown:
    case mtLeftRight: {
      const bool vertical = page_->MoveType == mtUpDown;
      const bool onAxis = vertical ? (Direction == dUp || Direction == dDown)
                                   : (Direction == dLeft || Direction == dRight);
      if (!onAxis) Direction = vertical ? dDown : dRight;
      Move(Direction);
      // A blocked axis mover turns back once StopCount reaches t + 20, for example 50 with t = 30.
      if (Remaining == 0 && StopCount >= t + kTurnAroundAfter) {
        TurnAround();
        Move(Direction);
      }
      break;
    }
    case mtTowardPlayer:
    case mtAwayFromPlayer: {
      // Off screen the facing is random. On screen, r = 0 picks a random facing, r = 1 keeps the
      // current one, and any higher r faces toward or away from the player.
      if (!IsOnScreen()) {
        FaceRandom();
      } else {
        const int r = Map().Rng().Next(10);
        if (r == 0) FaceRandom();
        else if (r >= 2) {
          if (page_->MoveType == mtTowardPlayer) FacePlayer();
          else FaceAwayFromPlayer();
        }
      }
      Move(Direction);
      break;
    }
    // A custom route manages its own timing, so the bookkeeping below is skipped.
    case mtCustom: RunMoveRoute(page_->MoveRoute, PageRouteIndex, false); return;
    default: return;
  }
  // If no step began, the old direction is put back unless the event has started or StopCount has
  // reached t + 60, in which case StopCount is zeroed. If a step began, a new stop limit is drawn.
  if (Remaining == 0) {
    if (!Started && StopCount < t + kKeepDirectionAfter) {
      Direction = remembered;
      if (!FixedFacing && remembered < 4) Facing = remembered;
    } else {
      StopCount = 0;
    }
  } else {
    StopLimit = page_->MoveType == mtRandom ? (Map().Rng().Next(4) + 3) * t / 5 : t;
  }
}

void TLcfgEventItem::UpdateFacing() {
  // On a spin page the base facing update is skipped.
  if (page_ && page_->AnimType == atSpin) return;
  TLcfgCharacter::UpdateFacing();
}

void TLcfgEventItem::Update() {
  if (!Active || !page_) return;
  // The interpreter is attached every frame and restarted from the page's script whenever it is
  // idle. Without a ScriptContext, no parallel script runs.
  if (Trigger() == ptParallel && Map().ScriptContext) {
    ParallelScripter.Attach(*Map().ScriptContext);
    if (!ParallelScripter.IsRunning())
      ParallelScripter.StartScript(ID, page_->Script,
                                   record_ ? MapEventOrigin(Map(), *record_, page_->ID) : TScriptOrigin{});
    ParallelScripter.RunParallelFrame();
  }
  TLcfgCharacter::Update();
}

void TLcfgEventItem::Draw(TVeliskBoard& board, const TFieldDrawState& state) {
  // An event without a page is not drawn.
  if (page_) TLcfgCharacter::Draw(board, state);
}

TLcfgEventItem& TLcfgEvent::Get(int32_t id) const {
  TLcfgEventItem* item = Find(id);
  if (!item) throw Error("Invalid Event Name");
  return *item;
}

TLcfgEventItem& TLcfgEvent::ItemAt(int index) const {
  TLcfgEventItem* item = Items(index);
  if (!item) throw Error("Invalid Event Name");
  return *item;
}

void TLcfgEvent::RefreshAll() {
  for (int i = 0; i < Count(); ++i) Items(i)->RefreshPage();
}

std::unique_ptr<TCatalogItem> TLcfgEvent::CreateItem(int32_t id) const {
  // The item has its fields cleared only; the caller must reset it or read it.
  return std::make_unique<TLcfgEventItem>(map_, id);
}

}  // namespace kestel
