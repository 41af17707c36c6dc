#include "shell/MonkeyInput.h"

#include <algorithm>

namespace kestel {

using namespace platform::vk;

namespace {

// Mostly walking and deciding, as a player does; cancel less (it leaves menus as soon as they
// open); Shift and Ctrl held now and then (dash, message skip, walking through walls in test
// play); the mouse buttons rarely.
const std::vector<TMonkeyInput::TAction> kPlayActions = {
    {Down, 10, 1, 40},      {Left, 10, 1, 40},       {Right, 10, 1, 40}, {Up, 10, 1, 40},
    {Letter('Z'), 24, 1, 4}, {Letter('X'), 8, 1, 3}, {Shift, 3, 8, 90},   {Control, 2, 8, 90},
    {LButton, 1, 1, 3},     {RButton, 1, 1, 3},
};

// A test play also knows the debug screen (F9) and ending an event's script (F10).
const std::vector<TMonkeyInput::TAction> kTestPlayExtra = {{F9, 1, 1, 2}, {F10, 1, 1, 2}};

// Keeps the monkey's stream apart from a game seeded with the same number.
constexpr uint64_t kSalt = 0x6d6f6e6b6579ull;  // "monkey"

}  // namespace

const std::vector<TMonkeyInput::TAction>& TMonkeyInput::Actions(TMonkeyKeys keys) {
  static const std::vector<TAction> testPlay = [] {
    std::vector<TAction> all = kPlayActions;
    all.insert(all.end(), kTestPlayExtra.begin(), kTestPlayExtra.end());
    return all;
  }();
  return keys == TMonkeyKeys::TestPlay ? testPlay : kPlayActions;
}

TMonkeyInput::TMonkeyInput(uint64_t seed, TMonkeyKeys keys)
    : actions_(Actions(keys)), rng_(seed ^ kSalt) {
  for (const TAction& a : actions_) totalWeight_ += a.Weight;
}

std::vector<TScriptedKeyEvent> TMonkeyInput::Step(int64_t frame) {
  std::vector<TScriptedKeyEvent> out;
  for (int vk = 0; vk < kCount; ++vk) {
    if (releaseAt_[vk] == 0 || releaseAt_[vk] > frame) continue;
    releaseAt_[vk] = 0;
    out.push_back({frame, vk, false});
  }
  if (nextPress_ <= frame) {
    Press(frame, out);
    nextPress_ = frame + 1 + rng_.Next(kMaxGap);
  }
  return out;
}

void TMonkeyInput::Press(int64_t frame, std::vector<TScriptedKeyEvent>& out) {
  int pick = rng_.Next(totalWeight_);
  const TAction* action = &actions_.back();
  for (const TAction& a : actions_) {
    if (pick < a.Weight) {
      action = &a;
      break;
    }
    pick -= a.Weight;
  }
  const int64_t until = frame + action->MinHold + rng_.Next(action->MaxHold - action->MinHold + 1);
  int64_t& release = releaseAt_[action->Vk];
  if (release == 0) out.push_back({frame, action->Vk, true});
  release = std::max(release, until);  // a key already down is held longer
}

}  // namespace kestel
