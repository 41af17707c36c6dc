// The headless backend: no window, no devices, and a virtual millisecond clock that moves only
// when the game sleeps or waits, so a run with the same seed and input repeats frame by frame.
#pragma once

#include <ctime>

#include "platform/Platform.h"

namespace kestel::platform {

class HeadlessPlatform : public Platform {
public:
  bool Headless() const override { return true; }
  uint32_t Ticks() override { return clock_; }
  // 1 January 2000, 12:00:00, moved on by the virtual clock: runs repeat exactly, and of two
  // saves made seconds apart the later one has the later time, as the load screen expects.
  std::tm LocalTime() override {
    constexpr std::time_t kStart = 946728000;  // 2000-01-01 12:00:00 UTC
    const std::time_t now = kStart + static_cast<std::time_t>(clock_ / 1000);
    std::tm t{};
    gmtime_r(&now, &t);
    return t;
  }
  void Sleep(uint32_t ms) override { clock_ += ms; }
  void PumpEvents(EventSink& sink, uint32_t timeoutMs) override { clock_ += timeoutMs; }
  void OpenWindow(const std::string&, const ScreenSetup& setup) override { setup_ = setup; }
  void SetCaption(const std::string&) override {}
  void SetScreen(const ScreenSetup& setup) override { setup_ = setup; }
  void Present(const uint16_t*, int, int, int) override { ++presents_; }
  void CloseWindow() override {}
  bool ReadJoystick(JoystickState& state) override {
    state = JoystickState{};
    return false;
  }
  void ShowMessage(const std::string& caption, const std::string& text, bool error) override;

  // For tests.
  void SetTicks(uint32_t ms) { clock_ = ms; }
  const ScreenSetup& Screen() const { return setup_; }
  int Presents() const { return presents_; }

private:
  uint32_t clock_ = 0;
  ScreenSetup setup_;
  int presents_ = 0;
};

}  // namespace kestel::platform
