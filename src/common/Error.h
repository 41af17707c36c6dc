// Error types shared by every subsystem. Errors are exceptions carrying the message the player
// sees; errors about a file also carry the file's path so the message can name it.
#pragma once

#include <stdexcept>
#include <string>

namespace kestel {

// A fatal error with the message text the game shows ("Invalid Hero", "Zlib Error", ...). Whoever
// knows where it happened (the interpreter: the script line that raised it) adds that place once,
// on its way to the top; what() is then the text followed by " (PLACE)".
class Error : public std::runtime_error {
public:
  explicit Error(const std::string& message) : Error(message, message) {}
  // The bare message without any file name or place.
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return text_.c_str(); }
  // Where it happened; empty until SetPlace.
  const std::string& Place() const { return place_; }
  // Adds the place to what(); a second place is ignored, so the innermost one stays.
  void SetPlace(const std::string& place);

protected:
  Error(const std::string& what, const std::string& message)
      : std::runtime_error(what), message_(message), text_(what) {}

private:
  std::string message_;
  std::string text_;  // what(): the error's text, then the place
  std::string place_;
};

// An error reading or writing a file: what() is "PATH: MESSAGE", Message() the bare text.
class FileError : public Error {
public:
  FileError(const std::string& path, const std::string& message)
      : Error(path + ": " + message, message), path_(path) {}
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

// Text from game data as a message shows it: control bytes (other than tab) as \xNN, so a NUL
// in a damaged name cannot cut the message short and the rest cannot garble the terminal.
std::string Printable(const std::string& text);

}  // namespace kestel
