// TMultiInput: keyboard, mouse buttons and one joystick as ten logical buttons. Key and button
// changes arrive as events on the main thread (from the platform or from scripted input); each
// change is folded into the sampled state at once, so a press released within one frame still
// counts. The main loop calls UpdateInput once per frame to derive Held, Pressed, Trigger and
// Direction.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Platform.h"

namespace kestel {

// Logical button bits.
enum TInputBit : uint16_t {
  ibDown = 1, ibLeft = 2, ibRight = 4, ibUp = 8, ibDecision = 16, ibCancel = 32,
  ibMouseLeft = 64, ibMouseRight = 128, ibShift = 256, ibControl = 512,
};

class TMultiInput {
public:
  static constexpr int kButtons = 10, kKeysPerButton = 8;
  static constexpr int kRepeatInterval = 4;

  explicit TMultiInput(platform::Platform& platform);

  // A key or mouse button changed (virtual-key code).
  void OnKey(const platform::KeyEvent& event);
  // The application became active or inactive; inactive reads as nothing held.
  void SetActive(bool active);
  // Whether a key is down right now, asked of the keyboard directly (F9, F10, F12 checks).
  bool KeyHeld(int vk) const { return vk > 0 && vk < platform::vk::kCount && keys_[vk]; }

  void UpdateInput();
  void FlushInput() {
    UpdateInput();
    UpdateInput();
  }
  // Clears every state, as at construction (keys still physically held are kept).
  void Reset();

  uint16_t Held() const { return held_; }
  uint16_t Pressed() const { return pressed_; }
  uint16_t Trigger() const { return trigger_; }
  int Direction() const { return direction_; }

  const std::array<std::array<int, kKeysPerButton>, kButtons>& KeyTable() const { return keyTable_; }

private:
  void Calibrate();
  uint16_t Sample();
  void Poll();

  platform::Platform& platform_;
  std::array<std::array<int, kKeysPerButton>, kButtons> keyTable_{};
  std::array<bool, platform::vk::kCount> keys_{};
  bool active_ = true;
  bool joystickDisabled_ = false;
  int lowX_ = 0, highX_ = 0, lowY_ = 0, highY_ = 0;
  uint16_t current_ = 0, accumulator_ = 0;
  uint16_t held_ = 0, pressed_ = 0, trigger_ = 0;
  int direction_ = 0;
  int repeatButton_ = 0, repeatCounter_ = 0;
  bool lastAxisHorizontal_ = false;
};

}  // namespace kestel
