// The root's world wiring for travel: the menu's teleport and escape skills (their usability and
// the party's move through the field), and the transfer command reaching the field scene, from
// a parallel page (at the end of the frame) and from an auto-start page (at once).
#include <gtest/gtest.h>

#include "interpreter/EventCode.h"
#include "shell/GameMain.h"
#include "support/FakePlatform.h"
#include "support/MinimalGame.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using namespace testing;
using enum EventCode;

TLcfEventScriptLine Line(EventCode code, std::vector<int32_t> params) {
  return {CodeNumber(code), 0, "", std::move(params)};
}

struct TravelFixture : ::testing::Test {
  TempDir game, config, home;
  ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  ScopedEnv homeEnv{"HOME", home.Path().c_str()};
  FakePlatform platform;
  std::unique_ptr<TFormLcfGameMain> root;

  // Map 1 "Village" (the start, party at (2, 3)) and map 2 "Cave", both with one event at (1, 1)
  // whose page has `trigger` and `script` on map 1; map 2's event memorizes the location into
  // variables 11..13 in parallel.
  void Start(uint8_t trigger, std::vector<TLcfEventScriptLine> script) {
    WriteMinimalGame(game);
    root = std::make_unique<TFormLcfGameMain>(platform, TCommandLine{}, game.Path(), "/usr/bin/kestel");
    ASSERT_TRUE(root->CheckEntry());
    root->FormCreate();
    root->FormShow();
    TLcfMapIndex& tree = *root->MapTree;
    AddStartMap(game, tree, 2, 0, 0);
    AddStartMap(game, tree, 1, 2, 3);
    tree.Get(1).Name = "Village";
    tree.Get(2).Name = "Cave";
    WriteMap(1, trigger, script);
    WriteMap(2, ptParallel, {Line(MemorizeLocation, {11, 12, 13}), Line(Wait, {10})});
    root->SaveData.NewGame();
    root->System.SceneId = sidField;
  }
  void WriteMap(int id, uint8_t trigger, const std::vector<TLcfEventScriptLine>& lines) {
    TLcfMap unit(id);
    unit.Width = 20, unit.Height = 15;
    unit.FitLayers();
    TLcfEventItem& e = unit.Events.Add();
    e.X = e.Y = 1;
    TLcfEventPageItem& page = *e.Pages.Items(0);
    page.Trigger = trigger;
    page.Script.Clear();
    for (const TLcfEventScriptLine& line : lines) page.Script.Add(line);
    page.Script.Add(TLcfEventScriptLine{});
    unit.SaveToFile(game.File(TLcfMap::FileName(id)));
  }
  TLcfgSaveData& Save() { return root->SaveData; }
  TLcfgBattlerWorld& World() { return root->SaveData.World(); }
  std::tuple<int, int, int> Place() { return {Save().Player.MapId, Save().Player.X, Save().Player.Y}; }
  void FieldFrame() { root->Scene(sidField)->Step(); }
};

TEST_F(TravelFixture, TeleportAndEscapeSkillsNeedATargetPermissionAndFeetOnTheGround) {
  Start(ptActionKey, {});
  EXPECT_FALSE(World().CanTeleport());
  EXPECT_FALSE(World().CanEscape());
  Save().Teleport.AddTarget(2, 5, 6, false, 0);
  Save().Teleport.EscapeTarget().MapId = 1;
  EXPECT_TRUE(World().CanTeleport());
  EXPECT_TRUE(World().CanEscape());
  Save().Player.InVehicle = 1;
  EXPECT_FALSE(World().CanTeleport());
  EXPECT_FALSE(World().CanEscape());
  Save().Player.InVehicle = 0;
  root->System.TeleportAllowed = 0;
  root->System.EscapeAllowed = 0;
  EXPECT_FALSE(World().CanTeleport());
  EXPECT_FALSE(World().CanEscape());
}

TEST_F(TravelFixture, TheMenusSkillsMoveThePartyAndTheNewMapsEventsRunAtOnce) {
  Start(ptActionKey, {});
  TLcfgTeleport& list = Save().Teleport;
  list.AddTarget(2, 5, 6, false, 0);
  list.EscapeTarget().MapId = 1;
  list.EscapeTarget().X = 7;
  list.EscapeTarget().Y = 8;
  TLcfTravelTargets* travel = root->Context.Travel;
  ASSERT_NE(travel, nullptr);
  EXPECT_EQ(travel->TeleportNames(), std::vector<std::string>{"Cave"});

  travel->Teleport(0);
  EXPECT_EQ(Place(), std::tuple(2, 5, 6));
  // The field updated map 2's events: the parallel page has run.
  EXPECT_EQ(root->System.Variable(11), 2);
  EXPECT_EQ(root->System.Variable(12), 5);

  travel->Teleport(1);  // no such target
  EXPECT_EQ(Place(), std::tuple(2, 5, 6));
  travel->Escape();
  EXPECT_EQ(Place(), std::tuple(1, 7, 8));
}

TEST_F(TravelFixture, TheFieldCarriesOutTransfersOfParallelPagesAtTheEndOfItsFrame) {
  // The parallel page on map 1 memorizes after asking for the transfer: still map 1.
  Start(ptParallel, {Line(TransferPlayer, {2, 4, 4}), Line(MemorizeLocation, {1, 2, 3}), Line(Wait, {10})});
  FieldFrame();
  EXPECT_EQ(Place(), std::tuple(2, 4, 4));
  EXPECT_EQ(root->System.Variable(1), 1);
  EXPECT_EQ(root->System.Variable(11), 2);  // map 2's events were updated after the move
}

TEST_F(TravelFixture, TheFieldCarriesOutTransfersOfTheMapInterpreterAtOnce) {
  Start(ptAutoStart, {Line(TransferPlayer, {2, 4, 4}), Line(MemorizeLocation, {1, 2, 3}), Line(Wait, {10})});
  FieldFrame();
  EXPECT_EQ(Place(), std::tuple(2, 4, 4));
  EXPECT_EQ(root->System.Variable(1), 2);
  ASSERT_TRUE(Save().Scripter.IsRunning());
  EXPECT_EQ(Save().Scripter.Top()->EventId, 0);
}

}  // namespace
}  // namespace kestel
