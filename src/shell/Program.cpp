// Program entry: the command line, the game folder, the platform backend, then the root object.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "common/Error.h"
#include "common/FileUtils.h"
#include "data/DataBaseObj.h"
#include "data/GameCodePage.h"
#include "platform/Warning.h"
#include "shell/GameMain.h"
#include "shell/MapSweep.h"

#include "BuildConfig.h"

namespace kestel {

namespace {

// readlink does not terminate its buffer, so the returned length builds the string. One byte is
// held back, and on failure argv0 is used, or an empty string when it is null.
std::string ExecutablePath(const char* argv0) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  return argv0 ? argv0 : "";
}

// An empty request means the current directory. realpath makes the path absolute and canonical,
// and a delimiter is appended. A missing folder becomes a usage error, exit status 2.
std::string ResolveGameFolder(const std::string& requested) {
  const std::string dir = requested.empty() ? "." : requested;
  char buf[PATH_MAX];
  if (!DirectoryExists(dir) || !::realpath(dir.c_str(), buf))
    throw UsageError("game folder '" + dir + "' not found");
  return IncludeDelimiter(buf);
}

// --print-encoding: the code page the game would be played in, and why, on stdout; after a
// detection, what was read, how the pages scored and whether the cache answered.
int PrintEncoding(const std::string& gameFolder, const std::string& option) {
  // Without the database file there is nothing to detect; the status is 1.
  if (!FindNoCase(gameFolder, TLcfGameDatabase::kFileName)) {
    platform::PrintMessage("no game in " + gameFolder + ": it has no " + TLcfGameDatabase::kFileName);
    return 1;
  }
  // Detection is passed as a callable, so ChooseGameCodePage decides whether it runs at all.
  const TCodePageChoice choice =
      ChooseGameCodePage(gameFolder, option, [&] { return DetectGameCodePage(gameFolder); });
  for (const std::string& warning : choice.Warnings) platform::Warn(warning);
  std::printf("%s\n", choice.Describe().c_str());
  for (const std::string& detail : choice.Details) std::printf("  %s\n", detail.c_str());
  return 0;
}

}  // namespace

// Exit statuses: 0 for help and version, 2 for any usage error, including an unreadable input file
// turned into one; otherwise the status of the sweep or of Execute.
int RunProgram(int argc, char** argv) {
  TCommandLine cl;
  std::string gameFolder;
  std::vector<TScriptedKeyEvent> input;
  try {
    cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (cl.help) {
      std::fputs(UsageText(), stdout);
      return 0;
    }
    if (cl.version) {
      std::printf("kestel %s\n", build::kVersion);
      return 0;
    }
    gameFolder = ResolveGameFolder(cl.gameDir);
    if (cl.printEncoding) return PrintEncoding(gameFolder, cl.encoding);
    if (!cl.inputFile.empty()) {
      std::vector<uint8_t> bytes;
      try {
        bytes = ReadFileBytes(cl.inputFile);
      } catch (const FileError& e) {
        throw UsageError(e.what());
      }
      input = ParseScriptedInput(std::string(bytes.begin(), bytes.end()), cl.inputFile);
    }
  } catch (const UsageError& e) {
    platform::PrintMessage(std::string(e.what()) + "\nTry 'kestel --help'.");
    return 2;
  }

  // A sweep always runs headless, like --headless; otherwise the SDL backend is used.
  auto platform = cl.headless || cl.sweep ? platform::CreateHeadlessPlatform() : platform::CreateSdlPlatform();
  TFormLcfGameMain root(*platform, cl, gameFolder, ExecutablePath(argv[0]), std::move(input));
  if (cl.sweep) return SweepGame(root);
  return root.Execute();
}

}  // namespace kestel
