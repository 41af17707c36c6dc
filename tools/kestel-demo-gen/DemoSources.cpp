/*
 * Resolves game source files against a base folder and an optional variant folder. The constructor
 * ends both folders with a delimiter so relative paths can be appended directly; an empty variant
 * stays empty and turns off every variant lookup. Path picks the variant's copy per file when it
 * exists, Text reads through Path, and List merges the listings of both folders.
 */
#include "DemoSources.h"

#include <dirent.h>

#include <algorithm>

#include "DemoText.h"
#include "common/FileUtils.h"

namespace kestel::demo {

namespace {

// Appends bare names, not paths, of entries whose name is longer than the suffix and ends with it,
// so an entry named exactly the suffix is skipped; a folder that cannot be opened adds nothing.
void AddFiles(const std::string& dir, const std::string& suffix, std::vector<std::string>& out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(n);
  }
  closedir(d);
}

}  // namespace

DemoSources::DemoSources(const std::string& baseDir, const std::string& variantDir)
    : base_(IncludeDelimiter(baseDir)), variant_(variantDir.empty() ? "" : IncludeDelimiter(variantDir)) {}

std::string DemoSources::Path(const std::string& relative) const {
  // The check is per file, so a variant may replace some files and leave the rest to the base.
  if (!variant_.empty() && FileExists(variant_ + relative)) return variant_ + relative;
  return base_ + relative;
}

std::string DemoSources::Text(const std::string& relative) const { return ReadText(Path(relative)); }

std::vector<std::string> DemoSources::List(const std::string& folder, const std::string& suffix) const {
  std::vector<std::string> out;
  AddFiles(base_ + folder, suffix, out);
  if (!variant_.empty()) AddFiles(variant_ + folder, suffix, out);
  // readdir gives no set order; sorting makes the list stable and lets unique drop a name found in
  // both folders, leaving it once.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace kestel::demo
