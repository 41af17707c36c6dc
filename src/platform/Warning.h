// Warnings for the person running the game: one line on stderr, "kestel: " and the text. Every
// warning of the program goes through Warn, so the form stays one and tests can catch them;
// errors and message boxes print through PrintMessage in the same form.
#pragma once

#include <functional>
#include <string>

namespace kestel::platform {

void Warn(const std::string& text);

// Writes a message to stderr in the one form of the program: "kestel: " before each of its lines.
void PrintMessage(const std::string& text);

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
