// Move-route command rows: names and parameters of every move code.
#include "world/MoveCode.h"

namespace kestel {

namespace {

using enum MoveCode;

// One row per code, in code order 0 to 41. An empty Params list means the command takes no integer
// parameter, and an empty Text means it has no string. PlaySound is the only row that uses all
// three parameters.
constexpr TMoveCommandRow kRows[] = {
    {MoveUp, "MoveUp", {}, ""},
    {MoveRight, "MoveRight", {}, ""},
    {MoveDown, "MoveDown", {}, ""},
    {MoveLeft, "MoveLeft", {}, ""},
    {MoveUpRight, "MoveUpRight", {}, ""},
    {MoveDownRight, "MoveDownRight", {}, ""},
    {MoveDownLeft, "MoveDownLeft", {}, ""},
    {MoveUpLeft, "MoveUpLeft", {}, ""},
    {MoveRandom, "MoveRandom", {}, ""},
    {MoveTowardPlayer, "MoveTowardPlayer", {}, ""},
    {MoveAwayFromPlayer, "MoveAwayFromPlayer", {}, ""},
    {MoveForward, "MoveForward", {}, ""},
    {FaceUp, "FaceUp", {}, ""},
    {FaceRight, "FaceRight", {}, ""},
    {FaceDown, "FaceDown", {}, ""},
    {FaceLeft, "FaceLeft", {}, ""},
    {TurnRight, "TurnRight", {}, ""},
    {TurnLeft, "TurnLeft", {}, ""},
    {TurnAround, "TurnAround", {}, ""},
    {TurnRandom90, "TurnRandom90", {}, ""},
    {FaceRandom, "FaceRandom", {}, ""},
    {FacePlayer, "FacePlayer", {}, ""},
    {FaceAwayFromPlayer, "FaceAwayFromPlayer", {}, ""},
    {Wait, "Wait", {}, ""},
    {BeginJump, "BeginJump", {}, ""},
    {EndJump, "EndJump", {}, ""},
    {LockFacing, "LockFacing", {}, ""},
    {UnlockFacing, "UnlockFacing", {}, ""},
    {SpeedUp, "SpeedUp", {}, ""},
    {SpeedDown, "SpeedDown", {}, ""},
    {FrequencyUp, "FrequencyUp", {}, ""},
    {FrequencyDown, "FrequencyDown", {}, ""},
    {SwitchOn, "SwitchOn", {"switch"}, ""},
    {SwitchOff, "SwitchOff", {"switch"}, ""},
    {ChangeGraphic, "ChangeGraphic", {"index"}, "character graphic"},
    {PlaySound, "PlaySound", {"volume", "tempo", "balance"}, "sound file"},
    {ThroughOn, "ThroughOn", {}, ""},
    {ThroughOff, "ThroughOff", {}, ""},
    {PauseAnimation, "PauseAnimation", {}, ""},
    {ResumeAnimation, "ResumeAnimation", {}, ""},
    {TransparencyUp, "TransparencyUp", {}, ""},
    {TransparencyDown, "TransparencyDown", {}, ""},
};

}  // namespace

// Counts up to the last non-empty parameter name, so a gap inside the array would still be
// counted. For example, PlaySound gives 3, SwitchOn gives 1 and MoveUp gives 0.
int TMoveCommandRow::ParamCount() const {
  int n = 0;
  for (int i = 0; i < kMaxParams; ++i)
    if (!Params[i].empty()) n = i + 1;
  return n;
}

// A view of the static table, valid for the whole run of the program, in row order.
std::span<const TMoveCommandRow> MoveCommandRows() { return kRows; }

// A linear scan that returns the first row whose numeric code matches. Any code outside 0 to 41
// gives nullptr.
const TMoveCommandRow* FindMoveCommand(int32_t code) {
  for (const TMoveCommandRow& row : kRows)
    if (CodeNumber(row.Code) == code) return &row;
  return nullptr;
}

// An exact, case-sensitive comparison: "moveup" finds nothing.
const TMoveCommandRow* FindMoveCommand(std::string_view name) {
  for (const TMoveCommandRow& row : kRows)
    if (row.Name == name) return &row;
  return nullptr;
}

}  // namespace kestel
