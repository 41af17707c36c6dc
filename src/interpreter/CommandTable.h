// The interpreter's command table: one row per command code with the handler that runs it and
// the message-window gate that holds it back. Each command family keeps its handlers in a file
// of its own (FlowCommands, MessageCommands, ...); a later family adds its rows here and its
// file beside them. A code without a handler does nothing; `kestel-data script` marks such lines.
#pragma once

#include <cstdint>
#include <span>

#include "data/LD_Event.h"
#include "interpreter/EventCode.h"

namespace kestel {

class TLcfgBaseScripter;
class TLcfgScriptData;
struct TScriptContext;

// What holds a line back while the message window is open.
enum class TWindowGate : uint8_t {
  None,
  // Messages, choices, number input: wait, unless the window is closing and its was-open flag
  // still stands (a message right after another reuses the window).
  Message,
  // Scene calls, transfers, screen changes: wait until the window is gone.
  Window,
};

// One line being executed: its interpreter, the program-wide objects, its frame (whose line
// index already points past it) and the line itself.
struct TCommandStep {
  TLcfgBaseScripter& Scripter;
  TScriptContext& Game;
  TLcfgScriptData& Frame;
  const TLcfEventScriptLine& Line;
};

using TCommandHandler = void (*)(const TCommandStep&);

struct TCommandRow {
  EventCode Code;
  TCommandHandler Handler;  // nullptr: not built yet
  TWindowGate Gate = TWindowGate::None;
};

std::span<const TCommandRow> CommandRows();
// The row of a code; nullptr for a code without one (it does nothing).
const TCommandRow* FindCommandRow(int32_t code);

// What the interpreter does with a code: runs it, knows it but has no handler yet, or does not
// know it (it does nothing either way).
enum class TCommandSupport { Runs, NotBuilt, Unknown };
TCommandSupport CommandSupport(int32_t code);

}  // namespace kestel
