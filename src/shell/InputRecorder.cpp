/*
 * Records key changes as scripted input lines. OnKey tracks which physical keys are down and, for
 * each recorded name, how many keys pressing it are held and since which frame. It writes a line
 * when the last of those keys is released, and ReleaseAll and Finish close the holds still open.
 * Until SetKeyTable runs, the table is all zero, so keys without a scripted name are dropped.
 */
#include "shell/InputRecorder.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "common/Error.h"
#include "shell/FrameHarness.h"

namespace kestel {

namespace {

// The scripted names of the six buttons of the key table, in table order.
constexpr const char* kButtonNames[] = {"down", "left", "right", "up", "decision", "cancel"};

}  // namespace

std::string TInputRecorder::KeyName(int vk, const TKeyTable& keyTable) {
  std::string name = ScriptedKeyName(vk);
  if (!name.empty()) return name;
  for (size_t b = 0; b < std::size(kButtonNames); ++b)
    for (int key : keyTable[b])
      if (key && key == vk) return kButtonNames[b];
  return "";
}

TInputRecorder::TInputRecorder(const std::string& path, const std::string& header) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) throw FileError(path, std::string("cannot create: ") + std::strerror(errno));
  std::istringstream lines(header);
  std::string line;
  while (std::getline(lines, line)) std::fprintf(file_, "# %s\n", line.c_str());
  std::fflush(file_);
}

TInputRecorder::~TInputRecorder() {
  if (file_) std::fclose(file_);
}

void TInputRecorder::Write(const std::string& name, int64_t from, int64_t to) {
  if (!file_) return;
  std::fprintf(file_, "%lld %s %lld\n", static_cast<long long>(from), name.c_str(),
               static_cast<long long>(to > from ? to - from : 0));
  std::fflush(file_);
}

void TInputRecorder::OnKey(const platform::KeyEvent& event, int64_t frame) {
  if (event.vk <= 0 || event.vk >= platform::vk::kCount) return;
  // Key repeats and releases of keys pressed before the recording are not changes.
  if (down_[event.vk] == event.down) return;
  down_[event.vk] = event.down;
  const std::string name = KeyName(event.vk, keyTable_);
  if (name.empty()) return;
  THold& hold = held_[name];
  if (event.down) {
    // Two keys bound to one button raise its count to 2. The line starts at the first press and is
    // written only when the second release brings the count back to zero.
    if (hold.Count++ == 0) hold.From = frame;
  } else if (hold.Count > 0 && --hold.Count == 0) {
    Write(name, hold.From, frame);
  }
}

void TInputRecorder::ReleaseAll(int64_t frame) {
  for (auto& [name, hold] : held_) {
    if (hold.Count > 0) Write(name, hold.From, frame);
    hold.Count = 0;
  }
  // Clearing down_ makes the next press of any key count as a change again.
  down_.fill(false);
}

void TInputRecorder::Finish(int64_t frame) {
  if (!file_) return;
  ReleaseAll(frame);
  std::fprintf(file_, "# the run ended at frame %lld\n", static_cast<long long>(frame));
  // Nulling file_ turns later Write and Finish calls and the destructor into no-ops.
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace kestel
