/*
 * Handles `kestel-data render`, reading its own arguments rather than going through Main's option
 * parser. Any argument that does not start with '-' is a positional file: the map file first, then
 * the output PNG. The map is drawn by RenderMapPicture into a TVeliskBoard, its warnings are
 * printed, and the board is saved as PNG. Usage errors exit with 2, and an Error thrown while
 * drawing or saving exits with 1.
 */
#include "RenderCommand.h"

#include <cstdlib>
#include <iostream>

#include "common/Error.h"
#include "kit/VeliskPng.h"
#include "presentation/MapPicture.h"

namespace kestel {

namespace {

// Returns the usage exit status, 2, so callers can return it directly.
int Usage() {
  std::cerr << "usage: kestel-data render MAPFILE OUT.png [--frame N] [--game DIR]\n"
               "  draws the map with its events' first pages; run in the game folder or give "
               "--game\n";
  return 2;
}

// A whole non-negative number, or -1.
int ParseCount(const std::string& text) {
  // At most nine digits are allowed, so atoi always fits in an int: 999999999 is below 2147483647.
  // An empty string, a sign or any other non-digit character gives -1.
  if (text.empty() || text.size() > 9) return -1;
  for (char c : text)
    if (c < '0' || c > '9') return -1;
  return std::atoi(text.c_str());
}

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  // Without --game, the current folder is used as the game folder.
  std::string game = ".";
  int frame = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--frame" || a == "--game") {
      if (i + 1 >= args.size()) return Usage();
      const std::string& value = args[++i];
      if (a == "--game") {
        game = value;
      } else if ((frame = ParseCount(value)) < 0) {
        std::cerr << "kestel-data: --frame needs a frame count of 0 or more, not " << value << "\n";
        return 2;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage();
    } else {
      files.push_back(a);
    }
  }
  // Exactly two positional arguments are required: the map file and the output picture.
  if (files.size() != 2) return Usage();
  try {
    TVeliskBoard board;
    std::vector<std::string> warnings;
    // The warnings are printed before saving, so they appear even when SaveBoardPng throws.
    RenderMapPicture(board, game, "", files[0], frame, &warnings);
    for (const std::string& w : warnings) std::cerr << "kestel-data: warning: " << w << "\n";
    SaveBoardPng(board, files[1]);
  } catch (const Error& e) {
    std::cerr << "kestel-data: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace kestel
