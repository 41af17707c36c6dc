#include "platform/Warning.h"

#include "common/Error.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace kestel::platform {

namespace {

// The capture a test installed; empty: stderr.
std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

}  // namespace

void Warn(const std::string& text) {
  if (Sink()) {
    Sink()(text);
    return;
  }
  PrintMessage(text);
}

void PrintMessage(const std::string& text) {
  std::string out;
  size_t start = 0;
  do {
    const size_t end = std::min(text.find('\n', start), text.size());
    // Written whole: a NUL from damaged data must not end the message early.
    out += "kestel: " + Printable(text.substr(start, end - start)) + "\n";
    start = end + 1;
  } while (start < text.size());
  std::fwrite(out.data(), 1, out.size(), stderr);
}

WarningCapture::WarningCapture(std::function<void(const std::string&)> sink)
    : previous_(std::exchange(Sink(), std::move(sink))) {}

WarningCapture::~WarningCapture() { Sink() = std::move(previous_); }

}  // namespace kestel::platform
