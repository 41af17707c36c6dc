// The run harness: counts frame slots for --frames, writes --screenshot pictures, and plays a
// scripted input file (or the monkey's random keys) into the same key path as the keyboard. Attached to the display driver as
// its frame observer; works in windowed and headless runs alike.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/VeliskDraw.h"
#include "shell/CommandLine.h"

namespace kestel {

class TMonkeyInput;

struct TScriptedKeyEvent {
  int64_t frame = 0;  // applied at the start of this frame
  int vk = 0;
  bool down = false;
  bool operator==(const TScriptedKeyEvent&) const = default;
};

// Parses scripted input: one "FRAME KEY [HOLD]" a line, '#' starts a comment. KEY is held from
// FRAME for HOLD frames (default 1); a HOLD of 0 is a tap, pressed and released before FRAME
// reads its input. Overlapping holds of one key merge. Raises UsageError naming the file and
// line on a bad line. Result sorted by frame.
std::vector<TScriptedKeyEvent> ParseScriptedInput(const std::string& text,
                                                  const std::string& fileName);

// Virtual-key code for a scripted key name, 0 when unknown.
int ScriptedKeyCode(const std::string& name);
// The scripted name of a virtual-key code, "" when it has none.
std::string ScriptedKeyName(int vk);

class TFrameHarness : public TFrameObserver {
public:
  TFrameHarness(TVeliskDraw& draw, int64_t frameLimit, std::vector<TScreenshotRequest> shots,
                std::vector<TScriptedKeyEvent> input);
  ~TFrameHarness() override;

  // --monkey: random keys on every frame from now on (instead of scripted input).
  void SetMonkey(std::unique_ptr<TMonkeyInput> monkey);

  // --progress: writes "frame F rss KB peak KB" (the resident memory now and at its highest) to
  // stdout after every `every` frames, for a soak to watch.
  void SetProgress(int64_t every) { progressEvery_ = every; }

  // Called once, when the first frame has been shown and its wait is over.
  void SetFirstFrameShown(std::function<void()> shown) { firstFrameShown_ = std::move(shown); }

  // Called with the frame of each --screenshot picture once it is written.
  void SetShotWritten(std::function<void(int64_t)> written) { shotWritten_ = std::move(written); }

  // Called after every frame slot with the slot's number, before the next frame's input.
  void SetFrameEnded(std::function<void(int64_t)> ended) { frameEnded_ = std::move(ended); }

  // The run ends once `limit` frame slots have passed (counted from the start); -1: never.
  void SetFrameLimit(int64_t limit) { frameLimit_ = limit; }

  // Applies the input of frame 0; call once before the game loop runs.
  void Start();

  void OnPresent(const TVeliskBoard& board) override;
  void OnWaitBegin(int64_t slot) override;
  void OnWaitEnd(int64_t slot) override;

private:
  void ApplyInput(int64_t frame);

  TVeliskDraw& draw_;
  int64_t frameLimit_;
  std::vector<TScreenshotRequest> shots_;
  std::vector<TScriptedKeyEvent> input_;
  size_t nextInput_ = 0;
  std::unique_ptr<TMonkeyInput> monkey_;
  int64_t progressEvery_ = 0;
  std::function<void(int64_t)> shotWritten_;
  std::function<void(int64_t)> frameEnded_;
  std::function<void()> firstFrameShown_;
  bool altHeld_ = false;
  TVeliskBoard shown_{TVeliskDraw::kWidth, TVeliskDraw::kHeight};
};

}  // namespace kestel
