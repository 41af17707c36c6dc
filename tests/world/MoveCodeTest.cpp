// Move-command rows: every row is found again by its code and by its name, its parameters are
// laid out as the route codec writes them, and every move the demo game uses has a row.
#include <gtest/gtest.h>

#include "data/LD_MoveRoute.h"
#include "support/DemoScripts.h"
#include "world/MoveCode.h"

namespace kestel {
namespace {

TEST(MoveCode, EveryRowRoundTripsByCodeAndByName) {
  for (const TMoveCommandRow& row : MoveCommandRows()) {
    SCOPED_TRACE(std::string(row.Name));
    EXPECT_EQ(FindMoveCommand(CodeNumber(row.Code)), &row);  // a second row with that code would win
    EXPECT_EQ(FindMoveCommand(row.Name), &row);
    ASSERT_FALSE(row.Name.empty());
  }
  EXPECT_EQ(FindMoveCommand(42), nullptr);
  EXPECT_EQ(FindMoveCommand(-1), nullptr);
  EXPECT_EQ(FindMoveCommand("moveup"), nullptr);
}

// A command with every field set encodes to its code, its string when the row has one, and one
// byte per row parameter: the rows and the codec agree on what each code carries.
TEST(MoveCode, RowsDescribeWhatTheRouteCodecWrites) {
  for (const TMoveCommandRow& row : MoveCommandRows()) {
    SCOPED_TRACE(std::string(row.Name));
    TLcfMoveRouteItem item{CodeNumber(row.Code), 7, "Abc", 8, 9, 10, 11};
    TByteWriter w;
    EncodeMoveRoute({item}, w);
    const size_t expected = 1 + (row.Text.empty() ? 0 : 1 + item.Name.size()) + row.ParamCount();
    EXPECT_EQ(w.Bytes().size(), expected);
  }
}

TEST(MoveCode, EveryMoveTheDemoUsesHasARow) {
  testing::TDemoScripts demo;
  ASSERT_NO_FATAL_FAILURE(testing::LoadDemoScripts(demo));
  size_t moves = 0;
  for (const auto& [where, commands] : demo.Routes) {
    for (const TLcfMoveRouteItem& c : commands) {
      EXPECT_NE(FindMoveCommand(c.Code), nullptr) << where << ": move code " << c.Code;
      ++moves;
    }
  }
  EXPECT_GT(moves, 0u);  // the demo's patrols and cut-scenes have routes
}

}  // namespace
}  // namespace kestel
