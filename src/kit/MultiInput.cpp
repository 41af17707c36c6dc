#include "kit/MultiInput.h"

namespace kestel {

using namespace platform::vk;

TMultiInput::TMultiInput(platform::Platform& platform) : platform_(platform) {
  keyTable_[0] = {Down, Numpad(2), Letter('J')};
  keyTable_[1] = {Left, Numpad(4), Letter('H')};
  keyTable_[2] = {Right, Numpad(6), Letter('L')};
  keyTable_[3] = {Up, Numpad(8), Letter('K')};
  keyTable_[4] = {Space, Return, 0, Letter('Z')};  // the third entry is empty
  keyTable_[5] = {Escape, Numpad(0), Insert, Letter('X'), Letter('C'), Letter('V'), Letter('B'),
                  Letter('N')};
  Calibrate();
}

// Thresholds at 25 % of the half range around the centre. A joystick that answers slowly is
// disabled for good, as a missing one can make every read slow.
void TMultiInput::Calibrate() {
  platform::JoystickState js;
  if (!platform_.ReadJoystick(js)) return;
  const int cx = (js.maxX + js.minX) >> 1, hx = ((js.maxX - js.minX) >> 1) * 25 / 100;
  const int cy = (js.maxY + js.minY) >> 1, hy = ((js.maxY - js.minY) >> 1) * 25 / 100;
  lowX_ = cx - hx;
  highX_ = cx + hx;
  lowY_ = cy - hy;
  highY_ = cy + hy;
  const uint32_t t0 = platform_.Ticks();
  for (int i = 0; i < 60; ++i) platform_.ReadJoystick(js);
  if (platform_.Ticks() - t0 > 500) joystickDisabled_ = true;
}

uint16_t TMultiInput::Sample() {
  uint16_t state = 0;
  platform::JoystickState js;
  if (!joystickDisabled_ && platform_.ReadJoystick(js) && js.present) {
    if (js.x < lowX_) state |= ibLeft;
    if (js.x > highX_) state |= ibRight;
    if (js.y < lowY_) state |= ibUp;
    if (js.y > highY_) state |= ibDown;
    if (js.buttons & 0b101) state |= ibDecision;  // buttons 1 and 3
    if (js.buttons & 0b010) state |= ibCancel;    // button 2
  }
  if (!keys_[Alt]) {
    for (int b = 0; b < kButtons; ++b)
      for (int key : keyTable_[b])
        if (key && keys_[key]) state |= uint16_t(1u << b);
  }
  if (keys_[LButton]) state |= ibMouseLeft;
  if (keys_[RButton]) state |= ibMouseRight;
  if (keys_[Shift]) state |= ibShift;
  if (keys_[Control]) state |= ibControl;
  return state;
}

void TMultiInput::Poll() {
  if (!active_) {
    current_ = accumulator_ = held_ = pressed_ = trigger_ = 0;
    return;
  }
  const uint16_t state = Sample();
  accumulator_ |= state & ~current_;
  current_ = state;
}

void TMultiInput::OnKey(const platform::KeyEvent& event) {
  if (event.vk <= 0 || event.vk >= kCount) return;
  keys_[event.vk] = event.down;
  Poll();
}

void TMultiInput::SetActive(bool active) {
  active_ = active;
  if (!active) keys_.fill(false);  // key-up events are not seen while away
  Poll();
}

void TMultiInput::Reset() {
  current_ = accumulator_ = held_ = pressed_ = trigger_ = 0;
  direction_ = repeatButton_ = repeatCounter_ = 0;
  lastAxisHorizontal_ = false;
}

void TMultiInput::UpdateInput() {
  Poll();  // picks up the joystick, which sends no events
  held_ = current_;
  pressed_ = accumulator_;
  accumulator_ = 0;

  if (pressed_) {
    repeatCounter_ = 1;
    for (int b = kButtons - 1; b >= 0; --b)
      if (pressed_ & (1u << b)) {
        repeatButton_ = b;
        break;
      }
  }
  trigger_ = 0;
  const uint16_t bit = uint16_t(1u << repeatButton_);
  // A press released within the frame still triggers once: the first count does not ask Held.
  if (repeatCounter_ == 1 && (pressed_ & bit)) {
    trigger_ = bit;
    ++repeatCounter_;
  } else if (repeatCounter_ > 0 && (held_ & bit)) {
    if (repeatCounter_ == 1 ||
        (repeatCounter_ >= 6 * kRepeatInterval && repeatCounter_ % kRepeatInterval == 0))
      trigger_ = bit;
    ++repeatCounter_;
  }

  int dy = ((held_ & ibDown) ? 1 : 0) - ((held_ & ibUp) ? 1 : 0);
  int dx = ((held_ & ibRight) ? 1 : 0) - ((held_ & ibLeft) ? 1 : 0);
  if (dx && !dy)
    lastAxisHorizontal_ = true;
  else if (dy && !dx)
    lastAxisHorizontal_ = false;
  else if (dx && dy) {
    // The axis pressed last wins.
    if (lastAxisHorizontal_) dx = 0;
    else dy = 0;
  }
  direction_ = dy > 0 ? 2 : dx < 0 ? 4 : dx > 0 ? 6 : dy < 0 ? 8 : 0;
}

}  // namespace kestel
