// Input: one byte choosing the keys pressed, then event-script bytes decoded as the data files
// decode them. The script runs as the map interpreter's event, as a parallel page, as the
// called page of that event and as common event 1, on a small map for a few frames, while the
// message window answers the keys. The game's own errors are fine; a crash, a hang or a read
// out of bounds is not.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "battlers/LGD_PartyInfo.h"
#include "common/CodePage.h"
#include "common/Error.h"
#include "common/Random.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "game/LGD_System.h"
#include "interpreter/LGD_Scripter.h"
#include "kit/Melvane.h"
#include "kit/MultiInput.h"
#include "kit/VeliskDraw.h"
#include "platform/HeadlessPlatform.h"
#include "presentation/GR_System.h"
#include "presentation/MessagePool.h"
#include "presentation/MessageWindow.h"
#include "presentation/UiContext.h"
#include "world/LGD_Map.h"

namespace {

using namespace kestel;

constexpr int kFrames = 12;
constexpr int kKeys[] = {platform::vk::Return, platform::vk::Escape, platform::vk::Up, platform::vk::Down,
                         platform::vk::Left, platform::vk::Right, platform::vk::Shift};

// What stays between inputs: the host, the database and the map file.
struct Host {
  platform::HeadlessPlatform platform;
  TMelvane audio{platform};
  TVeliskDraw draw{platform};
  std::string folder;
  std::unique_ptr<TResourceFinder> resources;
  TCodePage codePage{932};
  std::unique_ptr<TLcfSystemGraphic> graphic;
  std::unique_ptr<TLcfGameDatabase> database = std::make_unique<TLcfGameDatabase>();
  std::unique_ptr<TLcfMapIndex> mapTree = std::make_unique<TLcfMapIndex>();

  Host() {
    char path[] = "/tmp/kestel-fuzz-interpreter-XXXXXX";
    folder = std::string(::mkdtemp(path)) + "/";
    resources = std::make_unique<TResourceFinder>(folder, "");
    graphic = std::make_unique<TLcfSystemGraphic>(*resources, codePage, TFontFiles{});
    graphic->Skin().SetSize(160, 80);
    database->ClearAll();
    TLcfMap unit(1);
    unit.Width = 12, unit.Height = 10;
    unit.FitLayers();
    // Event 1 runs the script as a parallel page; event 2 is a plain one the script may call.
    for (int i = 0; i < 2; ++i) {
      TLcfEventItem& e = unit.Events.Add();
      e.X = 3 + i, e.Y = 3;
    }
    unit.Events.Get(1).Pages.Items(0)->Trigger = 4;
    unit.SaveToFile(folder + TLcfMap::FileName(1));
  }
};

class Player : public TLcfgCharacter {
public:
  explicit Player(TLcfgMap& map) : TLcfgCharacter(map) { Clear(); }
  void DecideMove() override { RunMoveRoute(ForcedRoute, ForcedRouteIndex, true); }
};

struct Battlers : TLcfgBattlerWorld {
  explicit Battlers(Host& host) : host_(host) {}
  const TLcfGameDatabase& Database() const override { return *host_.database; }
  Random& Rng() override { return rng; }
  TGameMode GameMode() const override { return TGameMode::Field; }
  bool CanTeleport() const override { return false; }
  bool CanEscape() const override { return false; }
  TLcfgPlayer& Actors() override { return actors; }
  TLcfgPartyInfo& Party() override { return party; }
  std::vector<TLcfgUnitItem*> Monsters() override { return {}; }
  std::string FindFace(const std::string& name) const override { return name; }

  Host& host_;
  Random rng{3};
  TLcfgPlayer actors{*this};
  TLcfgPartyInfo party{*this};
};

struct Field : TFieldSceneHooks {
  void InnRest() override {}
  bool VehicleInTransition() const override { return false; }
};

struct CommonEvents : TCommonEventStarts {
  const TLcfEventScriptList* ReadyAutoStart() const override { return nullptr; }
};

// One game around one script.
struct Game {
  explicit Game(Host& host)
      : host(host),
        mapUnit(std::make_unique<TLcfMap>()),
        system(host.database, host.audio, *host.resources, *host.graphic, host.draw),
        battlers(host),
        map(TWorldContext{host.database, host.mapTree, mapUnit, system, battlers.rng, *host.resources}),
        player(map),
        input(std::make_unique<TMultiInput>(host.platform)),
        ui{host.draw, *host.graphic, system, input, host.database},
        window(ui, battlers.party, battlers.actors),
        context{map, window, pool, system, battlers.party, input, battlers.rng, host.database, true, &field, &commons},
        scripter(context) {
    map.Player = &player;
    map.Party = &battlers.party;
    map.Scripts = &scripter;
    map.ScriptContext = &context;
    battlers.actors.Reset();
    battlers.party.Gold = 100;
    player.SetPosition(1, 1, 1);
  }

  Host& host;
  std::unique_ptr<TLcfMap> mapUnit;
  TLcfgSystem system;
  Battlers battlers;
  TLcfgMap map;
  Player player;
  std::unique_ptr<TMultiInput> input;
  TUiContext ui;
  TLcfMessageWindow window;
  TLcfMessagePool pool;
  Field field;
  CommonEvents commons;
  TScriptContext context;
  TLcfgScripter scripter;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Host* host = new Host;
  if (size < 1) return 0;
  TLcfEventScriptList script;
  try {
    TByteReader r(data + 1, size - 1);
    script.Parse(r);
  } catch (const Error&) {
    return 0;
  }
  host->database->CommonEvents.Get(1).Script = script;
  Game game(*host);
  try {
    game.map.LoadCurrentMap(true);
    // The same script as the parallel page and as every page the script may call.
    for (int id = 1; id <= 2; ++id) {
      TLcfEventItem& record = const_cast<TLcfEventItem&>(*game.map.Events.Get(id).EventRecord());
      record.Pages.Items(0)->Script = script;
    }
    game.map.RefreshAllEvents();
    game.scripter.StartScript(2, script);
    for (int frame = 0; frame < kFrames; ++frame) {
      const int key = kKeys[(data[0] + frame) % std::size(kKeys)];
      if ((data[0] >> 4) & (1 << (frame % 4))) game.input->OnKey(platform::KeyEvent{key, true});
      game.input->UpdateInput();
      game.input->OnKey(platform::KeyEvent{key, false});
      if (game.window.CloseState > 0) game.window.SetWasOpen(false);
      game.map.UpdateCharacters();
      game.window.Update();
      game.scripter.RunMapFrame();
      game.window.Draw();
      // A scene change ends the field: the next frame would belong to another scene.
      if (game.system.SceneId != sidField) game.system.SceneId = sidField;
    }
  } catch (const Error&) {
  }
  // Whatever ran saves into bytes that load back into the same state.
  kestel::TByteWriter saved;
  game.scripter.SaveToStream(saved);
  kestel::TLcfgScripter loaded(game.context);
  kestel::TByteReader r(saved.Bytes());
  loaded.LoadFromStream(r);
  kestel::TByteWriter again;
  loaded.SaveToStream(again);
  if (again.Bytes() != saved.Bytes()) std::abort();
  return 0;
}
