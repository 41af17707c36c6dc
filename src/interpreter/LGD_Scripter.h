// The event interpreter: a call stack of script frames, the wait states, and the step that runs
// one script line through the command table (interpreter/CommandTable). Three drivers share it:
// the map interpreter (triggered map events and auto-start common events, run by the field scene
// once a frame), the parallel interpreters that map events with a parallel page and common
// events own, and the battle interpreter of a troop's events.
//
// Every frame holds its own copy of its script, so a page change never alters a running script.
// Interpreters are saved records: the map interpreter is a save section, the parallel ones are
// saved inside their owners; a frame saves its script re-encoded.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_Event.h"
#include "data/LD_MonGroup.h"
#include "interpreter/ScriptContext.h"
#include "interpreter/ScriptPlace.h"
#include "world/WorldLinks.h"

namespace kestel {

class TLcfgCharacter;

// One frame of the call stack; its ID is its 1-based depth.
class TLcfgScriptData : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  // Indent levels beyond this have no branch byte: editors nest nowhere near as deep, and a
  // damaged script must not make the array grow without bound.
  static constexpr int kMaxIndent = 1023;

  // The reset slot: no lines, index 0, no event, no branch bytes.
  void Clear() override;

  // The branch byte of an indent level, the array grown with zeros to reach it; nullptr for an
  // indent outside 0..kMaxIndent.
  uint8_t* Branch(int indent);
  // Whether `p` points into this frame's branch bytes.
  bool HoldsBranchByte(const uint8_t* p) const;
  // Moves the line index to the next line (from the current index on) whose indent is
  // `indent`, or past the end when there is none.
  void SkipToIndent(int indent);

  TLcfEventScriptList Script;
  int32_t LineIndex = 0;  // the next line to execute
  int32_t EventId = 0;    // the map event it belongs to; 0 for common events and detached frames
  uint8_t StartedByAction = 0;
  std::vector<uint8_t> Branches;  // one byte per indent level
  // What the script was copied from, for the place messages name; not saved.
  TScriptOrigin Origin;

  // Saved forms, derived around saving and loading.
  int32_t ScriptSize = 0;
  std::vector<uint8_t> ScriptData;
  int32_t BranchSize = 0;

protected:
  void AfterLoad() override;
  void BeforeSave() override;
};

class TLcfgScriptDataList : public TCatalogOf<TLcfgScriptData> {
public:
  TLcfgScriptDataList() : TCatalogOf("Invalid Event Name") {}
};

// How the key-input command reads the keys: newly pressed this frame, or held now.
enum class TKeyReadMode { Wait, Held };

// Key codes the key-input command stores.
enum TKeyCode : int {
  kcNone = 0, kcDown = 1, kcLeft = 2, kcRight = 3, kcUp = 4, kcDecision = 5, kcCancel = 6
};

class TLcfgBaseScripter : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA
  // Lines one driver call executes at most, so a loop without a wait costs a bounded time.
  static constexpr int kLinesPerFrame = 10000;
  // Calling another event with more frames than this on the stack is an error.
  static constexpr int kMaxFrames = 1000;

  TLcfgBaseScripter() = default;
  explicit TLcfgBaseScripter(TScriptContext& context) : context_(&context) {}
  TLcfgBaseScripter(const TLcfgBaseScripter&) = delete;
  TLcfgBaseScripter& operator=(const TLcfgBaseScripter&) = delete;

  // The objects the commands work on; an interpreter made before them is attached later.
  void Attach(TScriptContext& context) { context_ = &context; }
  bool Attached() const { return context_ != nullptr; }
  // Raises when nothing is attached.
  TScriptContext& Context() const;

  // The reset slot: an empty stack and every wait state cleared.
  void Clear() override;
  // Reads the saved state, and keeps it only when it was saved against the loaded map unit.
  void LoadFromStream(TByteReader& stream) override;

  bool IsRunning() const { return Stack.Count() > 0; }
  // Discards what ran and starts `script` as the only frame.
  void StartScript(int32_t eventId, const TLcfEventScriptList& script, const TScriptOrigin& origin = {});
  // A new top frame with a copy of `script`.
  TLcfgScriptData& Push(int32_t eventId, const TLcfEventScriptList& script, bool startedByAction = false,
                        const TScriptOrigin& origin = {});
  // Executes at most one line; false means the interpreter has to wait. A fatal error (Error)
  // raised meanwhile leaves with the place of its line added (ScriptPlace); the reset, the
  // battle's end and other exceptions pass untouched.
  bool Step();
  // Ends the top frame.
  virtual void Return();
  // A transfer this interpreter asks for waits for the end of the field's frame instead of
  // happening at once; the script goes on on the old map meanwhile.
  virtual bool DefersTransfer() const { return false; }
  // The frame being executed; nullptr when idle.
  TLcfgScriptData* Top() const { return Stack.Items(Stack.Count() - 1); }

  // The character a command names: 10001 the player, 10002-10004 the vehicles, 10005 the
  // frame's own event, another value a map event ID ("Invalid Event Name" when missing).
  TLcfgCharacter& CharacterByCode(int code, const TLcfgScriptData& frame) const;
  // The key code the key-input command stores, from the accepted keys.
  int ReadKeyCode(TKeyReadMode mode) const;
  // The key-input command's wait: the current keys are taken as seen.
  void LatchInput() const;

  // The battle command arms the escape check on the branch byte of its indent.
  void ArmBattleEscapeCheck(int indent);

  // The edit count of the map unit the saved state was made against (the player's section
  // holds it); loading keeps the reset state when the loaded unit's differs. Unset: taken.
  std::optional<int32_t> SavedMapEditCount;

  // Saved fields.
  TLcfgScriptDataList Stack;
  uint8_t WaitMessage = 0;        // a message, choice or number input went to the window
  uint8_t BattleEscapeCheck = 0;  // an escape from the battle just started ends the event
  uint8_t WaitMovement = 0;       // until every forced route has run once
  uint8_t WaitKey = 0;
  int32_t KeyVariable = 0;
  uint8_t KeyDirections = 0, KeyDecision = 0, KeyCancel = 0;
  int32_t WaitFrames = 0;

  void DescribeField(int chunk, TCatalogVarData& d, bool reading) override;

protected:
  void AfterLoad() override;
  void BeforeSave() override;
  // The map unit's edit count equals the saved one (or one of them is unknown).
  bool TakesSavedState() const;
  // The frame goes away: neither the window nor a called scene may keep a result target inside
  // it.
  void ReleaseFrame(TLcfgScriptData& frame);

private:
  // Step without the place: `frame` and `line` follow the line that is running (before the
  // line is taken, the one that ran last).
  bool StepLine(TLcfgScriptData*& frame, int32_t& line);
  // A code without a row: warned about the first time the run meets it.
  void NoteUnknownCode(const TLcfgScriptData& frame, int32_t code, int32_t line) const;
  // Some character's forced route has not yet run to its end once.
  bool MovementPending() const;

  TScriptContext* context_ = nullptr;
  int escapeIndent_ = 0;
  // The key variable as the save holds it: one byte when it fits, else a compressed integer.
  std::vector<uint8_t> keyVariableRead_;
  uint8_t keyVariableByte_ = 0;
};

// The map interpreter: triggered map events and auto-start common events, one at a time. The
// field scene runs it once a frame; the map's characters ask it whether it is idle.
class TLcfgScripter : public TLcfgBaseScripter, public TMapScriptState {
public:
  using TLcfgBaseScripter::TLcfgBaseScripter;
  bool MapInterpreterIdle() const override { return !IsRunning(); }
  void RunMapFrame();
  // Pushes the first ready auto-start common event and the first started map event.
  void StartWaitingEvents();
  // Ends the running event when F10 is held in a test play.
  bool EndOnF10();

private:
  // Moves queued pool texts into the message window; true when the frame stops here.
  bool ShowPoolMessage();
};

// The interpreter of a parallel page or parallel common event: a script that starts over when
// it ends.
class TLcfgRegularScripter : public TLcfgBaseScripter {
public:
  using TLcfgBaseScripter::TLcfgBaseScripter;
  void RunParallelFrame();
  // With one frame the script starts over at its first line; with more, the base.
  void Return() override;
  bool DefersTransfer() const override { return true; }
};

// The interpreter of a troop's battle events. The battle scene resets it, runs it every battle
// frame and, while it is idle, lets it start the next page of the troop whose conditions hold.
class TLcfgBattleScripter : public TLcfgBaseScripter {
public:
  using TLcfgBaseScripter::TLcfgBaseScripter;
  // The stack and every executed mark.
  void Clear() override;
  // The base, then the keys are taken as seen so the key that ended a message acts no further.
  void Return() override;
  void RunBattleFrame();

  // Pushes the first page of the troop, by ascending ID, that has not run in this turn and
  // whose conditions all hold, and marks it; false when none qualifies.
  bool StartBattlePage(const TLcfMonGroupItem& troop);
  // Whether every condition a page sets holds; a page that sets none never runs.
  bool PageConditionsHold(const TLcfBattleEventTrigger& trigger) const;
  // A new turn: every page may run once again.
  void ForgetExecutedPages() { Executed.clear(); }

  // IDs of the troop pages that ran in this turn; not saved. Kept as a list rather than a
  // fixed array of marks so troops with more than a hundred pages are followed too.
  std::vector<int32_t> Executed;
};

}  // namespace kestel
