// Runs the real kestel binary headless on a copy of a built game, the way a player's machine
// would, and says how it ended: its exit status, a signal, or the time limit.
#pragma once

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kestel::testing {

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline const std::string& DemoGameFolder() {
  static const std::string folder = std::string(KESTEL_BINARY_DIR) + "/games/demo";
  return folder;
}

// True for a file a player leaves in a game folder: a save ("Save01.lsd", any case).
inline bool IsPlayersFile(const std::string& name) {
  if (name.size() != 10) return false;
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.starts_with("save") && lower.ends_with(".lsd") && std::isdigit(static_cast<unsigned char>(lower[4])) &&
         std::isdigit(static_cast<unsigned char>(lower[5]));
}

// Copies the game's own files into `dir`/game and returns that folder: the build files and any
// saves a player made in the built game (scripts/play.sh plays it) are left out, so every run
// starts from the same game, and saves the run makes or damage a test does stay in the copy.
inline std::string CopyGame(const std::string& from, const std::string& dir) {
  namespace fs = std::filesystem;
  const std::string to = dir + "game";
  fs::create_directories(to);
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    if (name != "CMakeFiles" && !IsPlayersFile(name))
      fs::copy(e.path(), to + "/" + name, fs::copy_options::recursive);
  }
  return to;
}

// Runs a shell command; returns what it wrote to stdout and sets `status` to its exit code.
inline std::string RunCommand(const std::string& command, int& status) {
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  status = WEXITSTATUS(::pclose(pipe));
  return out;
}

struct TProgramEnd {
  int Status = -1;         // the exit status when it exited
  int Signal = 0;          // the signal that ended it, 0 when it exited
  bool TimedOut = false;   // killed at the time limit
  std::string Errors;      // what it wrote to stderr
  std::string Output;      // what it wrote to stdout
};

inline std::string ReadWholeText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `kestel --headless --game GAME ARGS` with a home of its own under `dir` and no font or
// package overrides from the caller's environment, killed after `seconds`. `environment` adds
// NAME=VALUE words of its own.
inline TProgramEnd RunKestel(const std::string& game, const std::string& args, const std::string& dir,
                             int seconds, const std::string& environment = "") {
  namespace fs = std::filesystem;
  fs::create_directories(dir + "home/.config");
  const std::string errors = dir + "stderr.txt", output = dir + "stdout.txt";
  const std::string cmd =
      "env -u KESTEL_RUNTIME_PACKAGE_PATH -u KESTEL_FONT_TAVRIN -u KESTEL_FONT_SARDEL"
      " -u XDG_CONFIG_HOME HOME=" + ShellQuote(dir + "home") + " KESTEL_NO_DIALOGS=1 " + environment +
      " timeout -s KILL " + std::to_string(seconds) + " " + ShellQuote(KESTEL_BINARY_DIR "/bin/kestel") +
      " --headless --game " + ShellQuote(game) + " " + args + " >" + ShellQuote(output) + " 2>" +
      ShellQuote(errors);
  const int raw = std::system(cmd.c_str());
  TProgramEnd end;
  const int code = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  // timeout answers 137 when it killed the run; a run that died of signal N reads as 128 + N
  // (from the shell, or timeout passing the signal on).
  if (code == 137) end.TimedOut = true;
  else if (code > 128) end.Signal = code - 128;
  else end.Status = code;
  end.Errors = ReadWholeText(errors);
  end.Output = ReadWholeText(output);
  return end;
}

inline std::string Describe(const TProgramEnd& end) {
  if (end.TimedOut) return "hung (killed at the time limit)";
  if (end.Signal) return "died of signal " + std::to_string(end.Signal);
  return "exit status " + std::to_string(end.Status);
}

}  // namespace kestel::testing
