// Event scripts and move routes written as readable text (games/demo/README.md documents the
// commands) compiled to script lines and encoded route commands.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/LD_Event.h"
#include "data/LD_MoveRoute.h"

namespace kestel::demo {

// Names of switches, variables, items, actors, troops, common events, maps... all in one
// namespace, so scripts can say "switch chest_opened on" or "battle warden".
class Symbols {
public:
  void Define(const std::string& name, int id, const std::string& where);
  // A number stands for itself; a name must be defined. Raises Error naming `where`.
  int Resolve(const std::string& token, const std::string& where) const;
  bool Has(const std::string& name) const { return ids_.count(name) != 0; }

private:
  std::map<std::string, int> ids_;
};

// One source line of a script block: its text, its file position and its indentation.
struct SourceLine {
  std::string text;
  std::string where;
  int indent = 0;
};

// Compiles script source lines (indentation = nesting) into script lines ending with the end
// line (code 0). Text is converted to code page 1252.
std::vector<TLcfEventScriptLine> CompileScript(const std::vector<SourceLine>& lines, const Symbols& symbols);

// "up*2 wait face-player switch-on:door_open sound:Door" -> route commands.
std::vector<TLcfMoveRouteItem> CompileRoute(const std::string& text, const Symbols& symbols, const std::string& where);

}  // namespace kestel::demo
