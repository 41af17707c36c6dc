// Flow-control commands and the conditions of the conditional branch.
#include "interpreter/FlowCommands.h"

#include <algorithm>
#include <climits>

#include "battlers/LGD_PartyInfo.h"
#include "common/Error.h"
#include "data/DataBaseObj.h"
#include "game/LGD_System.h"
#include "interpreter/LGD_Scripter.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"

namespace kestel {

namespace {

// Frames per tenth of a second.
constexpr int kFramesPerTenth = 6;
// The character code of the frame's own event in a call.
constexpr int32_t kThisEvent = 10005;

enum TCallSource : int32_t { csCommonEvent = 0, csMapEvent = 1 };

const TLcfGameDatabase& Database(const TCommandStep& step) {
  if (!step.Game.Database) throw Error("the database is not loaded");
  return *step.Game.Database;
}

// Parameter 2: 0 asks for the first form of a two-way condition (on, at least, held).
bool FirstForm(const TLcfEventScriptLine& line) { return line.Param(2) == 0; }

bool SwitchHolds(const TCommandStep& s) {
  const bool on = s.Game.System.Switch(s.Line.Param(1)) != 0;
  return FirstForm(s.Line) ? on : !on;
}

enum TCompare : int32_t { cmEqual, cmAtLeast, cmAtMost, cmAbove, cmBelow, cmNotEqual };

bool VariableHolds(const TCommandStep& s) {
  const TLcfgSystem& system = s.Game.System;
  const int32_t value = system.Variable(s.Line.Param(1));
  const int32_t other = FirstForm(s.Line) ? s.Line.Param(3) : system.Variable(s.Line.Param(3));
  switch (s.Line.Param(4)) {
    case cmEqual: return value == other;
    case cmAtLeast: return value >= other;
    case cmAtMost: return value <= other;
    case cmAbove: return value > other;
    case cmBelow: return value < other;
    case cmNotEqual: return value != other;
    default: return false;
  }
}

bool TimerHolds(const TCommandStep& s) {
  const int seconds = s.Game.Party.TimerSeconds();
  return FirstForm(s.Line) ? seconds >= s.Line.Param(1) : seconds <= s.Line.Param(1);
}

bool GoldHolds(const TCommandStep& s) {
  const int32_t gold = s.Game.Party.Gold;
  return FirstForm(s.Line) ? gold >= s.Line.Param(1) : gold <= s.Line.Param(1);
}

bool ItemHolds(const TCommandStep& s) {
  const bool held = s.Game.Party.HasItem(s.Line.Param(1));
  return FirstForm(s.Line) ? held : !held;
}

// By parameter 2, against parameter 3 (the name against the line's string).
enum TActorTest : int32_t {
  atInParty, atName, atLevelAtLeast, atHpAtLeast, atKnowsSkill, atEquipped, atCondition,
};

bool ActorHolds(const TCommandStep& s) {
  const int32_t id = s.Line.Param(1), value = s.Line.Param(3);
  const TLcfgPlayerItem& actor = s.Game.Battlers.Actors().Get(id);
  switch (s.Line.Param(2)) {
    case atInParty: return s.Game.Party.IsMember(id);
    case atName: return actor.GetName() == s.Line.Text;
    case atLevelAtLeast: return actor.Level >= value;
    case atHpAtLeast: return actor.Hp >= value;
    case atKnowsSkill: return actor.KnowsSkill(value);
    case atEquipped: return actor.IsWearing(value);
    case atCondition: return actor.HasCondition(value);
    default: return false;
  }
}

// Parameter 2 in the characters' own numbering: 0 up, 1 right, 2 down, 3 left.
bool FacingHolds(const TCommandStep& s) {
  const int32_t facing = s.Line.Param(2);
  if (facing < dUp || facing > dLeft) return false;
  return s.Scripter.CharacterByCode(s.Line.Param(1), s.Frame).Facing == facing;
}

// Parameter 1: 0 boat, 1 ship, 2 airship; boarding and leaving do not count as riding.
bool VehicleHolds(const TCommandStep& s) {
  const TLcfgParty* player = s.Game.Player;
  return player && player->InVehicle && player->VehicleKind == s.Line.Param(1) + vkBoat;
}

bool StartedByActionHolds(const TCommandStep& s) { return s.Frame.StartedByAction != 0; }

bool MusicLoopedHolds(const TCommandStep& s) { return s.Game.System.Audio().MelvaneGetMusicLooping(); }

struct TConditionRow {
  TConditionKind Kind;
  bool (*Holds)(const TCommandStep&);  // nullptr: not built yet, reads false
};

constexpr TConditionRow kConditions[] = {
    {TConditionKind::Switch, SwitchHolds},
    {TConditionKind::Variable, VariableHolds},
    {TConditionKind::Timer, TimerHolds},
    {TConditionKind::Gold, GoldHolds},
    {TConditionKind::Item, ItemHolds},
    {TConditionKind::Actor, ActorHolds},
    {TConditionKind::Facing, FacingHolds},
    {TConditionKind::Vehicle, VehicleHolds},
    {TConditionKind::StartedByAction, StartedByActionHolds},
    {TConditionKind::MusicLooped, MusicLoopedHolds},
};

const TConditionRow* FindCondition(int32_t kind) {
  for (const TConditionRow& row : kConditions)
    if (static_cast<int32_t>(row.Kind) == kind) return &row;
  return nullptr;
}

// The script a call names, the event its frame belongs to and where the script comes from.
const TLcfEventScriptList& CalledScript(const TCommandStep& step, int32_t& eventId, TScriptOrigin& origin) {
  const TLcfEventScriptLine& line = step.Line;
  // A common event called by a map event acts for it: "this event" inside it (a chest's own
  // move route, erasing it) is the caller, not a missing event 0 that would end the game.
  eventId = step.Frame.EventId;
  if (line.Param(0) == csCommonEvent) {
    const TLcfCommonEventItem& common = Database(step).CommonEvents.Get(line.Param(1));
    origin = CommonEventOrigin(common);
    return common.Script;
  }
  int32_t id, page;
  if (line.Param(0) == csMapEvent) {
    id = line.Param(1) == kThisEvent ? step.Frame.EventId : line.Param(1);
    page = line.Param(2);
  } else {
    id = step.Game.System.Variable(line.Param(1));
    page = step.Game.System.Variable(line.Param(2));
  }
  const TLcfEventItem* record = step.Game.Map.Events.Get(id).EventRecord();
  if (!record) throw Error("Invalid Event Name");
  eventId = id;
  const TLcfEventPageItem& called = record->Pages.Get(page);
  origin = MapEventOrigin(step.Game.Map, *record, called.ID);
  return called.Script;
}

}  // namespace

void EnterCase(const TCommandStep& step, int caseValue) {
  uint8_t* branch = step.Frame.Branch(step.Line.Indent);
  if (branch && *branch == caseValue) {
    *branch = 255;
    return;
  }
  step.Frame.SkipToIndent(step.Line.Indent);
}

bool EvaluateCondition(const TCommandStep& step) {
  const TConditionRow* row = FindCondition(step.Line.Param(0));
  return row && row->Holds && row->Holds(step);
}

bool ConditionBuilt(int32_t kind) {
  const TConditionRow* row = FindCondition(kind);
  return row && row->Holds;
}

namespace flow {

void Nothing(const TCommandStep&) {}

void EndOfScript(const TCommandStep& step) { step.Scripter.Return(); }

void ConditionalBranch(const TCommandStep& step) {
  uint8_t* branch = step.Frame.Branch(step.Line.Indent);
  if (!branch) return step.Frame.SkipToIndent(step.Line.Indent);
  *branch = EvaluateCondition(step) ? 0 : 1;
  EnterCase(step, 0);
}

void ElseBranch(const TCommandStep& step) { EnterCase(step, 1); }

void JumpToLabel(const TCommandStep& step) {
  const auto& lines = step.Frame.Script.All();
  const int32_t label = step.Line.Param(0);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].Code == CodeNumber(EventCode::Label) && lines[i].Param(0) == label) {
      step.Frame.LineIndex = static_cast<int32_t>(i + 1);
      return;
    }
  }
}

void LoopEnd(const TCommandStep& step) {
  const auto& lines = step.Frame.Script.All();
  for (int32_t i = step.Frame.LineIndex - 1; i >= 0; --i) {
    const TLcfEventScriptLine& line = lines[static_cast<size_t>(i)];
    if (line.Code == CodeNumber(EventCode::Loop) && line.Indent == step.Line.Indent) {
      step.Frame.LineIndex = i + 1;
      return;
    }
  }
}

void BreakLoop(const TCommandStep& step) {
  // Leaves at the first loop end that follows, whatever its indent: a break placed before an
  // inner loop continues after that inner loop's end.
  const auto& lines = step.Frame.Script.All();
  int32_t i = step.Frame.LineIndex;
  for (; i < static_cast<int32_t>(lines.size()); ++i) {
    const int32_t code = lines[static_cast<size_t>(i)].Code;
    if (code == CodeNumber(EventCode::EndOfScript)) break;
    if (code == CodeNumber(EventCode::LoopEnd)) {
      ++i;
      break;
    }
  }
  step.Frame.LineIndex = i;
}

void EndEventProcessing(const TCommandStep& step) { step.Scripter.Return(); }

void EraseEvent(const TCommandStep& step) {
  if (step.Frame.EventId == 0) return;
  // Inactive until the map is loaded again.
  if (TLcfgEventItem* event = step.Game.Map.Events.Find(step.Frame.EventId)) event->Active = 0;
}

void CallEvent(const TCommandStep& step) {
  if (step.Scripter.Stack.Count() > TLcfgBaseScripter::kMaxFrames) throw Error("Events Call Limit Exceeded");
  int32_t eventId = 0;
  TScriptOrigin origin;
  const TLcfEventScriptList& script = CalledScript(step, eventId, origin);
  step.Scripter.Push(eventId, script, false, origin);
}

void Comment(const TCommandStep& step) {
  const auto& lines = step.Frame.Script.All();
  int32_t& i = step.Frame.LineIndex;
  while (i < static_cast<int32_t>(lines.size()) && lines[static_cast<size_t>(i)].Code == CodeNumber(EventCode::CommentLine)) ++i;
}

void Wait(const TCommandStep& step) {
  const int64_t frames = int64_t{step.Line.Param(0)} * kFramesPerTenth;
  step.Scripter.WaitFrames = static_cast<int32_t>(std::clamp<int64_t>(frames, 1, INT32_MAX));
}

}  // namespace flow
}  // namespace kestel
