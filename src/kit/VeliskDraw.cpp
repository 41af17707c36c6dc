/*
 * Owns the screen board, shows it through the platform and paces the game loop on a fixed
 * schedule: frame number frameIndex_ is due at frameBase_ + frameIndex_ * frameMs_ milliseconds
 * after start_. Run calls OnMain and then WaitFrame, and WaitFrame pumps platform events, which
 * come back as OnKey, OnActivate and OnQuit on this object. Those handlers set the shared flags
 * fast_, active_ and terminated_, or raise EVeliskDrawReset, which unwinds to Run. Run catches
 * EVeliskDrawReset and starts OnMain again; other exceptions end the loop, through HandleException
 * unless they are EVeliskDrawAbort.
 */
#include "kit/VeliskDraw.h"

#include <cmath>
#include <new>

#include "common/Error.h"
#include "platform/AudioEngine.h"

namespace kestel {

TVeliskDraw::TVeliskDraw(platform::Platform& platform)
    : platform_(platform), board_(std::make_unique<TVeliskBoard>(kWidth, kHeight)) {
  // Elapsed counts from this tick, so the schedule starts near zero.
  start_ = platform_.Ticks();
}

void TVeliskDraw::SetFrameRate(int value) {
  // A value of zero or below is ignored; it would divide by zero in frameMs_.
  if (value <= 0) return;
  frameRate_ = value;
  frameMs_ = 1000.0 / value;
}

// Values below 2 become 1, so 0 and 1 both give 1.
void TVeliskDraw::SetMaxLag(int value) { maxLag_ = value < 2 ? 1 : value; }

void TVeliskDraw::Initialize() {
  platform_.OpenWindow(caption_, {screenMode_ == TScreenMode::smFullScreen, screenZoom_, windowScale_});
  windowOpen_ = true;
}

void TVeliskDraw::SetCaption(const std::string& caption) {
  caption_ = caption;
  platform_.SetCaption(caption);
}

void TVeliskDraw::ApplyScreenMode() {
  if (windowOpen_)
    platform_.SetScreen({screenMode_ == TScreenMode::smFullScreen, screenZoom_, windowScale_});
}

void TVeliskDraw::SetScreenMode(TScreenMode mode) {
  if (mode == screenMode_) return;
  screenMode_ = mode;
  ApplyScreenMode();
  if (windowOpen_) ResetTiming();
}

void TVeliskDraw::SetScreenZoom(bool zoom) {
  if (zoom == screenZoom_) return;
  screenZoom_ = zoom;
  // Clearing the explicit scale lets the zoom choose the window size.
  windowScale_ = 0;
  ApplyScreenMode();
  if (windowOpen_) ResetTiming();
}

void TVeliskDraw::ToggleScreenMode() {
  SetScreenMode(screenMode_ == TScreenMode::smWindow ? TScreenMode::smFullScreen
                                                     : TScreenMode::smWindow);
}

void TVeliskDraw::Present() {
  if (!board_) return;
  platform_.Present(board_->Pixels(), board_->Width(), board_->Height(), board_->Stride());
  if (observer_) observer_->OnPresent(*board_);
}

int TVeliskDraw::Lag() {
  // Frames behind schedule; e.g. with frameMs_ 50, frameIndex_ 3 and 275 ms since frameBase_, (275
  // - 150) / 50 = 2.5, which gives 2.
  const double lag = (static_cast<double>(Elapsed() - frameBase_) - frameIndex_ * frameMs_) / frameMs_;
  return static_cast<int>(std::nearbyint(lag));  // default rounding: halves to even
}

bool TVeliskDraw::DrawDue() {
  // maxLag_ / 2 is integer division: with the default 4, frames are drawn only while Lag is below
  // 2.
  return Lag() < maxLag_ / 2 && (!fast_ || frameSlot_ % 4 == 0);
}

void TVeliskDraw::ResetTiming() {
  frameBase_ = Elapsed();
  frameIndex_ = 0;
}

void TVeliskDraw::PumpMessages() {
  platform_.PumpEvents(*this, 0);
  if (terminated_) throw EVeliskDrawAbort();
}

void TVeliskDraw::RequestReset() { throw EVeliskDrawReset(); }

// Pumps messages until the current slot is due, blocking in the platform's event wait up to the
// due time instead of spinning: the schedule is the same and the core stays free.
void TVeliskDraw::WaitForSlot() {
  for (;;) {
    const int64_t now = Elapsed();
    const double due = DueTime();
    const uint32_t timeout =
        now > due ? 0 : static_cast<uint32_t>(static_cast<int64_t>(std::floor(due)) - now + 1);
    platform_.PumpEvents(*this, timeout);
    if (terminated_) throw EVeliskDrawAbort();
    if (Elapsed() > DueTime()) return;
  }
}

void TVeliskDraw::WaitFrame() {
  const int64_t slot = frameSlot_;
  // Set before waiting, so key events that arrive during the wait count for the next frame.
  inputFrame_ = slot + 1;
  if (observer_) observer_->OnWaitBegin(slot);
  for (;;) {
    if (fast_ && !platform_.Headless()) {
      // Not waited for; the schedule starts afresh so that leaving fast mode does not stall.
      PumpMessages();
      ResetTiming();
    } else {
      platform_.Sleep(1);
      // More than maxLag_ frames behind: the schedule restarts instead of rushing to catch up.
      if (Lag() > maxLag_) ResetTiming();
      const int64_t t0 = Elapsed();
      WaitForSlot();
      // Every frameRate_ frames the base moves one second and the index restarts, so frameIndex_ *
      // frameMs_ stays small.
      if (++frameIndex_ >= frameRate_) {
        frameBase_ += 1000;
        frameIndex_ = 0;
      }
      // A wait longer than two frames restarts the schedule.
      if (Elapsed() - t0 > 2 * frameMs_) ResetTiming();
    }
    if (active_) break;
    // Inactive: the game stands still until a message brings it back.
    platform_.PumpEvents(*this, 250);
    if (terminated_) throw EVeliskDrawAbort();
    // Time spent inactive is not caught up afterwards.
    ResetTiming();
  }
  frameSlot_ = slot + 1;
  if (observer_) observer_->OnWaitEnd(slot);
}

void TVeliskDraw::OnKey(const platform::KeyEvent& event) {
  using namespace platform::vk;
  if (OnKeyEvent) OnKeyEvent(event);
  // Tab is checked before the filter below, so its release also clears fast mode.
  if (event.vk == Tab) fast_ = event.down;
  // Mode keys act only on presses made while Run's loop body is running; F12's exception is then
  // caught by Run.
  if (!event.down || !inMain_) return;
  if ((event.vk == F4 && !event.alt) || (event.vk == Return && event.alt))
    ToggleScreenMode();
  else if (event.vk == F5)
    SetScreenZoom(!screenZoom_);
  else if (event.vk == F12)
    RequestReset();
}

void TVeliskDraw::OnActivate(bool active) {
  active_ = active;
  if (!active) fast_ = false;  // the release of Tab goes elsewhere
  // A movie holds still in the background, its sound with it.
  if (movieAudio_) movieAudio_->PauseStream(!active);
  if (OnActiveChange) OnActiveChange(active);
}

void TVeliskDraw::HandleException(const std::exception& error) {
  // A new reset is thrown so that it keeps unwinding to Run's handler.
  if (dynamic_cast<const EVeliskDrawReset*>(&error)) throw EVeliskDrawReset();
  if (!dynamic_cast<const EVeliskDrawAbort*>(&error)) {
    // Leaves full screen so the message box can be seen.
    SetScreenMode(TScreenMode::smWindow);
    const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
    platform_.ShowMessage(caption_, outOfMemory ? "Out of memory" : error.what(), true);
    failed_ = true;
  }
  // Every case except a reset ends the loop.
  terminated_ = true;
}

int TVeliskDraw::Run() {
  while (!terminated_) {
    inMain_ = true;
    try {
      if (OnMain) OnMain();
      WaitFrame();
    } catch (const EVeliskDrawReset&) {
      // Soft reset: the next round starts OnMain afresh.
    } catch (const EVeliskDrawAbort&) {
      terminated_ = true;
    } catch (const std::exception& e) {
      HandleException(e);
    }
    inMain_ = false;
  }
  return failed_ ? 1 : 0;
}

}  // namespace kestel
