// Event scripts, pages, common events and move routes.
#include <gtest/gtest.h>

#include "DataFixtures.h"
#include "data/LD_CmnEvent.h"
#include "data/LD_Event.h"

namespace kestel {
namespace {

using namespace kestel::testing;

// Save and Load wrap the stream calls of any table type, so a test can round-trip an object with
// Load(x, Save(y)).
template <class T>
Bytes Save(T& o) {
  TByteWriter w;
  o.SaveToStream(w);
  return w.Take();
}

template <class T>
void Load(T& o, const Bytes& b) {
  TByteReader r(b);
  o.LoadFromStream(r);
}

// The line's encoding is fixed byte for byte. Parsed back together with a second line holding text
// abc, the first line must compare equal, and Pack must give back the very same bytes.
TEST(EventScript, LineEncodesByteForByte) {
  TLcfEventScriptLine line{10, 1, "", {-1, 300}};
  TByteWriter w;
  WriteScriptLine(line, w);
  const Bytes expect = {0x0A, 0x01, 0x00, 0x02, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x82, 0x2C};
  EXPECT_EQ(w.Bytes(), expect);

  TLcfEventScriptList list;
  Bytes two = Concat({expect, {0x00, 0x00, 0x03, 'a', 'b', 'c', 0x00}});
  TByteReader r(two);
  list.Parse(r);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(*list.Lines(0), line);
  EXPECT_EQ(list.Lines(0)->Param(1), 300);
  EXPECT_EQ(list.Lines(0)->Param(5), 0);
  EXPECT_EQ(list.Lines(1)->Text, "abc");
  // Lines and Param give null and 0 past the stored lines and parameters instead of raising.
  EXPECT_EQ(list.Lines(2), nullptr);
  TByteWriter packed;
  list.Pack(packed);
  EXPECT_EQ(packed.Bytes(), two);

  TLcfEventScriptLine l = line;
  l.SetParam(7, 9);  // ignored
  // SetParam past the stored parameters neither grows Params nor raises.
  EXPECT_EQ(l.Params.size(), 2u);
}

// Each block ends inside its only line, and Parse must raise EStreamRead instead of keeping a
// partial line.
TEST(EventScript, BlockEndingInsideALineRaises) {
  const Bytes cases[] = {
      {0x0A},                          // code only
      {0x0A, 0x01, 0x05, 'a'},         // text cut
      {0x0A, 0x01, 0x00, 0x03, 0x01},  // fewer parameters than counted
      {0x0A, 0x01, 0x00, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F},  // absurd count
  };
  for (const Bytes& b : cases) {
    TLcfEventScriptList list;
    TByteReader r(b);
    EXPECT_THROW(list.Parse(r), EStreamRead);
  }
}

TEST(EventPage, DefaultsAndScriptChunks) {
  // A page stored without its script chunks has a script of one end line.
  TLcfEventPageItem page;
  // Only chunk 21 (the graphic name) and the end zero are given. Every other field comes from
  // defaults, such as direction 2 and a repeating move route.
  Load(page, {21, 4, 'H', 'e', 'r', 'o', 0});
  EXPECT_EQ(page.CharSetName, "Hero");
  ASSERT_EQ(page.Script.Count(), 1);
  EXPECT_EQ(*page.Script.Lines(0), TLcfEventScriptLine{});
  EXPECT_EQ(page.Direction, 2);
  EXPECT_EQ(page.MoveRoute.Repeat, 1);

  // Script edits are packed into the size and data chunks on writing.
  page.Script.Clear();
  page.Script.Add({10, 1, "", {-1, 300}});
  Bytes b = Save(page);
  TLcfEventPageItem back;
  Load(back, b);
  // ScriptSize counts packed bytes. The single line is the 11-byte line of the first script test,
  // and nothing follows it because Script.Clear() left no end line.
  EXPECT_EQ(back.ScriptSize, 11);
  EXPECT_EQ(back.Script.All(), page.Script.All());
  EXPECT_EQ(Save(back), b);

  // A damaged script inside a page is a read error.
  TLcfEventPageItem bad;
  // The script chunk holds only the first two bytes of a line.
  EXPECT_THROW(Load(bad, {52, 2, 0x0A, 0x01, 0}), EStreamRead);
}

// A cleared condition has actor ID 1. An ID of 0, saved and loaded, comes back as 1, while the
// flags survive unchanged.
TEST(EventPage, ConditionActorStoredAsZeroReadsBackAsOne) {
  TLcfEventCondition c;
  c.Clear();
  EXPECT_EQ(c.ActorID, 1);
  c.ActorID = 0;
  c.Flags = TLcfEventCondition::kActor;
  TLcfEventCondition back;
  Load(back, Save(c));
  EXPECT_EQ(back.ActorID, 1);
  EXPECT_EQ(back.Flags, TLcfEventCondition::kActor);
}

// A created event starts with one page of ID 1, and a second page plus the event's X survive the
// round trip. ItemAt(1) with one event and Pages.ItemAt(2) with two pages are out of range, just
// as Get is for unknown IDs.
TEST(Event, ClearedEventHasOnePageAndLookupsRaise) {
  TLcfEvent events;
  auto& e = events.FindOrCreate(4);
  EXPECT_EQ(e.Pages.Count(), 1);
  EXPECT_EQ(e.Pages.Get(1).ID, 1);
  e.Pages.Add().Trigger = 3;
  e.X = 5;
  TLcfEvent back;
  Load(back, Save(events));
  EXPECT_EQ(back.Get(4).Pages.Get(2).Trigger, 3);
  EXPECT_EQ(back.Get(4).X, 5);
  struct Case { std::function<void()> f; const char* message; };
  const Case cases[] = {
      {[&] { back.Get(1); }, "Invalid Event Name"},
      {[&] { back.ItemAt(1); }, "Invalid Event Name"},
      {[&] { back.Get(4).Pages.Get(3); }, "Invalid Event Page"},
      {[&] { back.Get(4).Pages.ItemAt(2); }, "Invalid Event Page"},
  };
  for (const Case& c : cases) {
    try {
      c.f();
      FAIL() << c.message;
    } catch (const Error& err) {
      EXPECT_EQ(err.Message(), c.message);
    }
  }
}

TEST(CommonEvent, TriggerAlwaysWrittenAndScriptRoundTrips) {
  TLcfCommonEventItem ce;
  ce.Clear();
  Bytes cleared = Save(ce);
  // Trigger 5 (always written), ScriptSize 4, ScriptData 00 00 00 00, end.
  EXPECT_EQ(cleared, (Bytes{11, 1, 5, 21, 1, 4, 22, 4, 0, 0, 0, 0, 0}));
  ce.UseSwitch = 1;
  ce.SwitchID = 9;
  ce.Script.Add({10, 0, "x", {1}});
  TLcfCommonEventItem back;
  Load(back, Save(ce));
  EXPECT_EQ(back.UseSwitch, 1);
  EXPECT_EQ(back.SwitchID, 9);
  // The count is the cleared script's end line plus the added line.
  EXPECT_EQ(back.Script.Count(), 2);
}

// The five commands cover codes with different parameters: none, a switch ID, a name with an
// index, and volume, tempo and balance. EncodeMoveRoute must give exactly these bytes, and
// SetRoute must turn them back into equal commands.
TEST(MoveRoute, CommandCodecAndDefaults) {
  // Without chunk 21 the route repeats.
  TLcfMoveRoute route;
  Load(route, {0});
  EXPECT_EQ(route.Repeat, 1);
  EXPECT_EQ(route.Skippable, 0);
  EXPECT_EQ(route.Count(), 0);

  std::vector<TLcfMoveRouteItem> cmds(5);
  cmds[0].Code = 1;
  cmds[1].Code = 32;
  cmds[1].SwitchID = 200;
  cmds[2].Code = 34;
  cmds[2].Name = "Cat";
  cmds[2].Index = 3;
  cmds[3].Code = 35;
  cmds[3].Volume = 100;
  cmds[3].Tempo = 90;
  cmds[3].Balance = 50;
  cmds[4].Code = 33;
  cmds[4].SwitchID = 1;
  TByteWriter w;
  EncodeMoveRoute(cmds, w);
  const Bytes expect = {1, 32, 0x81, 0x48, 34, 3, 'C', 'a', 't', 3, 35, 0, 100, 90, 50, 33, 1};
  EXPECT_EQ(w.Bytes(), expect);

  route.SetRoute(expect.data(), expect.size());
  EXPECT_EQ(route.Commands, cmds);
  route.Skippable = 1;
  TLcfMoveRoute back;
  Load(back, Save(route));
  EXPECT_EQ(back.Commands, cmds);
  // RouteSize is the byte length of the encoded route, 17 here.
  EXPECT_EQ(back.RouteSize, static_cast<int>(expect.size()));
  EXPECT_TRUE(back.SameRoute(route));
  back.Commands[3].Volume = 1;  // parameters are not compared
  EXPECT_TRUE(back.SameRoute(route));
  back.Commands.pop_back();
  EXPECT_FALSE(back.SameRoute(route));

  TLcfMoveRoute bad;
  // The route chunk holds a command whose name is counted longer than the bytes left in the chunk.
  EXPECT_THROW(Load(bad, {12, 2, 34, 5, 0}), EStreamRead);
}

}  // namespace
}  // namespace kestel
