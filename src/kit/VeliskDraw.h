// TVeliskDraw: the one display driver. Owns the 320 x 240 board, shows it through the platform,
// paces the game loop to a fixed frame schedule, turns F4 / Alt+Enter / F5 / F12 into mode
// changes and the soft reset, and is the application-wide error handler. Owned by the root
// object (TFormLcfGameMain), which sets OnMain to its per-frame handler.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "kit/VeliskSheet.h"
#include "platform/Platform.h"

namespace kestel::platform {
class AudioEngine;
}

namespace kestel {

enum class TScreenMode { smWindow, smFullScreen };

// Raised by F12: unwinds whatever runs; the idle loop swallows it and starts OnMain afresh.
class EVeliskDrawReset : public std::exception {
public:
  const char* what() const noexcept override { return "reset"; }
};

// Raised when the application has been told to terminate; shown to nobody.
class EVeliskDrawAbort : public std::exception {
public:
  const char* what() const noexcept override { return "abort"; }
};

// Watches frame slots: the headless harness counts frames, takes screenshots and feeds
// scripted input through it. A frame slot is one call of WaitFrame.
class TFrameObserver {
public:
  virtual ~TFrameObserver() = default;
  virtual void OnPresent(const TVeliskBoard& board) {}
  // At the start of wait number `slot` (counted from 0).
  virtual void OnWaitBegin(int64_t slot) {}
  // After wait number `slot` returned; the next frame (slot + 1) starts.
  virtual void OnWaitEnd(int64_t slot) {}
};

class TMelvane;

class TVeliskDraw : public platform::EventSink {
public:
  static constexpr int kWidth = 320, kHeight = 240;
  // The movie's clock moves at most this far in one frame: a long stall (the window in the
  // background) pauses the movie instead of skipping it ahead.
  static constexpr int kMaxMovieStepMs = 50;
  // Movie sound is decoded this far ahead of its picture.
  static constexpr int kMovieSoundAheadMs = 250;

  explicit TVeliskDraw(platform::Platform& platform);

  // Published properties.
  int FrameRate() const { return frameRate_; }
  void SetFrameRate(int value);
  double FrameMs() const { return frameMs_; }
  int MaxLag() const { return maxLag_; }
  void SetMaxLag(int value);
  TScreenMode ScreenMode() const { return screenMode_; }
  void SetScreenMode(TScreenMode mode);
  bool ScreenZoom() const { return screenZoom_; }
  void SetScreenZoom(bool zoom);
  // The window opens at `scale` times 320 x 240 (0: by the zoom); F5 returns to the zoom sizes.
  void SetWindowScale(int scale) { windowScale_ = scale; }
  bool UseMovie = true;
  // The audio binding whose engine plays a movie's sound; none: movies are silent.
  TMelvane* MovieSound = nullptr;

  std::function<void()> OnMain;
  // Every key and mouse-button change, before the driver's own keys act.
  std::function<void(const platform::KeyEvent&)> OnKeyEvent;
  std::function<void(bool active)> OnActiveChange;

  // Opens the window in the current screen mode. The caption is set later by SetCaption. Raises
  // Error naming the reason when no window can be opened.
  void Initialize();
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }

  // The screen board; null once released at close.
  TVeliskBoard* Board() { return board_.get(); }
  void ReleaseBoard() { board_.reset(); }

  void Present();
  void WaitFrame();
  int Lag();
  // Whether this frame is drawn: the loop is fewer than MaxLag div 2 frames late, and in fast
  // mode only every fourth frame.
  bool DrawDue();
  // Fast mode, while Tab is held: frames are not waited for (where waiting costs real time) and
  // only every fourth is drawn; the game's logic runs frame by frame as ever.
  bool FastMode() const { return fast_; }
  // The frame whose input update sees a key event arriving now (the frame after the wait).
  int64_t InputFrame() const { return inputFrame_; }
  void ResetTiming();
  void PumpMessages();
  [[noreturn]] void RequestReset();
  void ToggleScreenMode();

  // Plays the movie file in the board rectangle (left, top, width, height), frame by frame:
  // each frame shows the picture due on the movie's clock (the platform's, so a headless run
  // shows the same pictures every time) and presents the board, and the frame wait keeps
  // window events, the mode keys and F12 working. The window in the background pauses it.
  // Returns when the movie has ended; the board rectangle then shows what it showed before.
  // A file that cannot be played raises FileError "Movie Error(REASON)"; does nothing unless
  // UseMovie.
  void PlayMovie(const std::string& path, int left, int top, int width, int height);
  bool MoviePlaying() const { return moviePlaying_; }
  // Where the playing movie is shown; empty when none plays.
  TRect MovieRect() const { return movieRect_; }

  // The idle loop: runs OnMain (then WaitFrame) until the application terminates.
  // Returns the exit status: 0 normal end, 1 after a fatal error.
  int Run();
  // Tells the application to end; the next PumpMessages raises EVeliskDrawAbort.
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  bool InMain() const { return inMain_; }
  bool Active() const { return active_; }
  // The application-wide handler for an exception that reached the top.
  void HandleException(const std::exception& error);

  void SetFrameObserver(TFrameObserver* observer) { observer_ = observer; }
  int64_t FrameSlot() const { return frameSlot_; }
  platform::Platform& Platform() { return platform_; }

  // EventSink
  void OnKey(const platform::KeyEvent& event) override;
  void OnActivate(bool active) override;
  void OnQuit() override { terminated_ = true; }

private:
  int64_t Elapsed() { return static_cast<int64_t>(platform_.Ticks()) - start_; }
  double DueTime() const { return frameBase_ + frameIndex_ * frameMs_; }
  void WaitForSlot();
  void ApplyScreenMode();

  platform::Platform& platform_;
  std::unique_ptr<TVeliskBoard> board_;
  std::string caption_ = " ";
  int frameRate_ = 20;
  double frameMs_ = 50.0;
  int maxLag_ = 4;
  TScreenMode screenMode_ = TScreenMode::smFullScreen;
  bool screenZoom_ = false;
  int windowScale_ = 0;
  bool windowOpen_ = false;
  bool fast_ = false;
  int64_t inputFrame_ = 0;
  int64_t start_ = 0;
  int64_t frameBase_ = 0;
  int frameIndex_ = 0;
  bool inMain_ = false;
  bool terminated_ = false;
  bool failed_ = false;
  bool active_ = true;
  int64_t frameSlot_ = 0;
  TFrameObserver* observer_ = nullptr;
  bool moviePlaying_ = false;
  TRect movieRect_{};
  platform::AudioEngine* movieAudio_ = nullptr;  // while a movie's sound plays
};

}  // namespace kestel
