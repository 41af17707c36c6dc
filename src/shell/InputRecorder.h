// --record FILE: writes every key and mouse-button press and release of a run as scripted input
// ("FRAME KEY HOLD" lines, the format --input reads), so a played session replays headless frame
// for frame. Keys are written by the name of the logical button they press (Space and Enter both
// press decision; Enter keeps its own name for Alt+Enter); keys the game ignores are left out.
// A line is written when its key is released, so the file holds everything up to a crash.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "kit/MultiInput.h"
#include "platform/Platform.h"

namespace kestel {

class TInputRecorder {
public:
  using TKeyTable = std::array<std::array<int, TMultiInput::kKeysPerButton>, TMultiInput::kButtons>;

  // Creates the file and writes `header`, each line as a comment. Raises FileError when the
  // file cannot be created.
  TInputRecorder(const std::string& path, const std::string& header);
  ~TInputRecorder();
  TInputRecorder(const TInputRecorder&) = delete;
  TInputRecorder& operator=(const TInputRecorder&) = delete;

  // The input's key table, which names the keys without a scripted name of their own.
  void SetKeyTable(const TKeyTable& keyTable) { keyTable_ = keyTable; }
  // A key changed; `frame` is the frame whose input update sees it.
  void OnKey(const platform::KeyEvent& event, int64_t frame);
  // The window lost the focus: the game reads every key as released from then on.
  void ReleaseAll(int64_t frame);
  // Writes the keys still held and the frame the run ended at, and closes the file.
  void Finish(int64_t frame);

  // The recorded name of a key: its scripted name, else that of the logical button it presses.
  static std::string KeyName(int vk, const TKeyTable& keyTable);

private:
  struct THold {
    int Count = 0;  // physical keys down that press this name
    int64_t From = 0;
  };
  void Write(const std::string& name, int64_t from, int64_t to);

  FILE* file_ = nullptr;
  TKeyTable keyTable_{};
  std::map<std::string, THold> held_;
  std::array<bool, platform::vk::kCount> down_{};
};

}  // namespace kestel
