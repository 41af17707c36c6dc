// --monkey: random keys that repeat by seed, stay clear of the keys that end the run or change
// the window, and release every key they press.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "shell/MonkeyInput.h"

namespace kestel {
namespace {

namespace vk = platform::vk;

std::vector<TScriptedKeyEvent> Monkey(uint64_t seed, TMonkeyKeys keys, int64_t frames) {
  TMonkeyInput monkey(seed, keys);
  std::vector<TScriptedKeyEvent> all;
  for (int64_t f = 0; f < frames; ++f)
    for (const TScriptedKeyEvent& e : monkey.Step(f)) all.push_back(e);
  return all;
}

TEST(MonkeyInput, TheSameSeedPressesTheSameKeysOnTheSameFrames) {
  const auto a = Monkey(7, TMonkeyKeys::Play, 5000);
  EXPECT_TRUE(a == Monkey(7, TMonkeyKeys::Play, 5000));
  EXPECT_FALSE(a == Monkey(8, TMonkeyKeys::Play, 5000));
  // Busy enough to get anywhere: a press every dozen frames or so.
  EXPECT_GT(a.size(), 2u * 5000 / (TMonkeyInput::kMaxGap + 1));
}

// Only the table's keys, each pressed and released in turn (a press of a key already down
// lengthens its hold), and in a long run every key of the table.
TEST(MonkeyInput, PressesAreHeldAndReleasedWithinTheirAction) {
  for (TMonkeyKeys keys : {TMonkeyKeys::Play, TMonkeyKeys::TestPlay}) {
    std::map<int, int> maxHold;
    for (const TMonkeyInput::TAction& a : TMonkeyInput::Actions(keys)) {
      ASSERT_GE(a.MinHold, 1);
      ASSERT_LE(a.MinHold, a.MaxHold);
      maxHold[a.Vk] = a.MaxHold;
    }
    std::map<int, int64_t> downSince;
    std::set<int> pressed;
    int64_t lastFrame = 0;
    for (const TScriptedKeyEvent& e : Monkey(99, keys, 40000)) {
      ASSERT_GE(e.frame, lastFrame);
      lastFrame = e.frame;
      ASSERT_TRUE(maxHold.count(e.vk)) << "key " << e.vk << " is in no action";
      if (e.down) {
        ASSERT_FALSE(downSince.count(e.vk)) << "key " << e.vk << " pressed twice at " << e.frame;
        downSince[e.vk] = e.frame;
        pressed.insert(e.vk);
      } else {
        ASSERT_TRUE(downSince.count(e.vk)) << "key " << e.vk << " released unpressed at " << e.frame;
        EXPECT_GT(e.frame, downSince[e.vk]);
        downSince.erase(e.vk);
      }
    }
    EXPECT_EQ(pressed.size(), maxHold.size());
  }
}

TEST(MonkeyInput, KeysThatEndTheRunOrChangeTheWindowAreNeverPressed) {
  const std::set<int> never = {vk::F4, vk::F5, vk::F8, vk::F12, vk::Alt, vk::Return, vk::Tab};
  const std::set<int> debugKeys = {vk::F9, vk::F10};
  for (TMonkeyKeys keys : {TMonkeyKeys::Play, TMonkeyKeys::TestPlay}) {
    std::set<int> debugSeen;
    for (const TMonkeyInput::TAction& a : TMonkeyInput::Actions(keys)) {
      EXPECT_FALSE(never.count(a.Vk)) << a.Vk;
      if (debugKeys.count(a.Vk)) debugSeen.insert(a.Vk);
    }
    // The debug keys belong to a test play only.
    EXPECT_EQ(debugSeen.size(), keys == TMonkeyKeys::TestPlay ? 2u : 0u);
  }
}

TEST(MonkeyInput, MovingAndDecidingOutweighCancel) {
  std::map<int, int> presses;
  for (const TScriptedKeyEvent& e : Monkey(3, TMonkeyKeys::Play, 40000))
    if (e.down) ++presses[e.vk];
  const int moves = presses[vk::Down] + presses[vk::Left] + presses[vk::Right] + presses[vk::Up];
  const int decisions = presses[vk::Letter('Z')], cancels = presses[vk::Letter('X')];
  int total = 0;
  for (const auto& [key, n] : presses) total += n;
  EXPECT_GT(moves + decisions, total * 6 / 10);
  EXPECT_GT(decisions, 2 * cancels);
  EXPECT_GT(cancels, 0);
}

}  // namespace
}  // namespace kestel
