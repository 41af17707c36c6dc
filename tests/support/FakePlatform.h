// A headless platform whose clock and events a test steers: hooks run while the driver pumps,
// messages are recorded instead of shown, and a joystick can be plugged in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/HeadlessPlatform.h"

namespace kestel::testing {

class FakePlatform : public platform::HeadlessPlatform {
public:
  // Runs inside every PumpEvents, before the clock moves on by the timeout.
  std::function<void(platform::EventSink&)> onPump;
  std::vector<std::pair<std::string, std::string>> messages;  // caption, text
  platform::JoystickState joystick;
  // Behave as a platform whose waits cost real time (the driver's fast mode skips them).
  bool realTime = false;

  bool Headless() const override { return !realTime; }
  void PumpEvents(platform::EventSink& sink, uint32_t timeoutMs) override {
    if (onPump) onPump(sink);
    HeadlessPlatform::PumpEvents(sink, timeoutMs);
  }
  void ShowMessage(const std::string& caption, const std::string& text, bool) override {
    messages.emplace_back(caption, text);
  }
  bool ReadJoystick(platform::JoystickState& state) override {
    state = joystick;
    return joystick.present;
  }
};

}  // namespace kestel::testing
