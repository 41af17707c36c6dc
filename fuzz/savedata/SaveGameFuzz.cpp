// Input: a save file's bytes, loaded in full into the game-state objects the container owns
// (system state, screen, player, vehicles, actors, party, map; a player on a map fails to find
// its map unit). A damaged save may raise the game's errors but must not crash, and whatever
// loaded saves into a file that loads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/CodePage.h"
#include "common/Error.h"
#include "common/Random.h"
#include "game/LGD_SaveData.h"
#include "kit/Melvane.h"
#include "kit/VeliskDraw.h"
#include "platform/HeadlessPlatform.h"
#include "presentation/GR_System.h"

namespace {

struct Game {
  kestel::platform::HeadlessPlatform platform;
  kestel::TMelvane audio{platform};
  kestel::TVeliskDraw draw{platform};
  kestel::TResourceFinder resources{"/nonexistent/", ""};
  kestel::TCodePage codePage{932};
  kestel::TLcfSystemGraphic graphic{resources, codePage, kestel::TFontFiles{}};
  std::unique_ptr<kestel::TLcfGameDatabase> database = std::make_unique<kestel::TLcfGameDatabase>();
  std::unique_ptr<kestel::TLcfMapIndex> mapTree = std::make_unique<kestel::TLcfMapIndex>();
  std::unique_ptr<kestel::TLcfMap> mapUnit = std::make_unique<kestel::TLcfMap>(0);
  kestel::Random rng;
  kestel::TLcfgSaveData save{database, audio, resources, graphic, draw, mapTree, mapUnit, rng};

  Game() {
    database->ClearAll();
    save.Clock = [] { return 1.0; };
  }
};

std::vector<uint8_t> LoadAndSave(Game& game, const std::vector<uint8_t>& bytes) {
  game.save.ResetGame();
  kestel::TByteReader stream(bytes);
  game.save.LoadFromBytes(stream);
  return game.save.SaveToBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game* game = new Game;
  std::vector<uint8_t> first;
  try {
    first = LoadAndSave(*game, std::vector<uint8_t>(data, data + size));
  } catch (const kestel::Error&) {
    return 0;
  }
  // Loading may mend a damaged save once; after that a save loads back to itself.
  const std::vector<uint8_t> second = LoadAndSave(*game, first);
  if (LoadAndSave(*game, second) != second) std::abort();
  return 0;
}
