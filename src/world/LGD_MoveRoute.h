// The move-route executor: runs the commands of a character's forced route or of an event
// page's own route until one has to wait (a step in progress, a stop count below the limit, a
// blocked move that is not skipped). Each move code has a row {code, handler}; TLcfgCharacter's
// SetMoveRoute, EndMoveRoute and RunMoveRoute are built on it.
#pragma once

#include <cstdint>
#include <span>

#include "data/LD_MoveRoute.h"
#include "world/MoveCode.h"

namespace kestel {

class TLcfgCharacter;

// What a command handler works on while one command runs.
struct TRouteStep {
  TLcfgCharacter& Character;
  const TLcfMoveRoute& Route;
  int32_t& Index;
  const TLcfMoveRouteItem& Command;
  uint8_t SavedDirection;
  uint8_t SavedFacing;
  bool Return = false;  // the executor stops after this command
};

using TRouteHandler = void (*)(TRouteStep&);

struct TRouteCommandRow {
  MoveCode Code;
  TRouteHandler Run;
};

// One row per known command, in code order (row i has code i).
std::span<const TRouteCommandRow> RouteCommands();

// A route position as saved, 0 when it lies outside the route (a damaged save).
int32_t ClampRouteIndex(int32_t index, const TLcfMoveRoute& route);

// Executes `route` from `index` for `character` (see TLcfgCharacter::RunMoveRoute).
void RunRoute(TLcfgCharacter& character, const TLcfMoveRoute& route, int32_t& index, bool forced);

}  // namespace kestel
