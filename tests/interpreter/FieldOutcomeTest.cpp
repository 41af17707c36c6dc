// Actor commands on the real field: a killing blow to the last member standing ends the game
// through the field's all-dead check, a blow that may not kill leaves 1 HP and the game goes on.
#include <gtest/gtest.h>

#include "interpreter/EventCode.h"
#include "support/SceneRig.h"
#include "world/LGD_Event.h"

namespace kestel {
namespace {

using namespace testing;

struct FieldOutcomeTest : SceneRig {
  // Map 1 with one event that starts by itself and runs `script`.
  void WriteMap(std::initializer_list<TLcfEventScriptLine> lines) {
    TLcfMap unit{1};
    unit.Width = 20, unit.Height = 15;
    unit.FitLayers();
    std::fill(unit.Lower.Cells.begin(), unit.Lower.Cells.end(), uint16_t{5000});
    std::fill(unit.Upper.Cells.begin(), unit.Upper.Cells.end(), uint16_t{10000});
    TLcfEventItem& e = unit.Events.Add();
    e.X = 5, e.Y = 5;
    TLcfEventPageItem& page = *e.Pages.Items(0);
    page.Trigger = ptAutoStart;
    page.Script.Clear();
    for (const TLcfEventScriptLine& line : lines) page.Script.Add(line);
    page.Script.Add(TLcfEventScriptLine{});
    unit.SaveToFile(game.File(TLcfMap::FileName(1)));
  }
};

TEST_F(FieldOutcomeTest, AKillingBlowToTheLastMemberStandingEndsTheGame) {
  TLcfPlayerItem& alex = MakeActor(db, 1, "Alex");
  for (int level = 1; level <= TLcfPlayerItem::kMaxLevel; ++level) alex.SetCurve(static_cast<int>(TCurveRow::MaxHp), level, 50);
  for (const bool mayKill : {false, true}) {
    SCOPED_TRACE(mayKill);
    // Lower the whole party's HP by 80.
    WriteMap({TLcfEventScriptLine{CodeNumber(EventCode::ChangeHp), 0, "", {0, 0, 1, 0, 80, mayKill ? 1 : 0}}});
    Start();
    root->MapTree->FindOrCreate(0).Kind = static_cast<uint8_t>(TMapKind::Root);
    root->MapTree->FindOrCreate(1).Kind = static_cast<uint8_t>(TMapKind::Map);
    root->SaveData.NewGame();
    Party({1});
    System().SceneId = sidField;
    Frames(5);
    EXPECT_EQ(Actor(1).Hp, mayKill ? 0 : 1);
    EXPECT_EQ(System().SceneId, mayKill ? sidGameOver : sidField);
  }
}

}  // namespace
}  // namespace kestel
