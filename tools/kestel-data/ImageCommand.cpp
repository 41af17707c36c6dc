/*
 * Checks for exactly two arguments and a .png or .xyz output, loads the input with LoadImageFile
 * and writes it with SavePng or SaveXyz; XYZ output takes only 8-bit bitmaps. Save errors that are
 * not already a FileError are rewrapped as one naming OUT, and every Error ends as a message on
 * stderr and status 1.
 */
#include "ImageCommand.h"

#include <algorithm>
#include <iostream>

#include "common/Error.h"
#include "kit/VeliskImage.h"
#include "kit/VeliskPng.h"
#include "kit/VeliskXyz.h"

namespace kestel {

namespace {

// Only a dot after the last slash counts, so "dir.v2/out" has no extension, and "OUT.PNG" gives
// "png".
std::string LowerExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

}  // namespace

int RunImageCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::cerr << "usage: kestel-data image FILE OUT   (OUT ending in .png or .xyz)\n";
    return 2;
  }
  const std::string& in = args[0];
  const std::string& out = args[1];
  const std::string ext = LowerExtension(out);
  if (ext != "png" && ext != "xyz") {
    std::cerr << out << ": output must end in .png or .xyz\n";
    return 2;
  }
  try {
    const TVeliskBitmap bitmap = LoadImageFile(in);
    if (ext == "xyz" && bitmap.BitsPerPixel != 8) {
      std::cerr << in << ": a truecolour picture cannot be written as XYZ; reduce it to 256 "
                         "colours first\n";
      return 1;
    }
    try {
      if (ext == "png") SavePng(out, bitmap);
      else SaveXyz(out, bitmap);
    } catch (const FileError&) {
      // A FileError already names its file and passes through unchanged.
      throw;
    } catch (const Error& e) {
      throw FileError(out, e.Message());
    }
  } catch (const Error& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace kestel
