// Where the generator reads a game's sources: the demo's folder, optionally under a variant
// folder of the same layout. A file in the variant replaces the demo's file of the same path, and
// a folder's listing is the union of both, so a test game is "the demo, plus these maps, with
// this system.txt" and stays small.
#pragma once

#include <string>
#include <vector>

namespace kestel::demo {

class DemoSources {
public:
  explicit DemoSources(const std::string& baseDir, const std::string& variantDir = "");

  // The path of `relative` ("data/system.txt"): the variant's when it has that file.
  std::string Path(const std::string& relative) const;
  // ReadText of Path(relative).
  std::string Text(const std::string& relative) const;
  // Names of the files in `folder` ("maps/") ending with `suffix`, from both folders, sorted.
  std::vector<std::string> List(const std::string& folder, const std::string& suffix) const;
  // The folder named in messages about the game as a whole.
  const std::string& Root() const { return variant_.empty() ? base_ : variant_; }

private:
  std::string base_, variant_;
};

}  // namespace kestel::demo
