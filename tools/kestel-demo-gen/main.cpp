// kestel-demo-gen --source DIR [--variant DIR] --out DIR: builds the playable demo game from its
// sources, or a test game made of the demo's sources with a variant folder's files over them.
#include <cstdio>
#include <string>

#include "DemoGenerator.h"
#include "common/Error.h"

int main(int argc, char** argv) {
  std::string source, out, variant;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--source" && i + 1 < argc) source = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--variant" && i + 1 < argc) variant = argv[++i];
    else {
      std::fprintf(stderr, "usage: kestel-demo-gen --source GAMES_DEMO_DIR [--variant DIR] --out GAME_DIR\n");
      return 2;
    }
  }
  if (source.empty() || out.empty()) {
    std::fprintf(stderr, "usage: kestel-demo-gen --source GAMES_DEMO_DIR [--variant DIR] --out GAME_DIR\n");
    return 2;
  }
  try {
    kestel::demo::GenerateDemo(source, out, variant);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kestel-demo-gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
