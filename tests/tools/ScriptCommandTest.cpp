// `kestel-data script`: a map's scripts and a database's common events printed by command name,
// with named parameters, quoted strings in the game's code page, nesting and move routes, and
// the lines the interpreter does not run yet marked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MoveRoute.h"
#include "interpreter/EventCode.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "world/MoveCode.h"

namespace kestel {
namespace {

using enum EventCode;

// Runs kestel-data with `args`; returns its standard output and sets `status` to its exit code.
std::string RunTool(const std::string& args, int& status) {
  // Standard error is merged into the output, so the missing-file message can be checked.
  return testing::RunCommand(std::string(KESTEL_BINARY_DIR) + "/bin/kestel-data " + args + " 2>&1", status);
}

// Like the game check's helper, but the caller sets the indent, which the printer uses for
// nesting.
TLcfEventScriptLine Line(EventCode code, int indent, std::vector<int32_t> params, std::string text = "") {
  return {CodeNumber(code), indent, std::move(text), std::move(params)};
}

// Appends the encoded route bytes, one per parameter, after the SetMoveRoute head values.
std::vector<int32_t> RouteParams(std::vector<int32_t> head, const std::vector<TLcfMoveRouteItem>& moves) {
  TByteWriter w;
  EncodeMoveRoute(moves, w);
  for (uint8_t b : w.Bytes()) head.push_back(b);
  return head;
}

// Page lines print four spaces in, plus two more per indent level. Quotes inside strings are
// escaped, codes the tool does not know print as Unknown(code) with their text and raw parameters,
// and a condition kind the player does not test is marked "not run yet".
TEST(ScriptCommand, PrintsAMapsPagesByNameWithNestingStringsAndRoutes) {
  testing::TempDir dir;
  // Code page 1252 turns the single byte 0xE9 in the message into the two UTF-8 bytes the expected
  // output shows.
  dir.Write("KESTEL.ini", "[KESTEL]\nCodePage=1252\n");
  TLcfMap map(1);
  TLcfEventItem& event = map.Events.Add();
  event.Name = "Gate";
  event.X = 3, event.Y = 4;
  // The added page keeps its default script, which prints as a lone EndOfScript.
  event.Pages.Add();  // a second page with only its end line
  TLcfEventScriptList& script = event.Pages.Items(0)->Script;
  // The script is cleared, so the EndOfScript given last is its only end line.
  script.Clear();
  std::vector<TLcfMoveRouteItem> moves(4);
  moves[0].Code = moves[1].Code = CodeNumber(MoveCode::MoveUp);
  moves[2].Code = CodeNumber(MoveCode::SwitchOn), moves[2].SwitchID = 3;
  moves[3] = {CodeNumber(MoveCode::PlaySound), 0, "Door", 0, 100, 100, 50};
  for (TLcfEventScriptLine line : {
           Line(ShowMessage, 0, {}, "Caf\xE9 \"open\""),
           Line(MessageLine, 0, {}, "line two"),
           Line(ConditionalBranch, 0, {0, 3, 0}),
           Line(ControlSwitches, 1, {0, 5, 0, 1}),
           Line(SetMoveRoute, 1, RouteParams({10005, 8, 0, 1}, moves)),
           Line(BlockEnd, 1, {}),  // the editor ends every indented block with an empty line
           Line(ElseBranch, 0, {}),
           Line(Shop, 1, {0, 1, 0, 0, 4, 6}),
           Line(BlockEnd, 1, {}),
           Line(BranchEnd, 0, {}),
           Line(ConditionalBranch, 0, {42, 10005, 2}),  // a condition kind the player does not test
           Line(BlockEnd, 1, {}),
           Line(BranchEnd, 0, {}),
           TLcfEventScriptLine{31337, 0, "x", {1, -2}},
           Line(EndOfScript, 0, {}),
       })
    script.Add(line);
  map.SaveToFile(dir.File("Map0001.lmu"));

  int status = -1;
  const std::string out = RunTool("script Map0001.lmu --game " + dir.Path(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "Event 1 \"Gate\" at (3, 4)\n"
            "  Page 1\n"
            "    ShowMessage \"Caf\xC3\xA9 \\\"open\\\"\"\n"
            "    MessageLine \"line two\"\n"
            "    ConditionalBranch kind=0 subject=3 option=0\n"
            "      ControlSwitches scope=0 first=5 last=0 operation=1\n"
            "      SetMoveRoute character=10005 frequency=8 repeat=0 skippable=1 route=[MoveUp MoveUp "
            "SwitchOn(switch=3) PlaySound(\"Door\" volume=100 tempo=100 balance=50)]\n"
            "      BlockEnd\n"
            "    ElseBranch\n"
            "      Shop shopType=0 messageStyle=1 p2=0 p3=0 goods=4,6\n"
            "      BlockEnd\n"
            "    BranchEnd\n"
            "    ConditionalBranch kind=42 subject=10005 option=2  # not run yet\n"
            "      BlockEnd\n"
            "    BranchEnd\n"
            "    Unknown(31337) \"x\" 1 -2\n"
            "    EndOfScript\n"
            "  Page 2\n"
            "    EndOfScript\n");
}

// A database path works without --game and prints each common event with its lines at one level of
// indent.
TEST(ScriptCommand, PrintsTheCommonEventsOfADatabaseAndFailsOnAMissingFile) {
  testing::TempDir dir;
  TLcfGameDatabase db;
  db.ClearAll();
  // Item 0 is common event 1, as the output's numbering shows.
  TLcfCommonEventItem& common = *db.CommonEvents.Items(0);
  common.Name = "Heal";
  common.Script.Clear();
  common.Script.Add(Line(FullRecovery, 0, {0, 0}));
  common.Script.Add(Line(EndOfScript, 0, {}));
  db.SaveToFile(dir.File(TLcfGameDatabase::kFileName));

  int status = -1;
  EXPECT_EQ(RunTool("script " + dir.File(TLcfGameDatabase::kFileName), status),
            "CommonEvent 1 \"Heal\"\n"
            "  FullRecovery scope=0 actor=0\n"
            "  EndOfScript\n");
  EXPECT_EQ(status, 0);

  // A missing file gives exit status 1 and an error that names the file.
  const std::string err = RunTool("script " + dir.File("Map0009.lmu"), status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("Map0009.lmu"), std::string::npos) << err;
  // Without a file argument the tool exits with 2.
  RunTool("script", status);
  EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace kestel
