#include "platform/Warning.h"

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
  std::fprintf(stderr, "kestel: %s\n", text.c_str());
}

WarningCapture::WarningCapture(std::function<void(const std::string&)> sink)
    : previous_(std::exchange(Sink(), std::move(sink))) {}

WarningCapture::~WarningCapture() { Sink() = std::move(previous_); }

}  // namespace kestel::platform
