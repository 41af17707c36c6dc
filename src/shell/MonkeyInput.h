// --monkey SEED: random key presses in place of the keyboard, for soaking the game. The frame
// harness asks for each frame's key changes and plays them into the same key path as scripted
// input. The monkey has a random stream of its own, so the game's stream (--seed) and with it
// the game stay deterministic; the same seed presses the same keys on the same frames.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/Random.h"
#include "shell/FrameHarness.h"

namespace kestel {

// Whether the debug keys (F9, F10) may be pressed: only a test play knows them.
enum class TMonkeyKeys { Play, TestPlay };

class TMonkeyInput {
public:
  // One kind of press: the key, how often it is chosen, and how long it is held.
  struct TAction {
    int Vk;
    int Weight;
    int MinHold;  // frames, at least 1
    int MaxHold;
  };
  // Never pressed: keys that end the run, change the window or spill files (F4, F5, F8, F12,
  // Alt, Enter's Alt+Enter, Tab's fast mode).
  static const std::vector<TAction>& Actions(TMonkeyKeys keys);

  TMonkeyInput(uint64_t seed, TMonkeyKeys keys);

  // The key changes that take effect at the start of `frame`: releases of holds that end there,
  // then new presses. Frames must be asked for in rising order; a skipped frame is caught up.
  std::vector<TScriptedKeyEvent> Step(int64_t frame);

  // The most frames between two presses.
  static constexpr int kMaxGap = 24;

private:
  void Press(int64_t frame, std::vector<TScriptedKeyEvent>& out);

  std::vector<TAction> actions_;
  int totalWeight_ = 0;
  Random rng_;
  std::array<int64_t, platform::vk::kCount> releaseAt_{};  // 0: not held
  int64_t nextPress_ = 0;
};

}  // namespace kestel
