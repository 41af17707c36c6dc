/*
 * Turns scripted input text into press and release events sorted by frame, and acts as the
 * display's frame observer that plays them. Start applies frame 0's events. Each OnWaitEnd for
 * slot s applies those of frame s + 1, moving the cursor nextInput_ forward so each event is sent
 * once; monkey keys follow the scripted ones. OnPresent copies the shown board only when
 * screenshots were requested, and OnWaitBegin writes that copy for every request naming the slot.
 * OnWaitEnd also reports progress and ends the run at the frame limit.
 */
#include "shell/FrameHarness.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "kit/VeliskPng.h"
#include "platform/ProcessMemory.h"
#include "shell/MonkeyInput.h"

namespace kestel {

using namespace platform::vk;

namespace {

struct TKeyName {
  const char* Name;
  int Vk;
};

// The key names of scripted input; a name stands for the first key of its logical button.
constexpr TKeyName kKeyNames[] = {
    {"down", Down},          {"left", Left},         {"right", Right},   {"up", Up},
    {"decision", Letter('Z')}, {"cancel", Letter('X')}, {"shift", Shift}, {"ctrl", Control},
    {"alt", Alt},            {"enter", Return},      {"tab", Tab},       {"f4", F4},
    {"f5", F5},              {"f8", F8},             {"f9", F9},         {"f10", F10},
    {"f12", F12},            {"mouseleft", LButton}, {"mouseright", RButton}};

}  // namespace

int ScriptedKeyCode(const std::string& name) {
  // A linear search of kKeyNames; an unknown name falls through to 0, which ParseScriptedInput
  // treats as an error.
  for (const TKeyName& k : kKeyNames)
    if (name == k.Name) return k.Vk;
  return 0;
}

std::string ScriptedKeyName(int vk) {
  for (const TKeyName& k : kKeyNames)
    if (vk == k.Vk) return k.Name;
  return "";
}

std::vector<TScriptedKeyEvent> ParseScriptedInput(const std::string& text,
                                                  const std::string& fileName) {
  // std::map keeps keys in code order, so events of one key come out together and ties in the
  // later sort keep that order.
  std::map<int, std::vector<std::pair<int64_t, int64_t>>> holds;  // key -> [from, to)
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    throw UsageError(fileName + ":" + std::to_string(lineNo) + ": " + why);
  };
  auto number = [&](const std::string& s, const char* what) {
    int64_t v = -1;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end-pointer check rejects trailing text such as "12x", the sign check rejects "-3", and
    // an out-of-range value sets ec.
    if (ec != std::errc() || p != s.data() + s.size() || v < 0)
      fail(std::string("bad ") + what + " '" + s + "'");
    return v;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // The comment is cut before splitting, so "10 up # note" is read as "10 up", and a line that
    // is only a comment is skipped at the next check.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream fields(line);
    std::string frameText, keyText, holdText, extra;
    if (!(fields >> frameText)) continue;
    if (!(fields >> keyText)) fail("expected FRAME KEY [HOLD]");
    fields >> holdText;
    if (fields >> extra) fail("unexpected '" + extra + "'");
    const int64_t frame = number(frameText, "frame");
    const int key = ScriptedKeyCode(keyText);
    if (!key) fail("unknown key '" + keyText + "'");
    // Example: "10 up 3" gives the span [10, 13), a press at 10 and a release at 13; "10 up 0"
    // gives [10, 10), a tap.
    const int64_t hold = holdText.empty() ? 1 : number(holdText, "hold");
    holds[key].push_back({frame, frame + hold});
  }
  // Within a frame: releases that end a hold, then presses, then the releases of taps (a hold
  // of 0: pressed and let go before the frame reads its input), so every press is seen anew.
  struct TOrdered {
    TScriptedKeyEvent Event;
    int Order;
  };
  std::vector<TOrdered> ordered;
  for (auto& [vkCode, spans] : holds) {
    const int key = vkCode;  // a structured binding cannot be captured in C++20
    std::sort(spans.begin(), spans.end());
    // spans is never empty: a key only enters holds together with its first span.
    int64_t from = spans[0].first, to = spans[0].second;
    auto emit = [&] {
      ordered.push_back({{from, key, true}, 1});
      // Order 0 is a release that ends a hold, 1 is a press, 2 is a tap's release. Example: a tap
      // at 5 sorts as press(5) then release(5), so frame 5 sees it as pressed and released.
      ordered.push_back({{to, key, false}, to == from ? 2 : 0});
    };
    for (size_t i = 1; i < spans.size(); ++i) {
      // A tap inside a hold changes nothing; one where the hold ends is a press of its own.
      if (spans[i].first < to) to = std::max(to, spans[i].second);
      else {
        emit();
        from = spans[i].first;
        to = spans[i].second;
      }
    }
    emit();
  }
  // Stable, so within one frame and one order the events keep their key-code order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const TOrdered& a, const TOrdered& b) {
    return a.Event.frame != b.Event.frame ? a.Event.frame < b.Event.frame : a.Order < b.Order;
  });
  std::vector<TScriptedKeyEvent> events;
  for (const TOrdered& o : ordered) events.push_back(o.Event);
  return events;
}

TFrameHarness::TFrameHarness(TVeliskDraw& draw, int64_t frameLimit,
                             std::vector<TScreenshotRequest> shots,
                             std::vector<TScriptedKeyEvent> input)
    : draw_(draw), frameLimit_(frameLimit), shots_(std::move(shots)), input_(std::move(input)) {}

TFrameHarness::~TFrameHarness() = default;

void TFrameHarness::SetMonkey(std::unique_ptr<TMonkeyInput> monkey) { monkey_ = std::move(monkey); }

void TFrameHarness::Start() {
  // A limit of 0 stops before any input is applied.
  if (frameLimit_ == 0) {
    draw_.Terminate();
    return;
  }
  ApplyInput(0);
}

void TFrameHarness::ApplyInput(int64_t frame) {
  while (nextInput_ < input_.size() && input_[nextInput_].frame <= frame) {
    // The cursor moves past the event before OnKey, so an F12 reset thrown from OnKey does not
    // send the event a second time.
    const TScriptedKeyEvent e = input_[nextInput_++];
    // Only scripted Alt events change altHeld_; monkey keys reuse that state.
    if (e.vk == Alt) altHeld_ = e.down;
    draw_.OnKey({e.vk, e.down, altHeld_});  // may raise the reset (F12)
  }
  if (monkey_)
    for (const TScriptedKeyEvent& e : monkey_->Step(frame)) draw_.OnKey({e.vk, e.down, altHeld_});
}

void TFrameHarness::OnPresent(const TVeliskBoard& board) {
  if (shots_.empty()) return;
  // The copy is taken only when screenshots are requested; the size comes from the board's own
  // width and height.
  std::memcpy(shown_.Pixels(), board.Pixels(),
              sizeof(uint16_t) * static_cast<size_t>(board.Width()) * board.Height());
}

void TFrameHarness::OnWaitBegin(int64_t slot) {
  for (const TScreenshotRequest& shot : shots_) {
    // Several requests for one slot each write their own file.
    if (shot.frame != slot) continue;
    SaveBoardPng(shown_, shot.path);
    if (shotWritten_) shotWritten_(slot);
  }
}

void TFrameHarness::OnWaitEnd(int64_t slot) {
  if (frameEnded_) frameEnded_(slot);
  // Example: with every = 60, slot 59 prints "frame 60".
  if (progressEvery_ > 0 && (slot + 1) % progressEvery_ == 0) {
    const platform::ProcessMemory memory = platform::ReadProcessMemory();
    std::printf("frame %lld rss %lld peak %lld\n", static_cast<long long>(slot + 1),
                static_cast<long long>(memory.residentKb), static_cast<long long>(memory.peakKb));
    std::fflush(stdout);
  }
  // Example: limit 100 ends after slot 99. frameEnded_ has already run for that slot, and the
  // exception unwinds out of the wait.
  if (frameLimit_ >= 0 && slot + 1 >= frameLimit_) {
    draw_.Terminate();
    throw EVeliskDrawAbort();
  }
  // Slot 0 comes only once, so the callback runs at most once; with a limit of 1 it never runs.
  if (slot == 0 && firstFrameShown_) firstFrameShown_();
  ApplyInput(slot + 1);
}

}  // namespace kestel
