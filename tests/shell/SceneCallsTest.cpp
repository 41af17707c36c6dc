// Scene calls in the whole program: a new game whose first map runs an event on its own, and the
// scenes that event opens, driven by keys fed to them once they are set up. The shop reports a
// trade or none to its cases, name entry renames its actor, the main menu the event opened buzzes
// at a forbidden save while the save screen it opens next saves and hands back to the field, game
// over plays its music and shows its scene, and return to title starts the game afresh.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "BuildConfig.h"
#include "game/LS_SaveFile.h"
#include "game/LS_Title.h"
#include "interpreter/EventCode.h"
#include "menus/LS_Menu.h"
#include "menus/LS_Shop.h"
#include "presentation/LS_Name.h"
#include "shell/GameMain.h"
#include "support/FakePlatform.h"
#include "support/MinimalGame.h"
#include "support/TempDir.h"
#include "world/LGD_Event.h"

namespace kestel {
namespace {

using namespace testing;
using enum EventCode;
namespace vk = platform::vk;

TLcfEventScriptLine Line(EventCode code, int indent = 0, std::vector<int32_t> params = {}) {
  return {CodeNumber(code), indent, "", std::move(params)};
}
// Sets the message position: which of the lines ran.
TLcfEventScriptLine Mark(int indent, int value) { return Line(MessageOptions, indent, {0, value, 0, 0}); }

TLcfEventScriptList Script(std::initializer_list<TLcfEventScriptLine> lines) {
  TLcfEventScriptList script;
  for (const TLcfEventScriptLine& line : lines) script.Add(line);
  script.Add(Line(EndOfScript));
  return script;
}

// One of the root's scenes that records how it was set up when it is first stepped, and once set
// up is fed one key every kGap of its frames.
template <class Scene>
struct Fed : Scene {
  static constexpr int kGap = 40;
  Fed(TGameContext& game, std::vector<int> keys) : Scene(game), keys(std::move(keys)) {}
  void Step() override {
    if (steps++ == 0 && onEntry) onEntry(*this);
    Scene::Step();
    if (steps % kGap == 0 && next < keys.size()) {
      this->Game.Input->OnKey({keys[next], true});
      this->Game.Input->OnKey({keys[next++], false});
    }
  }
  std::vector<int> keys;
  std::function<void(Scene&)> onEntry;
  int steps = 0;
  size_t next = 0;
};

// The title, counting its entries and whether each was a first one (after a start or a reset).
struct CountedTitle : TLcfTitleScene {
  using TLcfTitleScene::TLcfTitleScene;
  void Step() override {
    const bool before = Entered, first = FirstTime;
    TLcfTitleScene::Step();
    if (!before && Entered) entries.push_back(first);
  }
  std::vector<bool> entries;
};

struct SceneCallsFixture : ::testing::Test {
  TempDir game, config, home;
  ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  ScopedEnv homeEnv{"HOME", home.Path().c_str()};
  FakePlatform platform;
  TLcfGameDatabase db;
  std::unique_ptr<TFormLcfGameMain> root;
  std::unique_ptr<CountedTitle> title;

  SceneCallsFixture() {
    db.ClearAll();
    db.Actors.FindOrCreate(1).Name = "Ann";
    TLcfItemItem& herb = db.Items.FindOrCreate(1);
    herb.Name = "Herb";
    herb.Price = 0;
    db.System.BuzzerSound.Name = "Buzz";
    db.System.GameOverMusic.Name = "Defeat";
  }

  // Writes a game whose start map holds one auto-start event running `script`, and makes the
  // root; the new game is chosen at frame 100 of a run of `frames` (test play: no logos).
  void Make(const TLcfEventScriptList& script, int64_t frames) {
    // A run before: its scenes go before the root whose context they hold.
    installed_.clear();
    title.reset();
    root.reset();
    game.Write("KESTEL.ini", "[KESTEL]\nFullPackageFlag=1\n");
    db.SaveToFile(game.File(TLcfGameDatabase::kFileName));
    TLcfMapIndex tree;
    AddStartMap(game, tree, 1, 4, 6);
    tree.SaveToFile(game.File(TLcfMapIndex::kFileName));
    TLcfMap unit(1);
    unit.FitLayers();
    TLcfEventItem& event = unit.Events.Add();
    event.X = 1, event.Y = 1;
    TLcfEventPageItem& page = *event.Pages.Items(0);
    page.Trigger = ptAutoStart;
    page.Script = script;
    unit.SaveToFile(game.File(TLcfMap::FileName(1)));

    TCommandLine cl;
    cl.frames = frames;
    cl.positional = {build::kTestPlayKeyword};
    cl.audioLog = game.File("audio.log");
    root = std::make_unique<TFormLcfGameMain>(platform, cl, game.Path(), "/usr/bin/kestel",
                                              ParseScriptedInput("100 decision\n", "input"));
    ASSERT_TRUE(root->CheckEntry());
    root->FormCreate();
    root->FormShow();
    title = std::make_unique<CountedTitle>(root->Context);
    root->InstallScene(sidTitle, title.get());
  }
  // Puts `scene` in place of the root's scene `id`.
  template <class Scene>
  Fed<Scene>& Feed(TSceneId id, std::vector<int> keys) {
    auto scene = std::make_unique<Fed<Scene>>(root->Context, std::move(keys));
    Fed<Scene>& fed = *scene;
    root->InstallScene(id, scene.get());
    installed_.push_back(std::move(scene));
    return fed;
  }
  void Run() {
    root->Harness.Start();
    root->Draw.Run();
    root->Melvane.MelvaneRelease();
  }
  int Count(const std::string& what) {
    std::ifstream in(game.File("audio.log"));
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  uint8_t Marked() const { return root->System.MessagePosition; }

private:
  std::vector<std::unique_ptr<TLcfScene>> installed_;
};

TEST_F(SceneCallsFixture, TheShopReportsATradeOrNoneToItsCases) {
  const TLcfEventScriptList script =
      Script({Line(Shop, 0, {0, 2, 0, 0, 1}), Line(TransactionCase), Mark(1, 0), Line(NoTransactionCase), Mark(1, 1),
              Line(ShopCasesEnd), Line(EraseEvent)});
  struct Case {
    std::vector<int> keys;
    uint8_t marked;
    int herbs;
  } cases[] = {
      {{vk::Escape}, 1, 0},
      // Buy, the herb, one of it; after the message back to the commands, and leave.
      {{vk::Return, vk::Return, vk::Return, vk::Escape, vk::Escape}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.size());
    Make(script, 900);
    auto& shop = Feed<TLcfShopScene>(sidShop, c.keys);
    bool opened = false;
    shop.onEntry = [&](TLcfShopScene& s) {
      opened = true;
      EXPECT_EQ(s.ShopType, TLcfShopScene::stBuyAndSell);
      EXPECT_EQ(s.ShopStyle, 2);
      EXPECT_EQ(s.Goods, std::vector<int>{1});
      EXPECT_NE(s.ResultTarget, nullptr);
    };
    Run();
    EXPECT_TRUE(opened);
    EXPECT_EQ(root->System.SceneId, sidField);
    EXPECT_EQ(Marked(), c.marked);
    EXPECT_EQ(root->SaveData.Party.ItemCount(1), c.herbs);
  }
}

TEST_F(SceneCallsFixture, NameEntryOpensForItsActorAndRenamesIt) {
  Make(Script({Line(NameEntry, 0, {1, 0, 1}), Mark(0, 1), Line(EraseEvent)}), 700);
  // Take the last letter off, then up to the label row and left onto "<Done>".
  auto& name = Feed<TLcfNameScene>(sidName, {vk::Escape, vk::Up, vk::Left, vk::Return});
  bool opened = false;
  name.onEntry = [&](TLcfNameScene& s) {
    opened = true;
    EXPECT_EQ(s.ActorId, 1);
    EXPECT_EQ(s.Page, 0);
    EXPECT_TRUE(s.ShowCurrentName);
  };
  Run();
  EXPECT_TRUE(opened);
  EXPECT_EQ(root->SaveData.Actors.Get(1).GetName(), "An");
  EXPECT_EQ(root->System.SceneId, sidField);
  EXPECT_EQ(Marked(), 1);
}

TEST_F(SceneCallsFixture, AForbiddenSaveBuzzesInTheMenuButTheSaveScreenStillOpensAndGoesBackToTheField) {
  Make(Script({Line(SaveAccess, 0, {0}), Line(MainMenu), Line(SaveMenu), Mark(0, 1), Line(EraseEvent)}), 900);
  // Down to the save command, decision, then leave the menu.
  Feed<TLcfMenuScene>(sidMenu, {vk::Down, vk::Down, vk::Down, vk::Return, vk::Escape});
  auto& save = Feed<TLcfSaveFileScene>(sidSaveFile, {vk::Return});
  bool saving = false, fromMenu = true;
  save.onEntry = [&](TLcfSaveFileScene& s) {
    saving = s.SavingMode;
    fromMenu = s.FromMenu;
  };
  Run();
  EXPECT_EQ(Count("MelvanePlaySoundEx Buzz"), 1);
  EXPECT_TRUE(saving);
  EXPECT_FALSE(fromMenu);
  EXPECT_TRUE(std::filesystem::exists(game.File("Save01.lsd")));
  EXPECT_EQ(root->System.SceneId, sidField);
  EXPECT_EQ(Marked(), 1);
}

TEST_F(SceneCallsFixture, GameOverPlaysItsMusicAndShowsItsScene) {
  Make(Script({Line(GameOver), Mark(0, 1)}), 500);
  Run();
  EXPECT_EQ(Count("MelvanePlayMusic Defeat"), 1);
  EXPECT_EQ(root->System.SceneId, sidGameOver);
  EXPECT_TRUE(root->Scene(sidGameOver)->Entered);
}

TEST_F(SceneCallsFixture, ReturnToTitleFromACalledEventStartsTheGameAfresh) {
  TLcfCommonEventItem& called = db.CommonEvents.FindOrCreate(1);
  called.Script = Script({Line(ReturnToTitle), Mark(0, 1)});
  TLcfCommonEventItem& parallel = db.CommonEvents.FindOrCreate(2);
  parallel.Trigger = static_cast<uint8_t>(TCommonTrigger::Parallel);
  parallel.Script = Script({Line(Wait, 0, {10})});
  Make(Script({Line(Wait, 0, {5}), Line(CallEvent, 0, {0, 1}), Mark(0, 0)}), 700);
  Run();
  // Entered at the start, and again after the reset as on a first entry.
  EXPECT_EQ(title->entries, (std::vector<bool>{true, true}));
  EXPECT_EQ(root->System.SceneId, sidTitle);
  EXPECT_FALSE(root->SaveData.Scripter.IsRunning());
  for (int i = 0; i < root->SaveData.CommonEvents.Count(); ++i)
    EXPECT_FALSE(root->SaveData.CommonEvents.Items(i)->Scripter.IsRunning()) << i;
  EXPECT_EQ(root->SaveData.Player.MapId, 0);
}

}  // namespace
}  // namespace kestel
