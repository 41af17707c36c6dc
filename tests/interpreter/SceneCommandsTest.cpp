// Scene-call commands through the map interpreter, with the scenes stood in for by a recorder:
// what each command sets up and which scene it opens (or the reset it raises), the wait for the
// message window, the shop's result cases, and the shop's result byte let go with its frame.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/InterpreterFixture.h"
#include "kit/VeliskDraw.h"

namespace kestel {
namespace {

using enum EventCode;
using testing::Line;
using testing::Script;

// The scene calls as a log of what was asked; the shop's result byte is kept for the test to
// write as the shop would.
struct TestScenes : TSceneCalls {
  explicit TestScenes(TLcfgSystem& system) : system(system) {}
  void SetUpShop(int type, int style, std::vector<int> goods, uint8_t* target) override {
    log = "shop " + std::to_string(type) + " " + std::to_string(style) + " goods";
    for (int g : goods) log += " " + std::to_string(g);
    result = target;
  }
  void SetUpNameEntry(int actor, int page, bool current) override {
    log = "name " + std::to_string(actor) + " page " + std::to_string(page) + (current ? " current" : " empty");
  }
  void SetUpSaveMenu() override { log = "save"; }
  void FadeOutCurrentScene(int step) override {
    log = "fade " + std::to_string(step) + " to " + system.CurrentMusic.Name;
  }
  void ReturnToTitle() override {
    log = "title";
    throw EVeliskDrawReset();
  }
  void ReleaseResult(const TLcfgScriptData& frame) override {
    if (frame.HoldsBranchByte(result)) result = nullptr;
  }

  TLcfgSystem& system;
  std::string log;
  uint8_t* result = nullptr;
};

class SceneCommandsTest : public ::testing::Test, public testing::TestInterpreter {
protected:
  SceneCommandsTest() { context.Scenes = &scenes; }

  // A marker line: sets the message position, so a test sees which lines ran.
  static TLcfEventScriptLine Mark(int indent, int value) { return Line(MessageOptions, indent, {0, value, 0, 0}); }
  int Marked() const { return system.MessagePosition; }

  TestScenes scenes{system};
};

TEST_F(SceneCommandsTest, EachCommandSetsUpItsSceneAndOpensIt) {
  struct Row {
    TLcfEventScriptLine line;
    TSceneId opens;  // sidField: no scene change
    std::string log;
    bool waitsForWindow;
  };
  const Row rows[] = {
      {Line(Shop, 0, {2, 1, 0, 0, 7, 9, 7}), sidShop, "shop 2 1 goods 7 9 7", true},
      {Line(Shop, 0, {1, 0, 0, 0}), sidShop, "shop 1 0 goods", true},
      {Line(NameEntry, 0, {3, 1, 1}), sidName, "name 3 page 1 current", true},
      // Pages other than the two of the table would leave the player without "<Done>".
      {Line(NameEntry, 0, {3, 5, 0}), sidName, "name 3 page 1 empty", true},
      {Line(NameEntry, 0, {3, -2, 0}), sidName, "name 3 page 0 empty", true},
      {Line(SaveMenu), sidSaveFile, "save", true},
      {Line(MainMenu), sidMenu, "", true},
      {Line(GameOver), sidGameOver, "fade 3 to Defeat", true},
      {Line(ReturnToTitle), sidField, "title", true},  // the reset unwinds the frame instead
      {Line(SaveAccess, 0, {0}), sidField, "", false},
      {Line(MenuAccess, 0, {0}), sidField, "", false},
  };
  database->System.GameOverMusic.Name = "Defeat";
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(FindEventCommand(row.line.Code)->Name) + " " + ::testing::PrintToString(row.line.Params));
    system.SceneId = sidField;
    system.MessagePosition = 2;
    scenes.log.clear();
    scripter.StartScript(0, Script({row.line, Mark(0, 0)}));
    // A closing message window holds the scene calls back, not the access commands.
    window.PrepareMessage();
    window.Close();
    scripter.RunMapFrame();
    const bool held = scripter.Top() && scripter.Top()->LineIndex == 0;
    EXPECT_EQ(held, row.waitsForWindow);
    window.Release();
    bool reset = false;
    try {
      scripter.RunMapFrame();
    } catch (const EVeliskDrawReset&) {
      reset = true;
    }
    EXPECT_EQ(reset, row.line.Code == CodeNumber(ReturnToTitle));
    EXPECT_EQ(scenes.log, row.log);
    EXPECT_EQ(system.SceneId, row.opens);
    // A scene change stops the map interpreter for the frame; the access commands go on.
    EXPECT_EQ(Marked(), row.waitsForWindow ? 2 : 0);
  }
  EXPECT_EQ(system.SaveAllowed, 0);
  EXPECT_EQ(system.MenuAllowed, 0);
}

TEST_F(SceneCommandsTest, AccessCommandsGiveBackWhatTheyTookAway) {
  scripter.StartScript(0, Script({Line(SaveAccess, 0, {0}), Line(MenuAccess, 0, {0}), Line(SaveAccess, 0, {1}),
                                  Line(MenuAccess, 0, {1})}));
  scripter.RunMapFrame();
  EXPECT_EQ(system.SaveAllowed, 1);
  EXPECT_EQ(system.MenuAllowed, 1);
}

TEST_F(SceneCommandsTest, TheShopShowsTheFaceAndItsResultPicksTheCase) {
  // The shop writes 1 when it opens and 0 after a trade; the case structure reads it back.
  const TLcfEventScriptList script = Script({Mark(0, 2), Line(Shop, 1, {0, 0, 0, 0, 4}),
                                             Line(TransactionCase, 1), Mark(2, 0), Line(NoTransactionCase, 1),
                                             Mark(2, 1), Line(ShopCasesEnd, 1), Line(Wait, 1, {10})});
  for (const uint8_t traded : {0, 1}) {
    SCOPED_TRACE(int{traded});
    system.SceneId = sidField;
    system.FaceAllowed = 0;
    scripter.StartScript(0, script);
    scripter.RunMapFrame();
    ASSERT_EQ(system.SceneId, sidShop);
    EXPECT_EQ(system.FaceAllowed, 1);
    ASSERT_NE(scenes.result, nullptr);
    *scenes.result = 1;
    *scenes.result = traded;
    system.SceneId = sidField;  // the shop leaves
    scripter.RunMapFrame();
    EXPECT_EQ(Marked(), traded == 0 ? 0 : 1);
    EXPECT_EQ(scripter.Top()->LineIndex, 8) << "the script goes on after the cases";
  }
  // The byte goes with its frame: a shop still open writes nowhere.
  scripter.StartScript(0, script);
  scripter.RunMapFrame();
  ASSERT_NE(scenes.result, nullptr);
  scripter.Clear();
  EXPECT_EQ(scenes.result, nullptr);
}

TEST_F(SceneCommandsTest, WithoutTheScenesTheCallsArePassedOver) {
  context.Scenes = nullptr;
  for (EventCode code : {Shop, NameEntry, SaveMenu, GameOver, ReturnToTitle}) {
    SCOPED_TRACE(CodeNumber(code));
    system.MessagePosition = 2;
    scripter.StartScript(0, Script({Line(code, 0, {0, 0, 0, 0, 1}), Mark(0, 0)}));
    scripter.RunMapFrame();
    EXPECT_EQ(system.SceneId, sidField);
    EXPECT_EQ(Marked(), 0);
  }
}

}  // namespace
}  // namespace kestel
