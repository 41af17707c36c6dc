// Move-route command codes, named as an author reads them, with a row per code telling what its
// parameters and its string hold. The route executor, the demo's route compiler and
// `kestel-data script` speak in these names.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kestel {

enum class MoveCode : int32_t {
  MoveUp = 0,
  MoveRight = 1,
  MoveDown = 2,
  MoveLeft = 3,
  MoveUpRight = 4,
  MoveDownRight = 5,
  MoveDownLeft = 6,
  MoveUpLeft = 7,
  MoveRandom = 8,
  MoveTowardPlayer = 9,
  MoveAwayFromPlayer = 10,
  MoveForward = 11,
  FaceUp = 12,
  FaceRight = 13,
  FaceDown = 14,
  FaceLeft = 15,
  TurnRight = 16,
  TurnLeft = 17,
  TurnAround = 18,
  TurnRandom90 = 19,
  FaceRandom = 20,
  FacePlayer = 21,
  FaceAwayFromPlayer = 22,
  Wait = 23,
  BeginJump = 24,
  EndJump = 25,
  LockFacing = 26,
  UnlockFacing = 27,
  SpeedUp = 28,
  SpeedDown = 29,
  FrequencyUp = 30,
  FrequencyDown = 31,
  SwitchOn = 32,
  SwitchOff = 33,
  ChangeGraphic = 34,
  PlaySound = 35,
  ThroughOn = 36,
  ThroughOff = 37,
  PauseAnimation = 38,
  ResumeAnimation = 39,
  TransparencyUp = 40,
  TransparencyDown = 41,
};

constexpr int32_t CodeNumber(MoveCode code) { return static_cast<int32_t>(code); }

// One move command: its code and name, the meaning of its integer parameters in encoded order,
// and what its string holds (empty when it has none).
struct TMoveCommandRow {
  static constexpr int kMaxParams = 3;

  MoveCode Code;
  std::string_view Name;
  std::array<std::string_view, kMaxParams> Params;  // the first ParamCount() are set
  std::string_view Text;

  int ParamCount() const;
};

std::span<const TMoveCommandRow> MoveCommandRows();
// nullptr when no row has that code or name.
const TMoveCommandRow* FindMoveCommand(int32_t code);
const TMoveCommandRow* FindMoveCommand(std::string_view name);

}  // namespace kestel
