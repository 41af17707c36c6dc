// The SDL2 backend: the main window with the board shown through a streaming 5-6-5 texture,
// keyboard, mouse and joystick events translated to virtual-key codes, and message boxes.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/Error.h"
#include "platform/Platform.h"
#include "platform/ScreenFit.h"
#include "platform/Warning.h"

namespace kestel::platform {

namespace {

constexpr int kBoardW = 320, kBoardH = 240;

int VirtualKeyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return vk::F1 + (k - SDLK_F1);
  switch (k) {
    case SDLK_DOWN: return vk::Down;
    case SDLK_LEFT: return vk::Left;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_UP: return vk::Up;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::Return;
    case SDLK_SPACE: return vk::Space;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::Alt;
    case SDLK_KP_0: return vk::Numpad(0);
    case SDLK_KP_1: return vk::Numpad(1);
    case SDLK_KP_2: return vk::Numpad(2);
    case SDLK_KP_3: return vk::Numpad(3);
    case SDLK_KP_4: return vk::Numpad(4);
    case SDLK_KP_5: return vk::Numpad(5);
    case SDLK_KP_6: return vk::Numpad(6);
    case SDLK_KP_7: return vk::Numpad(7);
    case SDLK_KP_8: return vk::Numpad(8);
    case SDLK_KP_9: return vk::Numpad(9);
    default: return 0;
  }
}

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Starts SDL's video or raises why it cannot. Without a display SDL would fall back to an
// invisible off-screen driver and the game would run unseen; only a driver asked for by name
// (SDL_VIDEODRIVER, for example "dummy" in tests or "KMSDRM" on a console) is taken then.
void OpenVideo() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool named = asked && *asked;
  if (!named && !HasDisplay())
    throw Error("cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set); "
                "--headless plays without one");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw Error(std::string("cannot open a window: the video driver failed (") + SDL_GetError() +
                ")");
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!named && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw Error("cannot open a window: no display (only the invisible \"" + driver +
                "\" video driver starts); --headless plays without one");
  }
}

bool DialogsAllowed() {
  const char* off = std::getenv("KESTEL_NO_DIALOGS");
  if (off && *off && std::string(off) != "0") return false;
  // Under Xvfb a message box blocks forever; CI sets CI=true.
  const char* ci = std::getenv("CI");
  if (ci && *ci) return false;
  return HasDisplay();
}

class SdlPlatform : public Platform {
public:
  SdlPlatform() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    start_ = SDL_GetTicks();
  }
  ~SdlPlatform() override {
    CloseWindow();
    if (joystick_) SDL_JoystickClose(joystick_);
    SDL_Quit();
  }

  bool Headless() const override { return false; }
  uint32_t Ticks() override { return SDL_GetTicks() - start_; }
  std::tm LocalTime() override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
  }
  void Sleep(uint32_t ms) override { SDL_Delay(ms); }

  void PumpEvents(EventSink& sink, uint32_t timeoutMs) override {
    // One pump per call: every SDL_PollEvent would ask the display again.
    SDL_Event e;
    if (timeoutMs == 0)
      SDL_PumpEvents();
    else if (SDL_WaitEventTimeout(&e, static_cast<int>(timeoutMs)))
      Dispatch(sink, e);
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Dispatch(sink, e);
  }

  void OpenWindow(const std::string& caption, const ScreenSetup& setup) override {
    if (window_) {
      SetScreen(setup);
      return;
    }
    OpenVideo();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    int w = 0, h = 0;
    WindowSize(setup.scale, setup.zoom, w, h);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (setup.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               w, h, flags);
    if (!window_) throw Error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, kBoardW / 2, kBoardH / 2);
    // Default: scale into the window's own surface (cheapest where there is no GPU, and a few
    // per cent of one core at most); KESTEL_PRESENT=gpu uses a renderer and a texture instead.
    const char* mode = std::getenv("KESTEL_PRESENT");
    useSurface_ = !(mode && std::string(mode) == "gpu");
    if (useSurface_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!useSurface_) {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      if (renderer_)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     kBoardW, kBoardH);
    }
    setup_ = setup;
    SDL_ShowCursor(SDL_DISABLE);
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0 && SDL_NumJoysticks() > 0)
      joystick_ = SDL_JoystickOpen(0);
  }

  void SetCaption(const std::string& caption) override {
    if (window_) SDL_SetWindowTitle(window_, caption.c_str());
  }

  void SetScreen(const ScreenSetup& setup) override {
    if (!window_) return;
    shownValid_ = false;
    if (setup.fullScreen != setup_.fullScreen)
      SDL_SetWindowFullscreen(window_, setup.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!setup.fullScreen) {
      int w = 0, h = 0;
      WindowSize(setup.scale, setup.zoom, w, h);
      SDL_SetWindowSize(window_, w, h);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    setup_ = setup;
  }

  void Present(const uint16_t* pixels, int width, int height, int stride) override {
    if (width != kBoardW || height != kBoardH) return;
    if (useSurface_) {
      PresentToSurface(pixels, stride);
      return;
    }
    if (!texture_) return;
    SDL_UpdateTexture(texture_, nullptr, pixels, stride * 2);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dest = DestRect();
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
  }

  void CloseWindow() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  bool ReadJoystick(JoystickState& state) override {
    state = JoystickState{};
    if (!joystick_) return false;
    SDL_JoystickUpdate();
    state.present = true;
    state.minX = state.minY = -32768;
    state.maxX = state.maxY = 32767;
    state.x = SDL_JoystickGetAxis(joystick_, 0);
    state.y = SDL_JoystickGetAxis(joystick_, 1);
    const int n = std::min(SDL_JoystickNumButtons(joystick_), 32);
    for (int i = 0; i < n; ++i)
      if (SDL_JoystickGetButton(joystick_, i)) state.buttons |= 1u << i;
    return true;
  }

  void ShowMessage(const std::string& caption, const std::string& text, bool error) override {
    PrintMessage(text);  // the caption is the box's alone
    if (DialogsAllowed())
      SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : 0, caption.c_str(), text.c_str(),
                               window_);
  }

private:
  // The largest 4:3 rectangle of the output, black bars around it (window and full screen).
  SDL_Rect DestRect() const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const FitRect r = FitPicture(ow, oh);
    return SDL_Rect{r.x, r.y, r.w, r.h};
  }

  // Scales and converts the board straight into the window's surface: no renderer at all.
  // Only rows that changed since the last present are converted and sent: a map with a few
  // walkers changes a few rows, a menu or a message mostly none.
  void PresentToSurface(const uint16_t* pixels, int stride) {
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4) return;
    const size_t count = size_t(kBoardH) * stride;
    const bool whole = !shownValid_ || surface != shownSurface_ || shown_.size() != count;
    if (whole) shown_.assign(pixels, pixels + count);
    std::array<bool, kBoardH> changed;
    bool any = whole;
    for (int y = 0; y < kBoardH; ++y) {
      uint16_t* was = shown_.data() + size_t(y) * stride;
      const uint16_t* now = pixels + size_t(y) * stride;
      changed[size_t(y)] = whole || std::memcmp(was, now, kBoardW * 2) != 0;
      if (!changed[size_t(y)] || whole) continue;
      std::memcpy(was, now, kBoardW * 2);
      any = true;
    }
    if (!any) return;  // already on screen
    shownSurface_ = surface;
    shownValid_ = true;
    if (lutFormat_ != surface->format->format) {
      lutFormat_ = surface->format->format;
      lut_.resize(65536);
      for (uint32_t p = 0; p < 65536; ++p) {
        const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        lut_[p] = SDL_MapRGB(surface->format, uint8_t((r << 3) | (r >> 2)),
                             uint8_t((g << 2) | (g >> 4)), uint8_t((b << 3) | (b >> 2)));
      }
    }
    const int ow = surface->w, oh = surface->h;
    const FitRect fit = FitPicture(ow, oh);
    const int w = fit.w, h = fit.h, x0 = fit.x, y0 = fit.y;
    if (int(xmap_.size()) != w) {
      xmap_.resize(size_t(w));
      for (int x = 0; x < w; ++x) xmap_[size_t(x)] = x * kBoardW / w;
    }
    SDL_LockSurface(surface);
    if (whole && (w != ow || h != oh)) SDL_memset(surface->pixels, 0, size_t(surface->pitch) * oh);
    bands_.clear();
    int previous = -1;  // the source row of the window row above, when that row was written
    for (int y = 0; y < h; ++y) {
      const int sy = y * kBoardH / h;
      if (!changed[size_t(sy)]) {
        previous = -1;
        continue;
      }
      uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                  size_t(y0 + y) * surface->pitch) + x0;
      // Rows a few apart go in one band: fewer requests to the display for a few more pixels.
      if (!bands_.empty() && y - (bands_.back().y + bands_.back().h - y0) <= kBandGap)
        bands_.back().h = y0 + y + 1 - bands_.back().y;
      else
        bands_.push_back(SDL_Rect{x0, y0 + y, w, 1});
      if (sy == previous) {  // same source row: copy the row above
        std::memcpy(dst, reinterpret_cast<uint8_t*>(dst) - surface->pitch, size_t(w) * 4);
        continue;
      }
      previous = sy;
      const uint16_t* src = pixels + size_t(sy) * stride;
      uint32_t row[kBoardW];  // each source pixel converted once, then spread
      for (int x = 0; x < kBoardW; ++x) row[x] = lut_[src[x]];
      for (int x = 0; x < w; ++x) dst[x] = row[xmap_[size_t(x)]];
    }
    SDL_UnlockSurface(surface);
    if (whole)
      SDL_UpdateWindowSurface(window_);
    else
      SDL_UpdateWindowSurfaceRects(window_, bands_.data(), int(bands_.size()));
  }

  void Dispatch(EventSink& sink, const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: sink.OnQuit(); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        const int code = VirtualKeyOf(e.key.keysym.sym);
        if (code) sink.OnKey({code, e.type == SDL_KEYDOWN, (e.key.keysym.mod & KMOD_ALT) != 0});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int code = e.button.button == SDL_BUTTON_LEFT    ? vk::LButton
                         : e.button.button == SDL_BUTTON_RIGHT ? vk::RButton
                                                               : 0;
        if (code) sink.OnKey({code, e.type == SDL_MOUSEBUTTONDOWN, false});
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            SDL_ShowCursor(SDL_DISABLE);  // no pointer over the picture while playing
            sink.OnActivate(true);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: shownValid_ = false; break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            SDL_ShowCursor(SDL_ENABLE);
            sink.OnActivate(false);
            break;
          default: break;
        }
        break;
      case SDL_JOYDEVICEADDED:
        if (!joystick_ && e.jdevice.which == 0) joystick_ = SDL_JoystickOpen(0);
        break;
      default: break;
    }
  }

  uint32_t start_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Joystick* joystick_ = nullptr;
  ScreenSetup setup_;
  bool useSurface_ = false;
  std::vector<uint32_t> lut_;  // 5-6-5 colour to the surface's pixel
  uint32_t lutFormat_ = SDL_PIXELFORMAT_UNKNOWN;
  static constexpr int kBandGap = 8;
  std::vector<SDL_Rect> bands_;  // the window rows sent by the last present
  std::vector<int> xmap_;
  std::vector<uint16_t> shown_;  // the picture last put on the surface
  SDL_Surface* shownSurface_ = nullptr;
  bool shownValid_ = false;
};

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform() { return std::make_unique<SdlPlatform>(); }

}  // namespace kestel::platform
