// The interpreter core: frames, the stack, the single step and the three drivers.
#include "interpreter/LGD_Scripter.h"

#include <algorithm>

#include "battlers/LGD_Monster.h"
#include "battlers/LGD_PartyInfo.h"
#include "common/Error.h"
#include "data/LD_CmnEvent.h"
#include "game/LGD_System.h"
#include "interpreter/CommandTable.h"
#include "interpreter/UnknownCommands.h"
#include "kit/MultiInput.h"
#include "platform/Platform.h"
#include "platform/Warning.h"
#include "presentation/MessagePool.h"
#include "presentation/MessageWindow.h"
#include "world/LGD_Map.h"

namespace kestel {

namespace {

using namespace fields;

// Character codes of commands that name a character.
enum TCharacterCode : int {
  // The vehicle codes are consecutive so CharacterByCode can index the vehicle array by
  // subtraction; any value outside 10001..10005 is taken as a map event ID.
  ccPlayer = 10001, ccBoat = 10002, ccShip = 10003, ccAirship = 10004, ccThisEvent = 10005
};

// The branch byte a closed inn offer answered with: 0 stays.
constexpr uint8_t kStay = 0;

using F = TLcfgScriptData;
// Chunk layout of a saved frame. Each SizeOf row names the chunk whose length it records:
// ScriptSize sizes chunk 2 and BranchSize sizes chunk 22, both filled in by BeforeSave.
constexpr TFieldRow kFrameRows[] = {
    SizeOf<&F::ScriptSize>(1, "ScriptSize", 2),
    Block<&F::ScriptData>(2, "ScriptData", TFieldHint::Script),
    Int<&F::LineIndex>(11, "LineIndex", 0),
    Int<&F::EventId>(12, "EventId", 0),
    Byte<&F::StartedByAction>(13, "StartedByAction", 0),
    SizeOf<&F::BranchSize>(21, "BranchSize", 22),
    Block<&F::Branches>(22, "Branches"),
};

using S = TLcfgBaseScripter;
// Chunk 22 is a Custom row because the key variable's saved width varies; DescribeField decides
// how it is read and written.
constexpr TFieldRow kScripterRows[] = {
    Nested<&S::Stack>(1, "Stack"),
    Byte<&S::WaitMessage>(4, "WaitMessage", 0),
    Byte<&S::BattleEscapeCheck>(11, "BattleEscapeCheck", 0),
    Byte<&S::WaitMovement>(13, "WaitMovement", 0),
    Byte<&S::WaitKey>(21, "WaitKey", 0),
    Custom(22, "KeyVariable", TFieldKind::Byte),
    Byte<&S::KeyDirections>(23, "KeyDirections", 0),
    Byte<&S::KeyDecision>(24, "KeyDecision", 0),
    Byte<&S::KeyCancel>(25, "KeyCancel", 0),
    Int<&S::WaitFrames>(31, "WaitFrames", 0),
};

}  // namespace

const TRecordSchema TLcfgScriptData::kSchema{"TLcfgScriptData", kFrameRows};
const TRecordSchema TLcfgBaseScripter::kSchema{"TLcfgBaseScripter", kScripterRows};

// Frames.

void TLcfgScriptData::Clear() {
  // Origin is reset here because it has no chunk of its own and is not saved.
  TCatalogBaseItem::Clear();
  Script.Clear();
  Origin = {};
}

// The byte array grows on demand. For example, indent 3 on an empty array resizes it to four zero
// bytes and returns the address of the fourth.
uint8_t* TLcfgScriptData::Branch(int indent) {
  if (indent < 0 || indent > kMaxIndent) return nullptr;
  const size_t need = static_cast<size_t>(indent) + 1;
  if (Branches.size() < need) Branches.resize(need, 0);
  return &Branches[static_cast<size_t>(indent)];
}

// This is a plain address-range test, so a pointer into another frame's bytes, or nullptr, gives
// false.
bool TLcfgScriptData::HoldsBranchByte(const uint8_t* p) const {
  return p && !Branches.empty() && p >= Branches.data() && p < Branches.data() + Branches.size();
}

// A negative index starts the scan at 0. When no line at or after the index has the indent, the
// index ends at the line count, past the last line.
void TLcfgScriptData::SkipToIndent(int indent) {
  const auto& lines = Script.All();
  const int32_t count = static_cast<int32_t>(lines.size());
  int32_t i = std::max(LineIndex, 0);
  while (i < count && lines[static_cast<size_t>(i)].Indent != indent) ++i;
  LineIndex = i;
}

// Loading turns the saved bytes back into lines. A parse that runs out of bytes is re-raised
// naming this frame's ID and the reader offset.
void TLcfgScriptData::AfterLoad() {
  TByteReader r(ScriptData);
  try {
    Script.Parse(r);
  } catch (const EStreamRead&) {
    throw EStreamRead(r.Offset(), "script of interpreter frame " + std::to_string(ID) + " ends inside a line");
  }
  // The raw bytes are dropped once parsed; BeforeSave rebuilds them from Script.
  ScriptData.clear();
  // A saved array longer than kMaxIndent + 1 (1024) bytes is cut to that length, matching what
  // Branch can address.
  if (Branches.size() > static_cast<size_t>(kMaxIndent) + 1) Branches.resize(static_cast<size_t>(kMaxIndent) + 1);
}

// The script is re-encoded on every save, and both size fields are taken from the data actually
// written.
void TLcfgScriptData::BeforeSave() {
  TByteWriter w;
  Script.Pack(w);
  ScriptData = w.Take();
  ScriptSize = static_cast<int32_t>(ScriptData.size());
  BranchSize = static_cast<int32_t>(Branches.size());
}

// The base interpreter.

TScriptContext& TLcfgBaseScripter::Context() const {
  if (!context_) throw Error("the interpreter has no game to run in");
  return *context_;
}

// Frames are released only when attached, because ReleaseFrame reaches the window through
// context_.
void TLcfgBaseScripter::Clear() {
  if (context_) {
    for (int i = 0; i < Stack.Count(); ++i) ReleaseFrame(*Stack.Items(i));
  }
  TCatalogBaseItem::Clear();
  KeyVariable = 0;
  escapeIndent_ = 0;
}

// Reading always takes chunk 22 as a raw block so AfterLoad can tell the two widths apart. Writing
// picks the one-byte form for 0..255, while, for example, 300 goes out as a compressed integer.
void TLcfgBaseScripter::DescribeField(int chunk, TCatalogVarData& d, bool reading) {
  if (chunk != 22) return TCatalogBaseItem::DescribeField(chunk, d, reading);
  // Saves hold the key variable in one byte; a number that does not fit is written as a
  // compressed integer instead of losing its high bits.
  if (reading) d = TCatalogVarData(TFieldKind::Block, &keyVariableRead_, 0);
  else if (KeyVariable >= 0 && KeyVariable <= 255) d = TCatalogVarData(&keyVariableByte_, uint8_t{0});
  else d = TCatalogVarData(&KeyVariable, 0);
}

// The cached byte only matters when DescribeField chose the one-byte form, that is, for 0..255.
void TLcfgBaseScripter::BeforeSave() { keyVariableByte_ = static_cast<uint8_t>(KeyVariable); }

// A one-byte chunk is the value itself, and a longer one is decoded as a compressed integer. An
// absent chunk leaves the 0 that Clear set.
void TLcfgBaseScripter::AfterLoad() {
  if (keyVariableRead_.size() == 1) {
    KeyVariable = keyVariableRead_[0];
  } else if (!keyVariableRead_.empty()) {
    TByteReader r(keyVariableRead_);
    KeyVariable = r.ReadInt();
  }
  keyVariableRead_.clear();
}

// The saved state is kept when either edit count is unknown: nothing saved, nothing attached, or
// no unit loaded.
bool TLcfgBaseScripter::TakesSavedState() const {
  if (!SavedMapEditCount || !context_) return true;
  const TLcfMap* unit = context_->Map.LoadedMapUnit();
  return !unit || unit->EditCount == *SavedMapEditCount;
}

// Clearing first means fields absent from the stream start from their reset values, not from the
// previous run.
void TLcfgBaseScripter::LoadFromStream(TByteReader& stream) {
  Clear();
  TCatalogBaseItem::LoadFromStream(stream);
  // State saved against another edit of the map unit would point into lines that moved.
  if (!TakesSavedState()) Clear();
}

void TLcfgBaseScripter::StartScript(int32_t eventId, const TLcfEventScriptList& script, const TScriptOrigin& origin) {
  Clear();
  Push(eventId, script, false, origin);
}

TLcfgScriptData& TLcfgBaseScripter::Push(int32_t eventId, const TLcfEventScriptList& script, bool startedByAction,
                                         const TScriptOrigin& origin) {
  TLcfgScriptData& frame = Stack.Add();
  frame.Script.Assign(script);
  frame.EventId = eventId;
  frame.StartedByAction = startedByAction ? 1 : 0;
  frame.Origin = origin;
  return frame;
}

// A choice or inn answer pointing into this frame's branch bytes would dangle once the frame is
// deleted. Dropping InnCheck with it also stops the pending rest and gold loss in StepLine.
// Requires an attached context.
void TLcfgBaseScripter::ReleaseFrame(TLcfgScriptData& frame) {
  TLcfMessageWindow& window = context_->Message;
  if (frame.HoldsBranchByte(window.ChoiceResult)) {
    window.ChoiceResult = nullptr;
    window.InnCheck = false;
  }
  if (context_->Scenes) context_->Scenes->ReleaseResult(frame);
}

void TLcfgBaseScripter::Return() {
  TLcfgScriptData* top = Top();
  if (!top) return;
  if (context_) {
    TScriptContext& game = *context_;
    // Only the last frame of a map event's script frees the event and clears the face; returns
    // from called frames leave both alone.
    if (Stack.Count() == 1 && top->EventId != 0) {
      if (TLcfgEventItem* event = game.Map.Events.Find(top->EventId)) {
        // Turns back from facing the player.
        event->UpdateFacing();
        event->Running = 0;
      }
      game.System.FaceName.clear();
      game.System.RefreshFace();
    }
    // The frame is released before Delete, while its branch bytes still exist for the address
    // test.
    ReleaseFrame(*top);
  }
  Stack.Delete(top->ID);
  // Every wait is cleared, so the frame below never inherits a wait set by the one that ended.
  WaitMessage = 0;
  WaitMovement = 0;
  WaitKey = 0;
  WaitFrames = 0;
}

bool TLcfgBaseScripter::MovementPending() const {
  bool pending = false;
  context_->Map.ForEachCharacter([&](TLcfgCharacter& c) {
    // A character counts as pending only while its forced route is active and not yet done once.
    if (c.ForcedRouteActive && !c.ForcedRouteDone) pending = true;
  });
  return pending;
}

void TLcfgBaseScripter::ArmBattleEscapeCheck(int indent) {
  // Only the indent is remembered; the check itself runs at the start of the next StepLine.
  BattleEscapeCheck = 1;
  escapeIndent_ = indent;
}

bool TLcfgBaseScripter::Step() {
  TLcfgScriptData* frame = Top();
  // line starts as the index of the line that ran last; StepLine replaces frame and line through
  // its reference parameters once a line is taken.
  int32_t line = frame ? frame->LineIndex : 0;
  try {
    // An Error is tagged with the place only if the frame is still on the stack and the error has
    // no place yet. A frame that returned inside the line is no longer found, so nothing is added.
    return StepLine(frame, line);
  } catch (Error& e) {
    // Only while the frame is still on the stack: a line that ended its frame says nothing of it.
    for (int i = 0; i < Stack.Count() && frame && e.Place().empty(); ++i)
      if (Stack.Items(i) == frame) e.SetPlace(ScriptPlace(*this, *frame, line));
    throw;
  }
}

void TLcfgBaseScripter::NoteUnknownCode(const TLcfgScriptData& frame, int32_t code, int32_t line) const {
  TUnknownCommands* unknown = Context().UnknownCommands;
  // FirstMet reports each code only once, so repeated lines of one unknown code warn a single
  // time.
  if (!unknown || !unknown->FirstMet(code)) return;
  platform::Warn("command code " + std::to_string(code) + " is not known; its lines are skipped (first at " +
                 ScriptPlace(*this, frame, line) + ")");
}

bool TLcfgBaseScripter::StepLine(TLcfgScriptData*& frame, int32_t& line) {
  TScriptContext& game = Context();
  TLcfMessageWindow& window = game.Message;
  // The pending checks run in a fixed order before any line: battle escape, inn answer, forced
  // movement, key wait. Each can end the step without taking a line.
  if (BattleEscapeCheck) {
    BattleEscapeCheck = 0;
    TLcfgScriptData* top = Top();
    const uint8_t* result = top ? top->Branch(escapeIndent_) : nullptr;
    constexpr uint8_t kEscaped = 1;
    // A branch byte of 1 at the armed indent means the battle was escaped, which ends the top
    // frame at once.
    if (result && *result == kEscaped) {
      Return();
      return false;
    }
  }
  if (window.InnCheck) {
    if (window.Exists()) return false;
    window.InnCheck = false;
    // The stay answer (branch byte 0) pays max(0, InnPrice) gold and rests; any other answer only
    // ends the check.
    if (window.ChoiceResult && *window.ChoiceResult == kStay) {
      game.Party.LoseGold(std::max(0, window.InnPrice));
      if (game.Field) game.Field->InnRest();
    }
  }
  if (WaitMovement) {
    if (MovementPending()) return false;
    WaitMovement = 0;
  }
  if (WaitKey) {
    if (window.Exists()) return false;
    game.System.SetVariable(KeyVariable, ReadKeyCode(TKeyReadMode::Wait));
    game.Map.RefreshAllEvents();
    // A key wait keeps waiting while the stored code is 0, that is, no accepted key was pressed
    // this frame.
    if (game.System.Variable(KeyVariable) == 0) return false;
    WaitKey = 0;
  }
  frame = Top();
  if (!frame) return false;
  const TLcfEventScriptLine* current = frame->Script.Lines(frame->LineIndex);
  // Running past the last line behaves like an end line. It returns true so the driver goes on to
  // the frame below.
  if (!current) {
    // A script whose lines run out without an end line ends there.
    Return();
    return true;
  }
  const TCommandRow* row = FindCommandRow(current->Code);
  // Commands gated on the window wait while it exists. The one exception is a message following
  // another while its window is closing after having been open, which reuses that window.
  if (row && row->Gate != TWindowGate::None && window.Exists()) {
    // A message may follow another while the window closes, reusing it.
    const bool reusable = row->Gate == TWindowGate::Message && window.CloseState > 0 && window.WasOpen();
    if (!reusable) return false;
  }
  // The index moves before the handler runs, so handlers see LineIndex pointing at the following
  // line and may advance it further. line becomes the 1-based number of the running line.
  line = ++frame->LineIndex;  // counted from 1
  if (row && row->Handler) row->Handler(TCommandStep{*this, game, *frame, *current});
  else if (!row) NoteUnknownCode(*frame, current->Code, line);
  return true;
}

TLcfgCharacter& TLcfgBaseScripter::CharacterByCode(int code, const TLcfgScriptData& frame) const {
  TLcfgMap& map = Context().Map;
  TLcfgCharacter* character = nullptr;
  // For example, 10003 gives Vehicles[1]. Player and vehicle slots that are null raise "Invalid
  // Event Name", and map events come from Events.Get.
  if (code == ccPlayer) character = map.Player;
  else if (code >= ccBoat && code <= ccAirship) character = map.Vehicles[static_cast<size_t>(code - ccBoat)];
  else return map.Events.Get(code == ccThisEvent ? frame.EventId : code);
  if (!character) throw Error("Invalid Event Name");
  return *character;
}

int TLcfgBaseScripter::ReadKeyCode(TKeyReadMode mode) const {
  const TMultiInput* input = Context().Input.get();
  if (!input) return kcNone;
  const bool wait = mode == TKeyReadMode::Wait;
  // Wait mode sees only keys newly pressed this frame, while held mode sees keys currently down.
  const uint16_t keys = wait ? input->Pressed() : input->Held();
  int code = kcNone;
  if (KeyDirections) {
    if (wait) {
      // First match wins, in this order.
      constexpr std::pair<uint16_t, int> kOrder[] = {{ibUp, kcUp}, {ibRight, kcRight}, {ibLeft, kcLeft}, {ibDown, kcDown}};
      for (const auto& [bit, value] : kOrder) {
        if (keys & bit) {
          code = value;
          break;
        }
      }
    } else {
      // Keypad directions 2, 4, 6, 8 halve into 1..4.
      code = input->Direction() / 2;
    }
  }
  // Later tests win: cancel over decision over a direction.
  if (KeyDecision && (keys & ibDecision)) code = kcDecision;
  if (KeyCancel && (keys & ibCancel)) code = kcCancel;
  return code;
}

void TLcfgBaseScripter::LatchInput() const {
  if (TMultiInput* input = Context().Input.get()) input->FlushInput();
}

// The map interpreter.

bool TLcfgScripter::EndOnF10() {
  const TScriptContext& game = Context();
  // Outside a test play, without input, or with F10 up, this does nothing. With F10 held it stops
  // the frame even when no event is running.
  if (!game.TestPlay || !game.Input || !game.Input->KeyHeld(platform::vk::F10)) return false;
  if (IsRunning()) {
    game.Message.Close();
    if (game.Map.Player) game.Map.Player->EndMoveRoute();
    Return();
  }
  return true;
}

bool TLcfgScripter::ShowPoolMessage() {
  TScriptContext& game = Context();
  if (game.Pool.Count() == 0) return false;
  TLcfMessageWindow& window = game.Message;
  // The first frame of the closing animation may still take the next page.
  if (window.Exists() && window.CloseState != 1) return true;
  game.System.FaceAllowed = 0;
  window.PrepareMessage();
  constexpr int kLinesPerPage = 4;
  // A page takes at most four lines. For example, the pool "", "A", "", "B" skips the leading
  // empty text, adds "A", stops at the next empty text, and leaves "B" for the next page.
  while (game.Pool.Count() > 0 && window.LineCount() < kLinesPerPage) {
    std::string text = game.Pool.Take();
    // An empty text ends the page, once the page has a line.
    if (text.empty()) {
      if (window.LineCount() > 0) break;
      continue;
    }
    window.AddLine(text);
  }
  // A page that ended up with no lines closes the window; true is returned either way because the
  // pool was not empty.
  if (window.LineCount() > 0) WaitMessage = 1;
  else window.Close();
  return true;
}

void TLcfgScripter::StartWaitingEvents() {
  TScriptContext& game = Context();
  auto pushed = [&] {
    game.System.FaceName.clear();
    game.System.RefreshFace();
  };
  if (game.CommonEvents) {
    if (const TLcfCommonEventItem* common = game.CommonEvents->ReadyAutoStart()) {
      // Both a common event and a map event may be pushed in one call, and the map event's frame
      // ends on top, so it runs first.
      Push(0, common->Script, false, CommonEventOrigin(*common));
      pushed();
    }
  }
  TLcfgEvent& events = game.Map.Events;
  for (int i = 0; i < events.Count(); ++i) {
    TLcfgEventItem& event = *events.Items(i);
    if (!event.Started) continue;
    // Started is cleared even for inactive events or events without a page, so they do not start
    // later. Events after the first pushed one keep their flag for a later call.
    event.Started = 0;
    const TLcfEventPageItem* page = event.ActivePage();
    if (!event.Active || !page) continue;
    const TScriptOrigin origin = event.EventRecord() ? MapEventOrigin(game.Map, *event.EventRecord(), page->ID)
                                                     : TScriptOrigin{};
    Push(event.ID, page->Script, event.StartedByAction != 0, origin);
    pushed();
    break;
  }
}

void TLcfgScripter::RunMapFrame() {
  TScriptContext& game = Context();
  const TLcfMessageWindow& window = game.Message;
  // executed counts lines taken, bounded by kLinesPerFrame. A wait, pool text, open window,
  // vehicle transition, failed step or scene change ends the frame early.
  for (int executed = 0; executed < kLinesPerFrame;) {
    if (WaitFrames > 0) {
      --WaitFrames;
      return;
    }
    if (EndOnF10()) return;
    if (ShowPoolMessage()) return;
    if (!IsRunning()) {
      StartWaitingEvents();
      if (!IsRunning()) return;
    }
    // A window still open and not closing blocks the step. Once it starts closing, Step's own
    // gating decides.
    if (window.Exists() && window.CloseState == 0) return;
    if (game.Field && game.Field->VehicleInTransition()) return;
    if (!Step()) return;
    if (game.System.SceneId != sidField) return;
    ++executed;
  }
}

// Parallel interpreters.

void TLcfgRegularScripter::Return() {
  // With a single frame nothing is popped: the index returns to the first line. RunParallelFrame
  // then stops at the check on LineIndex 0 so the restart runs next frame.
  if (Stack.Count() >= 2) return TLcfgBaseScripter::Return();
  // The script starts over; the rest runs next frame.
  if (TLcfgScriptData* bottom = Top()) bottom->LineIndex = 0;
}

void TLcfgRegularScripter::RunParallelFrame() {
  TScriptContext& game = Context();
  for (int executed = 0; executed < kLinesPerFrame; ++executed) {
    if (!IsRunning()) return;
    if (WaitFrames > 0) {
      --WaitFrames;
      return;
    }
    if (WaitMessage) {
      if (game.Message.Exists()) return;
      WaitMessage = 0;
    }
    if (!Step() || !IsRunning()) return;
    // Top is non-null here, since IsRunning held just above.
    const TLcfgScriptData& top = *Top();
    if (top.EventId != 0) {
      // An erased event stops its script.
      const TLcfgEventItem* event = game.Map.Events.Find(top.EventId);
      if (!event || !event->Active) return;
    }
    if (game.System.SceneId != sidField) return;
    // The script just wrapped to its start; stopping here keeps one driver call from running it
    // twice.
    if (Stack.Count() == 1 && top.LineIndex == 0) return;
  }
}

// The battle interpreter.

void TLcfgBattleScripter::Clear() {
  TLcfgBaseScripter::Clear();
  // Executed marks are dropped with the stack, so a reset battle interpreter may start every page
  // again.
  Executed.clear();
}

void TLcfgBattleScripter::Return() {
  TLcfgBaseScripter::Return();
  // Input is latched only when attached, since LatchInput goes through Context, which raises
  // otherwise.
  if (Attached()) LatchInput();
}

void TLcfgBattleScripter::RunBattleFrame() {
  TScriptContext& game = Context();
  for (int executed = 0; executed < kLinesPerFrame; ++executed) {
    if (!IsRunning()) return;
    if (WaitFrames > 0) {
      --WaitFrames;
      return;
    }
    if (WaitMessage && game.Message.Exists()) return;
    // WaitMessage is cleared whenever the window is gone, whether or not it was set.
    WaitMessage = 0;
    if (!Step()) return;
  }
}

bool TLcfgBattleScripter::PageConditionsHold(const TLcfBattleEventTrigger& t) const {
  using T = TLcfBattleEventTrigger;
  // A page with no condition flags never runs.
  if (t.Flags == 0) return false;
  const TScriptContext& game = Context();
  auto percentWithin = [](const TLcfgUnitItem* unit, int lo, int hi) {
    if (!unit || unit->MaxHp() <= 0) return false;
    // A 64-bit product keeps Hp * 100 from overflowing. For example, 37 of 120 HP gives 3700 / 120
    // = 30 in integer division, which passes a 0..30 range.
    const int64_t percent = int64_t{unit->Hp} * 100 / unit->MaxHp();
    return lo <= percent && percent <= hi;
  };
  if ((t.Flags & T::kSwitchA) && !game.System.Switch(t.SwitchA)) return false;
  if ((t.Flags & T::kSwitchB) && !game.System.Switch(t.SwitchB)) return false;
  if ((t.Flags & T::kVariable) && game.System.Variable(t.VariableID) < t.VariableValue) return false;
  if ((t.Flags & T::kTurn) && !game.Party.IsTurn(t.TurnInterval, t.TurnStart)) return false;
  if (t.Flags & T::kFatigue) {
    const int fatigue = game.Party.Fatigue();
    if (fatigue < t.FatigueMin || fatigue > t.FatigueMax) return false;
  }
  // Without a running battle there is no monster or battle actor to ask: such pages wait.
  if (t.Flags & T::kMonsterHp) {
    const TLcfgUnitItem* monster = game.Battle ? game.Battle->Monsters().Find(t.MonsterIndex) : nullptr;
    if (!percentWithin(monster, t.MonsterHpMin, t.MonsterHpMax)) return false;
  }
  if (t.Flags & T::kActorHp) {
    const TLcfgUnitItem* actor = game.Battle ? game.Battle->Actors().Find(t.ActorID) : nullptr;
    if (!percentWithin(actor, t.ActorHpMin, t.ActorHpMax)) return false;
  }
  return true;
}

bool TLcfgBattleScripter::StartBattlePage(const TLcfMonGroupItem& troop) {
  std::vector<const TLcfBattleEventPageItem*> pages;
  for (int i = 0; i < troop.BattlePages.Count(); ++i) pages.push_back(troop.BattlePages.Items(i));
  // Pages are tried by ascending ID whatever their order in the troop.
  std::sort(pages.begin(), pages.end(), [](auto* a, auto* b) { return a->ID < b->ID; });
  for (const TLcfBattleEventPageItem* page : pages) {
    if (std::find(Executed.begin(), Executed.end(), page->ID) != Executed.end()) continue;
    if (!PageConditionsHold(page->Trigger)) continue;
    // The frame gets event ID 0, so Return never looks for a map event for it.
    Push(0, page->Script, false, BattleEventOrigin(troop, page->ID));
    Executed.push_back(page->ID);
    return true;
  }
  return false;
}

}  // namespace kestel
