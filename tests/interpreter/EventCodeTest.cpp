// Event-command rows: every row is found again by its code and by its name, and every command
// the demo game's scripts use has a row.
#include <gtest/gtest.h>

#include <set>

#include "interpreter/EventCode.h"
#include "support/DemoScripts.h"

namespace kestel {
namespace {

TEST(EventCode, EveryRowRoundTripsByCodeAndByName) {
  for (const TEventCommandRow& row : EventCommandRows()) {
    SCOPED_TRACE(std::string(row.Name));
    EXPECT_EQ(FindEventCommand(CodeNumber(row.Code)), &row);  // a second row with that code would win
    EXPECT_EQ(FindEventCommand(row.Name), &row);
    ASSERT_FALSE(row.Name.empty());
    for (int i = 0; i < row.ParamCount(); ++i) EXPECT_FALSE(row.Params[i].empty()) << "gap at " << i;
  }
  EXPECT_EQ(FindEventCommand(12345), nullptr);
  EXPECT_EQ(FindEventCommand("showmessage"), nullptr);
  EXPECT_EQ(FindEventCommand(""), nullptr);
}

TEST(EventCode, EveryCommandTheDemoUsesHasARow) {
  testing::TDemoScripts demo;
  ASSERT_NO_FATAL_FAILURE(testing::LoadDemoScripts(demo));
  std::set<int32_t> used;
  for (const auto& [where, script] : demo.Scripts) {
    for (const TLcfEventScriptLine& line : script->All()) {
      EXPECT_NE(FindEventCommand(line.Code), nullptr) << where << ": code " << line.Code;
      used.insert(line.Code);
    }
  }
  // The demo exercises messages, branches and move routes, so a walk that found nothing is wrong.
  EXPECT_TRUE(used.count(CodeNumber(EventCode::ShowMessage)));
  EXPECT_TRUE(used.count(CodeNumber(EventCode::SetMoveRoute)));
}

}  // namespace
}  // namespace kestel
