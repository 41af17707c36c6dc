// Movement, transfer and vehicle commands through the map interpreter, on a world with the real
// player character and vehicles: every command of the family once, transfers from a parallel
// and from an auto-start script, panning with its wait, and commands for a ridden vehicle.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "common/Error.h"
#include "interpreter/CommandTable.h"
#include "interpreter/InterpreterFixture.h"
#include "kit/VeliskPng.h"

namespace kestel {
namespace {

using enum EventCode;
using testing::Line;
using testing::Script;

// The map interpreter on the party world: map 1 (where the party starts) and map 2 are 20 x 15
// with event 1 at (2, 2) and event 2 at (5, 5) on both.
class MoveWorld : public testing::InterpreterOn<testing::PartyWorld> {
public:
  explicit MoveWorld(int width = 20, int height = 15) {
    SetSize(width, height);
    AddEvent(2, 2);
    AddEvent(5, 5);
    unit.SaveToFile(dir.File(TLcfMap::FileName(2)));
    party.SetPosition(1, 4, 3);
    Reload();
    Unmark();
  }

  // Runs `lines` as the map interpreter's only script (belonging to event 1) for one frame.
  void Run(std::initializer_list<TLcfEventScriptLine> lines) {
    scripter.StartScript(1, Script(lines));
    FieldFrame();
  }
  // Map 1 again as the unit now stands (after tiles or events changed).
  void Reload() {
    unit.SaveToFile(dir.File(TLcfMap::FileName(1)));
    map.LoadCurrentMap(true);
  }
  // A line that marks that it ran: the message position goes to the top.
  static TLcfEventScriptLine Mark() { return Line(MessageOptions, 0, {0, 0, 0, 0}); }
  bool Marked() const { return system.MessagePosition == 0; }
  void Unmark() { system.MessagePosition = 2; }
  // Field frames until the mark has run (0 when it already has).
  int FramesUntilMarked(int limit = 200) {
    int n = 0;
    for (; !Marked() && n < limit; ++n) FieldFrame();
    return n;
  }
};

// Route bytes as move-route parameters, after character, frequency, repeat and skippable.
std::vector<int32_t> RouteLine(int32_t character, const std::vector<MoveCode>& moves, int frequency = 8) {
  std::vector<int32_t> params{character, frequency, 0, 0};
  for (uint8_t b : testing::RouteBytes(moves)) params.push_back(b);
  return params;
}

struct TCommandCase {
  EventCode Code;
  std::vector<int32_t> Params;
  std::string Text;
  std::function<void(MoveWorld&)> Prepare;  // may be empty
  std::function<void(MoveWorld&)> Check;
};

TEST(MoveCommandsTest, EachCommandOfTheFamilyDoesItsPart) {
  using W = MoveWorld;
  const TCommandCase cases[] = {
      {TransferPlayer, {2, 7, 8}, "", {},
       [](W& w) {
         EXPECT_EQ(w.field.transfers, 1);
         EXPECT_EQ(w.party.MapId, 2);
         EXPECT_EQ(w.party.X, 7);
         EXPECT_EQ(w.party.Y, 8);
       }},
      {MemorizeLocation, {11, 12, 13}, "", {},
       [](W& w) {
         EXPECT_EQ(w.system.Variable(11), 1);
         EXPECT_EQ(w.system.Variable(12), 4);
         EXPECT_EQ(w.system.Variable(13), 3);
       }},
      {RecallLocation, {11, 12, 13}, "",
       [](W& w) {
         w.system.SetVariable(11, 2);
         w.system.SetVariable(12, 9);
         w.system.SetVariable(13, 1);
       },
       [](W& w) { EXPECT_EQ(std::tuple(w.party.MapId, w.party.X, w.party.Y), std::tuple(2, 9, 1)); }},
      {BoardOrLeaveVehicle, {}, "",
       [](W& w) {
         w.Water(5, 3);
         w.Reload();
         w.boat.SetPosition(1, 5, 3);
         w.party.Direction = w.party.Facing = dRight;
       },
       [](W& w) {
         EXPECT_EQ(w.party.Boarding, 1);
         EXPECT_EQ(w.party.VehicleKind, vkBoat);
       }},
      {SetVehicleLocation, {1, 0, 2, 6, 7}, "", {},
       [](W& w) { EXPECT_EQ(std::tuple(w.ship.MapId, w.ship.X, w.ship.Y), std::tuple(2, 6, 7)); }},
      {SetEventLocation, {10005, 1, 11, 12}, "",
       [](W& w) {
         w.system.SetVariable(11, 8);
         w.system.SetVariable(12, 9);
       },
       [](W& w) { EXPECT_EQ(std::pair(w.Event(1).X, w.Event(1).Y), std::pair(8, 9)); }},
      {SwapEventLocations, {1, 2}, "", {},
       [](W& w) {
         EXPECT_EQ(std::pair(w.Event(1).X, w.Event(1).Y), std::pair(5, 5));
         EXPECT_EQ(std::pair(w.Event(2).X, w.Event(2).Y), std::pair(2, 2));
       }},
      {ChangeVehicleGraphic, {2, 3}, "Balloon",
       [](W& w) {
         std::filesystem::create_directories(w.dir.File("CharSet"));
         SaveIndexedPng(w.dir.File("CharSet/Balloon.png"), 288, 256, std::vector<uint8_t>(288 * 256, 1),
                        std::vector<uint8_t>(768, 0));
       },
       [](W& w) {
         EXPECT_EQ(w.airship.GraphicName, "Balloon");
         EXPECT_EQ(w.airship.GraphicIndex, 3);
       }},
      {PanScreen, {0}, "", {}, [](W& w) { EXPECT_EQ(w.party.CameraFollows, 0); }},
      {PlayerVisibility, {0}, "", {}, [](W& w) { EXPECT_EQ(w.party.Hidden, 1); }},
      {FlashCharacter, {10001, 31, 10, 5, 20, 2, 0}, "", {},
       [](W& w) {
         EXPECT_EQ(std::tuple(w.party.FlashRed, w.party.FlashGreen, w.party.FlashBlue), std::tuple(31, 10, 5));
         EXPECT_EQ(w.party.FlashFrames, 12);
         EXPECT_EQ(w.scripter.WaitFrames, 0);
       }},
      {SetMoveRoute, RouteLine(2, {MoveCode::MoveDown, MoveCode::MoveDown}), "", {},
       [](W& w) {
         EXPECT_TRUE(w.Event(2).ForcedRouteActive);
         EXPECT_EQ(w.Event(2).Frequency, 8);
         w.FieldFrames(40);  // 16 frames a step at speed 3
         EXPECT_EQ(w.Event(2).Y, 7);
       }},
      // Nothing moves: the wait passes at once.
      {WaitForAllMovement, {}, "", {}, [](W& w) { EXPECT_EQ(w.scripter.WaitMovement, 0); }},
      {HaltAllMovement, {}, "",
       [](W& w) {
         const std::vector<uint8_t> route = testing::RouteBytes({MoveCode::MoveDown});
         w.Event(2).SetMoveRoute(route.data(), route.size(), 3, true, false);
         w.party.SetMoveRoute(route.data(), route.size(), 3, true, false);
       },
       [](W& w) {
         EXPECT_FALSE(w.Event(2).ForcedRouteActive);
         EXPECT_FALSE(w.party.ForcedRouteActive);
       }},
      {TeleportTargets, {0, 2, 3, 4, 1, 9}, "", {},
       [](W& w) {
         ASSERT_EQ(w.teleport.TargetCount(), 1);
         const TLcfgTeleportItem& t = *w.teleport.EntryById(2);
         EXPECT_EQ(std::tuple(t.MapId, t.X, t.Y, t.SetSwitch, t.SwitchId), std::tuple(2, 3, 4, uint8_t{1}, 9));
       }},
      {TeleportAccess, {0}, "", {}, [](W& w) { EXPECT_EQ(w.system.TeleportAllowed, 0); }},
      {EscapeTarget, {2, 5, 6, 1, 4}, "", {},
       [](W& w) {
         const TLcfgTeleportItem& e = w.teleport.EscapeTarget();
         EXPECT_EQ(std::tuple(e.MapId, e.X, e.Y, e.SetSwitch, e.SwitchId), std::tuple(2, 5, 6, uint8_t{1}, 4));
         EXPECT_EQ(w.teleport.TargetCount(), 0);
       }},
      {EscapeAccess, {0}, "", {}, [](W& w) { EXPECT_EQ(w.system.EscapeAllowed, 0); }},
  };
  std::set<EventCode> covered;
  for (const TCommandCase& c : cases) {
    const TEventCommandRow* row = FindEventCommand(CodeNumber(c.Code));
    ASSERT_NE(row, nullptr);
    SCOPED_TRACE(std::string(row->Name));
    EXPECT_EQ(CommandSupport(CodeNumber(c.Code)), TCommandSupport::Runs);
    covered.insert(c.Code);
    MoveWorld w;
    if (c.Prepare) c.Prepare(w);
    w.Run({Line(c.Code, 0, c.Params, c.Text), MoveWorld::Mark()});
    EXPECT_TRUE(w.Marked()) << "the next line runs in the same frame";
    c.Check(w);
  }
  // Every row of the family from ChangeVehicleGraphic to EscapeAccess has its case.
  const auto rows = EventCommandRows();
  bool inFamily = false;
  for (const TEventCommandRow& row : rows) {
    if (row.Code == ChangeVehicleGraphic) inFamily = true;
    if (inFamily) {
      EXPECT_TRUE(covered.count(row.Code)) << row.Name;
    }
    if (row.Code == EscapeAccess) break;
  }
}

TEST(MoveCommandsTest, VehicleAndEventCommandsTakeVariablesAndIgnoreOtherVehicles) {
  MoveWorld w;
  w.system.SetVariable(1, 2);
  w.system.SetVariable(2, 10);
  w.system.SetVariable(3, 11);
  w.Run({Line(SetVehicleLocation, 0, {2, 1, 1, 2, 3}), Line(SetVehicleLocation, 0, {3, 0, 1, 1, 1}),
         Line(ChangeVehicleGraphic, 0, {-1, 1}, "Nothing"), Line(ChangeVehicleGraphic, 0, {3, 1}, "Nothing")});
  EXPECT_EQ(std::tuple(w.airship.MapId, w.airship.X, w.airship.Y), std::tuple(2, 10, 11));
  for (const TLcfgShip* v : {&w.boat, &w.ship, &w.airship}) {
    EXPECT_FALSE(v->X == 1 && v->Y == 1) << v->ID;
    EXPECT_NE(v->GraphicName, "Nothing") << v->ID;
  }
  // A character that is not there ends the game with the table's message.
  try {
    w.Run({Line(SetEventLocation, 0, {9, 0, 1, 1})});
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Message(), "Invalid Event Name");
  }
}

TEST(MoveCommandsTest, AFlashWithWaitHoldsTheScriptForItsLengthAndAtLeastAFrame) {
  for (const auto& [tenths, frames] : {std::pair{2, 12}, {0, 1}}) {
    SCOPED_TRACE(tenths);
    MoveWorld w;
    w.Run({Line(FlashCharacter, 0, {10005, 0, 0, 0, 31, tenths, 1}), MoveWorld::Mark()});
    EXPECT_EQ(w.FramesUntilMarked(), frames);
  }
}

TEST(MoveCommandsTest, WaitForAllMovementHoldsUntilEveryForcedRouteRanOnce) {
  MoveWorld w;
  w.Run({Line(SetMoveRoute, 0, RouteLine(1, {MoveCode::MoveRight, MoveCode::MoveRight})),
         Line(SetMoveRoute, 0, RouteLine(10001, {MoveCode::MoveDown})), Line(WaitForAllMovement),
         MoveWorld::Mark()});
  const int frames = w.FramesUntilMarked();
  EXPECT_EQ(std::pair(w.Event(1).X, w.party.Y), std::pair(4, 4));
  // The event's two steps at speed 3 take 32 frames; the player's one step ends long before.
  EXPECT_GE(frames, 32);
  EXPECT_LE(frames, 34);
}

TEST(MoveCommandsTest, AParallelTransferRunsOnOnTheOldMapUntilTheFrameEnds) {
  MoveWorld w;
  TLcfEventPageItem& page = *w.unit.Events.Get(1).Pages.Items(0);
  page.Trigger = ptParallel;
  page.Script = Script({Line(TransferPlayer, 0, {2, 7, 8}), Line(MemorizeLocation, 0, {1, 2, 3}),
                        Line(SetEventLocation, 0, {10005, 0, 9, 9}), Line(Wait, 0, {10})});
  w.Reload();

  w.map.UpdateCharacters();  // the parallel page runs in its event's update
  EXPECT_TRUE(w.field.pending);
  EXPECT_EQ(w.field.transfers, 0);
  EXPECT_EQ(std::tuple(w.system.Variable(1), w.system.Variable(2), w.system.Variable(3)), std::tuple(1, 4, 3));
  EXPECT_EQ(std::pair(w.Event(1).X, w.Event(1).Y), std::pair(9, 9));
  EXPECT_EQ(w.Event(1).ParallelScripter.Top()->EventId, 1);

  w.field.PerformTeleport();  // the end of the field's frame
  EXPECT_EQ(std::tuple(w.party.MapId, w.party.X, w.party.Y), std::tuple(2, 7, 8));
  EXPECT_EQ(std::pair(w.Event(1).X, w.Event(1).Y), std::pair(2, 2));  // map 2's own event 1
}

TEST(MoveCommandsTest, AnAutoStartTransferToAnotherMapGoesOnWithoutItsEvent) {
  // Erasing "this event" after the transfer: after moving to another map there is none; within
  // the same map the event is still the script's.
  for (const auto& [mapId, erased] : {std::pair{2, false}, {1, true}}) {
    SCOPED_TRACE(mapId);
    MoveWorld w;  // map 2's events wait for the action key
    TLcfEventPageItem& page = *w.unit.Events.Get(1).Pages.Items(0);
    page.Trigger = ptAutoStart;
    page.Script = Script({Line(TransferPlayer, 0, {mapId, 7, 8}), Line(MemorizeLocation, 0, {1, 2, 3}),
                          Line(EraseEvent), Line(Wait, 0, {1}), MoveWorld::Mark()});
    w.Reload();

    w.FieldFrame();  // the event starts itself and runs up to the wait
    EXPECT_EQ(w.field.transfers, 1);
    EXPECT_EQ(w.party.MapId, mapId);
    EXPECT_EQ(w.system.Variable(1), mapId);  // the rest ran on the new map in the same frame
    ASSERT_TRUE(w.scripter.IsRunning());
    EXPECT_EQ(w.scripter.Top()->EventId, erased ? 1 : 0);
    EXPECT_EQ(w.Event(1).Active == 0, erased);
    EXPECT_EQ(w.FramesUntilMarked(), 6);
    w.FieldFrame();
    EXPECT_FALSE(w.scripter.IsRunning());
  }
}

TEST(MoveCommandsTest, PanningFiveCellsAtSpeedThreeWaitsEightyFrames) {
  // Left by five cells from the middle of a wide map the view scrolls all the way; at the left
  // edge it cannot, and the wait still runs out.
  for (const auto& [px, scrolled] : {std::pair{20, -5 * 256}, {0, 0}}) {
    SCOPED_TRACE(px);
    MoveWorld w(40, 15);
    w.Enter(px, 7);
    const int scroll = w.map.ScrollX;
    w.Run({Line(PanScreen, 0, {2, dLeft, 5, 3, 1}), MoveWorld::Mark()});
    EXPECT_EQ(w.FramesUntilMarked(), 80);
    EXPECT_EQ(w.map.ScrollX - scroll, scrolled);

    // Back home at speed 6 (128 units a frame) takes 10 frames where the view had moved; a pan
    // without wait lets the next line run at once.
    w.Unmark();
    w.Run({Line(PanScreen, 0, {3, 0, 0, 6, 1}), MoveWorld::Mark()});
    EXPECT_EQ(w.FramesUntilMarked(), scrolled ? 10 : 0);
    w.Unmark();
    w.Run({Line(PanScreen, 0, {2, dUp, 3, 1, 0}), MoveWorld::Mark()});
    EXPECT_TRUE(w.Marked());
  }
}

TEST(MoveCommandsTest, CommandsForTheSailedBoatGoToThePlayer) {
  MoveWorld w;
  for (int x = 3; x <= 9; ++x) w.Water(x, 6);
  w.Reload();
  w.Ride(w.boat, 4, 6);
  w.Run({Line(SetMoveRoute, 0, RouteLine(10002, {MoveCode::MoveRight, MoveCode::MoveRight}))});
  EXPECT_TRUE(w.party.ForcedRouteActive);
  EXPECT_FALSE(w.boat.ForcedRouteActive);
  w.FieldFrames(20);
  EXPECT_EQ(std::pair(w.party.X, w.boat.X), std::pair(6, 6));

  // Placing the sailed boat moves the player with it; the ship, not ridden, goes alone.
  w.Run({Line(SetVehicleLocation, 0, {0, 0, 1, 9, 6}), Line(SetVehicleLocation, 0, {1, 0, 1, 3, 6})});
  EXPECT_EQ(std::pair(w.party.X, w.boat.X), std::pair(9, 9));
  EXPECT_EQ(w.ship.X, 3);
  w.Run({Line(SetMoveRoute, 0, RouteLine(10003, {MoveCode::MoveRight}))});
  EXPECT_TRUE(w.ship.ForcedRouteActive);
}

}  // namespace
}  // namespace kestel
