// Warnings for the person running the game: one line on stderr, "kestel: " and the text. Every
// warning of the program goes through Warn, so the form stays one and tests can catch them.
#pragma once

#include <functional>
#include <string>

namespace kestel::platform {

void Warn(const std::string& text);

// Sends warnings to `sink` instead of stderr until the returned guard is destroyed (tests).
class WarningCapture {
public:
  explicit WarningCapture(std::function<void(const std::string&)> sink);
  ~WarningCapture();
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;

private:
  std::function<void(const std::string&)> previous_;
};

}  // namespace kestel::platform
