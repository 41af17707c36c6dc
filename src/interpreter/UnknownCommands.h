// TUnknownCommands: the command codes a run has met that the interpreter has no row for (a later
// editor's commands, an extended runtime's). Their lines are skipped; each code is warned about
// once, with the place it first ran. The root owns one for the whole run, so a soft reset does
// not warn again; a test makes its own.
#pragma once

#include <cstdint>
#include <set>

namespace kestel {

class TUnknownCommands {
public:
  // True the first time `code` is met; it is remembered.
  bool FirstMet(int32_t code) { return met_.insert(code).second; }

private:
  std::set<int32_t> met_;
};

}  // namespace kestel
