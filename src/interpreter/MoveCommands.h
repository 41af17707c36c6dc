// Movement, transfer and vehicle commands: transferring the player, the stored location,
// placing vehicles and events, move routes and waiting for them, hiding and flashing
// characters, panning the view, and the teleport and escape targets the menu's skills use.
#pragma once

#include "interpreter/CommandTable.h"

namespace kestel {
namespace move {

void TransferPlayer(const TCommandStep& step);
void MemorizeLocation(const TCommandStep& step);
void RecallLocation(const TCommandStep& step);
void BoardOrLeaveVehicle(const TCommandStep& step);
void SetVehicleLocation(const TCommandStep& step);
void SetEventLocation(const TCommandStep& step);
void SwapEventLocations(const TCommandStep& step);
void ChangeVehicleGraphic(const TCommandStep& step);
void PanScreen(const TCommandStep& step);
void PlayerVisibility(const TCommandStep& step);
void FlashCharacter(const TCommandStep& step);
void SetMoveRoute(const TCommandStep& step);
void WaitForAllMovement(const TCommandStep& step);
void HaltAllMovement(const TCommandStep& step);
void TeleportTargets(const TCommandStep& step);
void TeleportAccess(const TCommandStep& step);
void EscapeTarget(const TCommandStep& step);
void EscapeAccess(const TCommandStep& step);

}  // namespace move
}  // namespace kestel
