// The seam between the game and the host. Everything the game needs from the operating system
// (clock, window, key and mouse events, message boxes, joystick) goes through this interface.
// Two backends: SDL2 for real play, headless for tests, benchmarks and scripted runs.
// Only code under src/platform may include SDL or other host-library headers.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace kestel::platform {

// Key codes are the Windows virtual-key numbers, because the game's key table is written in them.
namespace vk {
inline constexpr int LButton = 1, RButton = 2, Back = 8, Tab = 9, Return = 13, Shift = 16,
                     Control = 17, Alt = 18, Escape = 27, Space = 32, Left = 37, Up = 38,
                     Right = 39, Down = 40, Insert = 45, Numpad0 = 96, F1 = 112, F4 = 115,
                     F5 = 116, F8 = 119, F9 = 120, F10 = 121, F12 = 123;
inline constexpr int Letter(char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
inline constexpr int Numpad(int n) { return Numpad0 + n; }
inline constexpr int kCount = 256;
}  // namespace vk

struct KeyEvent {
  int vk = 0;
  bool down = false;
  bool alt = false;  // Alt was held when the key changed
};

// Receives what the platform dispatches while pumping events.
class EventSink {
public:
  virtual ~EventSink() = default;
  virtual void OnKey(const KeyEvent& event) = 0;
  virtual void OnActivate(bool active) = 0;
  virtual void OnQuit() = 0;  // the window's close button
};

struct JoystickState {
  bool present = false;
  int x = 0, y = 0;          // raw axis positions
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  uint32_t buttons = 0;      // bit 0 = button 1
};

// How the 320 x 240 board is shown.
struct ScreenSetup {
  bool fullScreen = false;
  bool zoom = true;  // window: 640 x 480 instead of 320 x 240
  int scale = 0;     // window: this many times 320 x 240 instead (0: by the zoom)
};

class Platform {
public:
  virtual ~Platform() = default;

  virtual bool Headless() const = 0;

  // Milliseconds since the platform was created.
  virtual uint32_t Ticks() = 0;
  // The local date and time (save files are stamped with it). The headless backend answers a
  // fixed moment so headless runs write identical files.
  virtual std::tm LocalTime() = 0;
  virtual void Sleep(uint32_t ms) = 0;

  // Dispatches every pending event to `sink`. With a non-zero timeout it first blocks up to
  // that long for one to arrive (never spinning); the headless clock simply moves on by it.
  virtual void PumpEvents(EventSink& sink, uint32_t timeoutMs) = 0;

  // The main window. OpenWindow may be called once; later calls only change the setup. It
  // raises kestel::Error naming the reason when no window can be opened (no display, a video
  // driver that fails). The user may resize the window; the picture then scales to fit.
  virtual void OpenWindow(const std::string& caption, const ScreenSetup& setup) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetScreen(const ScreenSetup& setup) = 0;
  // Shows a 5-6-5 picture; `stride` is in pixels.
  virtual void Present(const uint16_t* pixels, int width, int height, int stride) = 0;
  virtual void CloseWindow() = 0;

  virtual bool ReadJoystick(JoystickState& state) = 0;

  // A message box with one OK button (never in headless mode); the text also goes to stderr.
  virtual void ShowMessage(const std::string& caption, const std::string& text, bool error) = 0;
};

std::unique_ptr<Platform> CreateHeadlessPlatform();
std::unique_ptr<Platform> CreateSdlPlatform();

}  // namespace kestel::platform
